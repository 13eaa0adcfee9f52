/*
 * Reads a list's items in order and turns a click on a toolkit's row, counted from 0, into clicks
 * on the list view's items, counted from 1.
 */
#include "list_rendering.h"

#include "ui/controls/list_controls.h"
#include "ui/controls/list_view.h"

namespace ui {

std::vector<std::string> ItemsOf(const ItemList& list) {
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(list.ListCount()));
    for (int32_t i = 0; i < list.ListCount(); ++i)
        items.push_back(list.List(i));
    return items;
}

void ClickListRow(ListView& list, int row, bool control, bool shift) {
    if (row >= list.ItemCount()) return;
    const bool several = list.MultiSelect();
    // Shift wins over Ctrl when both are held; without a focus row it falls through to the click
    // below.
    if (several && shift && list.SelectedItem()) {
        const int from = list.SelectedItem()->Index() - 1;
        const int step = row >= from ? 1 : -1;
        for (int r = from + step;; r += step) {
            ListItem& item = list.Item(r + 1);
            if (!item.Selected()) list.ClickItem(item, true);
            if (r == row) break;
        }
        return;
    }
    list.ClickItem(list.Item(row + 1), several && control);
}

} // namespace ui
