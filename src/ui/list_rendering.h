#pragma once
// What the renderers of the list controls read and do the same way, whatever
// their toolkit: the items a list shows, and a user's click on a list view's
// row with the keys held.
#include <string>
#include <vector>

namespace ui {

class ItemList;
class ListView;

std::vector<std::string> ItemsOf(const ItemList& list);

// A click on row `row` (from 0, as the toolkits count rows). In a list that
// marks several rows, Ctrl adds the row to the marked ones and Shift marks
// every row from the focus row to this one; a row past the end is no click.
void ClickListRow(ListView& list, int row, bool control, bool shift);

} // namespace ui
