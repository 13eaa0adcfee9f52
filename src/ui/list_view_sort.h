#pragma once
// ListViewSort: sorting a list view by a clicked column, as text, number or date.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/controls/list_view.h"

namespace ListViewSort {

// Sort types; any value other than Date and Number sorts as text.
inline constexpr int32_t kSortDate = 0;
inline constexpr int32_t kSortNumber = 1;
inline constexpr int32_t kSortText = 3;

// Sorts the rows by the column (the one a column click delivers) and flips
// the list's sort order; numbers and dates sort by their value. Afterwards
// the list is not in automatic-sort mode and has the columns it had.
void SortListViewControl(ui::ListView& list, const ui::ColumnHeader& header, int32_t sortType);

// The fixed-width texts the values are sorted by: a number as
// "00000000000000.0000", a date and time as "yyyymmddhhnnss"; a text that is
// not one is returned unchanged.
std::string NumberSortText(std::string_view text);
std::string DateSortText(std::string_view text);

} // namespace ListViewSort
