/*
 * Holds the rows and columns of a report-style list and keeps their numbering, sort order,
 * selection marks and scroll position in step. Columns and rows are heap objects owned by vectors,
 * so references handed out survive sorting and insertion and last until the row or column is
 * removed. Each object stores its own position from 1, which has to be renewed after every change
 * of order. Rows reach back to their list through m_list for column limits, selection and
 * scrolling. User clicks pass a CanInteract check first, then change state, then raise events, so
 * handlers see the finished selection.
 */
#include "ui/controls/list_view.h"

#include <algorithm>

#include "errors/vb_error.h"
#include "ui/controls/form.h"
#include "ui/controls/screen.h"
#include "util/vbstring.h"

namespace ui {
namespace {

constexpr int32_t kDefaultColumnWidth = 1440;
constexpr int32_t kRowPixels = 17;
constexpr int32_t kHeaderPixels = 20;

// A function-level static, so callers that return a const reference to missing text never hand out
// a dangling one.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

[[noreturn]] void OutOfBounds() {
    vb::Raise(uierr::IndexOutOfBounds, "Index out of bounds");
}

// Text order with letters compared regardless of case.
int CompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The unsigned cast makes bytes above 127 sort after ASCII; as plain signed chars they
        // would compare as negative and come first.
        const auto x = static_cast<unsigned char>(vb::UCaseChar(a[i]));
        const auto y = static_cast<unsigned char>(vb::UCaseChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With an equal prefix the shorter text comes first: "ab" sorts before "ABC".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

// --- ListItem

const std::string& ListItem::SubItem(int32_t index) const {
    // With three columns the valid indexes are 1 and 2, since column 1 belongs to the item text.
    if (index < 1 || index >= m_list->ColumnCount()) vb::Raise(uierr::InvalidPropertyValue);
    const auto at = static_cast<size_t>(index - 1);
    // Sub-item storage grows only when written, so a valid index past its end reads as empty text
    // instead of failing.
    return at < m_subItems.size() ? m_subItems[at] : Empty();
}

void ListItem::SetSubItem(int32_t index, std::string text) {
    if (index < 1 || index >= m_list->ColumnCount()) vb::Raise(uierr::InvalidPropertyValue);
    const auto at = static_cast<size_t>(index - 1);
    // Setting sub-item 3 on a fresh row resizes to three entries, leaving sub-items 1 and 2 empty.
    if (at >= m_subItems.size()) m_subItems.resize(at + 1);
    m_subItems[at] = std::move(text);
}

// Goes through the list because marking one row may unmark others and moves the list's
// selected-item pointer.
void ListItem::SetSelected(bool selected) {
    m_list->MarkSelected(*this, selected);
}
void ListItem::EnsureVisible() {
    m_list->EnsureVisible(*this);
}

// --- ListView

ListView::ListView(Form& form, std::string name, int32_t index, Control* container)
    : Control(form, std::move(name), index, container) {
    SetBackColor(color::WindowBackground);
}

ColumnHeader& ListView::AddColumn(std::string text, int32_t width, std::string key) {
    auto column = std::make_unique<ColumnHeader>();
    column->m_index = ColumnCount() + 1;
    column->m_text = std::move(text);
    column->m_width = width < 0 ? kDefaultColumnWidth : width;
    column->m_key = std::move(key);
    m_columns.push_back(std::move(column));
    return *m_columns.back();
}

ColumnHeader& ListView::Column(int32_t index) const {
    if (index < 1 || index > ColumnCount()) OutOfBounds();
    return *m_columns[static_cast<size_t>(index - 1)];
}

// Later columns move down by one, and the matching sub-item is erased from each row so the
// remaining texts stay under their headers. Removing column 3 erases m_subItems[1]; rows whose
// storage never reached that far are skipped.
void ListView::RemoveColumn(int32_t index) {
    if (index < 1 || index > ColumnCount()) OutOfBounds();
    m_columns.erase(m_columns.begin() + (index - 1));
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->m_index = static_cast<int32_t>(i + 1);
    // Column k shows sub-item k - 1; column 1 shows the item text, which stays.
    if (index >= 2)
        for (auto& item : m_items)
            if (static_cast<size_t>(index - 2) < item->m_subItems.size())
                item->m_subItems.erase(item->m_subItems.begin() + (index - 2));
}

// The item texts stay. With no columns left, each sub-item index is out of range until columns are
// added again.
void ListView::ClearColumns() {
    m_columns.clear();
    for (auto& item : m_items)
        item->m_subItems.clear();
}

// Takes a column counted from 0, unlike Column(). At 15 twips per pixel, 100 pixels are stored as
// 1500 twips; negative pixels become width 0, not the default width.
void ListView::SetColumnWidthPixels(int32_t column, int32_t pixels) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[static_cast<size_t>(column)]->m_width = std::max(0, pixels) * Screen().TwipsPerPixelX();
}

ListItem& ListView::AddItem(std::string text, std::string key, int32_t smallIcon) {
    // An empty key means no key, so many rows may share it. The check runs before anything is
    // built, so a duplicate leaves the list unchanged.
    if (!key.empty())
        for (const auto& item : m_items)
            if (vb::TextEqual(item->m_key, key))
                vb::Raise(uierr::KeyNotUnique, "Key is not unique in collection");
    auto item = std::make_unique<ListItem>();
    item->m_list = this;
    item->m_text = std::move(text);
    item->m_key = std::move(key);
    item->m_smallIcon = smallIcon;
    // Taken before the pointer is moved into the vector; the row itself stays at the same address,
    // so the reference remains valid.
    ListItem& added = *item;
    auto at = m_items.end();
    // upper_bound places the new row after existing rows that compare equal, the same tie order
    // that the stable sort gives.
    if (m_sorted)
        at = std::upper_bound(m_items.begin(), m_items.end(), item,
                              [this](const auto& a, const auto& b) { return Before(*a, *b); });
    // The position is saved as a number because the insertion invalidates iterators. Rows from
    // here on have shifted and need new indexes.
    const auto pos = static_cast<size_t>(at - m_items.begin());
    m_items.insert(at, std::move(item));
    Renumber(pos);
    return added;
}

ListItem& ListView::Item(int32_t index) const {
    if (index < 1 || index > ItemCount()) OutOfBounds();
    return *m_items[static_cast<size_t>(index - 1)];
}

ListItem& ListView::Item(std::string_view key) const {
    // An empty key is never looked up; otherwise it would match the first row without a key.
    if (!key.empty())
        for (const auto& item : m_items)
            if (vb::TextEqual(item->m_key, key)) return *item;
    vb::Raise(uierr::ElementNotFound, "Element not found");
}

void ListView::RemoveItem(int32_t index) {
    if (index < 1 || index > ItemCount()) OutOfBounds();
    const auto pos = static_cast<size_t>(index - 1);
    // Must come before the erase, which destroys the row and would leave m_selectedItem dangling.
    // No other row takes over the selection.
    if (m_selectedItem == m_items[pos].get()) m_selectedItem = nullptr;
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(pos));
    Renumber(pos);
    // Keeps the first visible row within the list: with top row 8 and 7 rows left it becomes 7.
    // The outer max gives 1 for an empty list.
    m_topIndex = std::max(1, std::min(m_topIndex, ItemCount()));
}

void ListView::ClearItems() {
    m_items.clear();
    m_selectedItem = nullptr;
    m_topIndex = 1;
}

// Null unmarks all rows. On a multi-selection list a non-null item is marked in addition to the
// rows already marked.
void ListView::SetSelectedItem(ListItem* item) {
    if (!item) {
        for (auto& i : m_items)
            i->m_selected = false;
        m_selectedItem = nullptr;
        return;
    }
    MarkSelected(*item, true);
}

// Single selection relies on one rule: while m_severalMaySelected is false, no row other than
// m_selectedItem can be marked, so clearing that one is enough. Any path that marks a row under
// multi-selection must set the flag; it makes the next single selection walk the whole list once,
// even if multi-selection was switched off in between.
void ListView::MarkSelected(ListItem& item, bool selected) {
    if (selected && !m_multiSelect) {
        // Selected one at a time, only the last selected item can be: a long
        // list clicked row by row is not walked once per click.
        if (m_severalMaySelected) {
            for (auto& i : m_items)
                i->m_selected = false;
            m_severalMaySelected = false;
        } else if (m_selectedItem) {
            m_selectedItem->m_selected = false;
        }
    }
    if (selected && m_multiSelect) m_severalMaySelected = true;
    item.m_selected = selected;
    // Unmarking leaves m_selectedItem alone, so the selected item can be an unmarked row.
    if (selected) m_selectedItem = &item;
}

// Only rows from the given position are touched, as those before an insertion or removal keep
// their index.
void ListView::Renumber(size_t from) {
    for (size_t i = from; i < m_items.size(); ++i)
        m_items[i]->m_index = static_cast<int32_t>(i + 1);
}

// A row that lacks the sub-item sorts as empty text, so it comes first in ascending order.
const std::string& ListView::SortText(const ListItem& item) const {
    if (m_sortKey <= 0) return item.m_text;
    const auto at = static_cast<size_t>(m_sortKey - 1);
    return at < item.m_subItems.size() ? item.m_subItems[at] : Empty();
}

// Equal texts give false in both orders. Descending tests cmp > 0 rather than negating the
// ascending result, which would call equal rows "before" each other and break the strict ordering
// the standard algorithms require.
bool ListView::Before(const ListItem& a, const ListItem& b) const {
    const int cmp = CompareText(SortText(a), SortText(b));
    return m_sortOrder == 1 ? cmp > 0 : cmp < 0;
}

void ListView::SortNow() {
    // Stable, so rows with equal texts keep their present relative order when the key changes.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const auto& a, const auto& b) { return Before(*a, *b); });
    Renumber();
}

// Switching sorting off leaves the rows where they are; the order before sorting is not kept.
void ListView::SetSorted(bool sorted) {
    m_sorted = sorted;
    if (sorted) SortNow();
}

void ListView::SetSortKey(int32_t key) {
    if (key < 0) vb::Raise(uierr::InvalidPropertyValue);
    m_sortKey = key;
    if (m_sorted) SortNow();
}

void ListView::SetSortOrder(int32_t order) {
    if (order != 0 && order != 1) vb::Raise(uierr::InvalidPropertyValue);
    m_sortOrder = order;
    if (m_sorted) SortNow();
}

// A height of 3000 twips at 15 per pixel is 200 pixels; less 20 for the header and 4 more, 176
// remain, which hold 10 whole rows of 17. A very small control still counts as one row, so the
// scrolling sums stay valid.
int32_t ListView::VisibleRowCount() const {
    const int32_t pixels = Height() / std::max(1, Screen().TwipsPerPixelY()) - kHeaderPixels - 4;
    return std::max(1, pixels / kRowPixels);
}

bool ListView::InView(const ListItem& item) const {
    return item.m_index >= m_topIndex && item.m_index < m_topIndex + VisibleRowCount();
}

// Scrolls by the least amount. With 10 rows fitting and top row 1, showing row 15 sets the top to
// 6, making it the last row in view; a row already in view changes nothing.
void ListView::EnsureVisible(const ListItem& item) {
    if (item.m_index < m_topIndex)
        m_topIndex = item.m_index;
    else if (item.m_index >= m_topIndex + VisibleRowCount())
        m_topIndex = item.m_index - VisibleRowCount() + 1;
}

bool ListView::ClickItem(ListItem& item, bool extend) {
    // A row belonging to another list is refused before focus or selection changes.
    if (!CanInteract() || item.m_list != this) return false;
    TakeUserFocus();
    if (extend && m_multiSelect) {
        // The row becomes the selected item even when the flip has just unmarked it.
        item.m_selected = !item.m_selected;
        m_selectedItem = &item;
        m_severalMaySelected = true;
    } else {
        MarkSelected(item, true);
    }
    Raise<ListItem&>(OnItemClick, item);
    Raise(OnClick);
    return true;
}

// A double click includes a full single click, so ItemClick and Click come before DblClick.
bool ListView::DblClickItem(ListItem& item) {
    if (!ClickItem(item)) return false;
    Raise(OnDblClick);
    return true;
}

bool ListView::ClickColumn(int32_t index) {
    if (!CanInteract()) return false;
    // Column() raises an error for a bad index before any handler runs. Sorting is left to the
    // handler, and the click does not take the focus.
    Raise<ColumnHeader&>(OnColumnClick, Column(index));
    return true;
}

} // namespace ui
