#pragma once
// The whole IDE object model.
#include "vbide/code.h"
#include "vbide/commandbars.h"
#include "vbide/fwd.h"
#include "vbide/project.h"
#include "vbide/windows.h"
