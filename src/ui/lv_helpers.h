#pragma once
// Common32's list-view helpers: extended styles and column widths by ratios.
#include <cstdint>
#include <initializer_list>

#include "ui/controls/list_view.h"

namespace Common32 {

inline constexpr int32_t LVS_EX_FULLROWSELECT = 32;

// Adds the extended style bits (switchOn) or toggles them (exclusive or);
// a control that is not a list view is left alone.
void LVSetStyle(ui::Control& control, int32_t styleBits, bool switchOn);

// Shares the list's usable width (its width in pixels less the scroll bar
// and borders) among columns 0, 1, ... by the ratios. Ratios summing to 0
// fail with a division by zero; a ratio beyond the last column is ignored.
void DoColHeaders(ui::ListView& list, std::initializer_list<double> ratios);

} // namespace Common32
