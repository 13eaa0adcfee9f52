#pragma once
// Helpers of the main window's Options page.
#include "ui/controls/control.h"

namespace Common32 {

// Selects the whole text of a text box; other controls are left alone.
void HiLight(ui::Control& control);

} // namespace Common32
