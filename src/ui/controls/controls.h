#pragma once
// The whole control model.
#include "ui/controls/bars.h"
#include "ui/controls/control.h"
#include "ui/controls/form.h"
#include "ui/controls/list_controls.h"
#include "ui/controls/list_view.h"
#include "ui/controls/screen.h"
#include "ui/controls/simple_controls.h"
