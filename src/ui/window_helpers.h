#pragma once
// Common32's window helpers: topmost windows and flat toolbars.
#include <cstdint>

#include "ui/controls/form.h"

namespace Common32 {

inline constexpr int32_t TBSTYLE_FLAT = 2048;

// Keeps the window above the others (the IDE's). Never fails.
void SetTopMost(ui::Form& window) noexcept;

// Adds native style bits to a toolbar's buttons and gives them their
// smallest width; a control that is not a toolbar is left alone.
void AddToolBarSetting(ui::Control& control, int32_t styleBits);

} // namespace Common32
