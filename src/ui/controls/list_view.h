#pragma once
// The list view, used in report view: column headers, rows with a text,
// sub-items, a selection mark, a small icon, a tag and a key; automatic
// sorting by a sort key and order; extended style bits; scrolling.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/control.h"

namespace ui {

class ListView;

class ColumnHeader {
public:
    int32_t Index() const { return m_index; } // from 1
    const std::string& Text() const { return m_text; }
    void SetText(std::string v) { m_text = std::move(v); }
    // In twips.
    int32_t Width() const { return m_width; }
    void SetWidth(int32_t v) { m_width = v; }
    // 0 left, 1 right, 2 centre.
    int32_t Alignment() const { return m_alignment; }
    void SetAlignment(int32_t v) { m_alignment = v; }
    const std::string& Key() const { return m_key; }

private:
    friend class ListView;
    int32_t m_index = 0;
    std::string m_text;
    int32_t m_width = 0;
    int32_t m_alignment = 0;
    std::string m_key;
};

class ListItem {
public:
    int32_t Index() const { return m_index; } // from 1, in the present order
    const std::string& Text() const { return m_text; }
    void SetText(std::string v) { m_text = std::move(v); }
    // Sub-items count from 1 up to the column count - 1; error 35600 outside.
    const std::string& SubItem(int32_t index) const;
    void SetSubItem(int32_t index, std::string text);
    const std::string& Key() const { return m_key; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string v) { m_tag = std::move(v); }
    // Image number in the small-icon list; 0 none.
    int32_t SmallIcon() const { return m_smallIcon; }
    void SetSmallIcon(int32_t v) { m_smallIcon = v; }

    bool Selected() const { return m_selected; }
    // Marking a row makes it the list's selected item (and, without
    // multi-selection, unmarks the others); unmarking leaves it the selected item.
    void SetSelected(bool selected);
    // Scrolls the list so that the row is in view.
    void EnsureVisible();
    ui::ListView& Parent() const { return *m_list; }

private:
    friend class ui::ListView;
    ui::ListView* m_list = nullptr;
    int32_t m_index = 0;
    std::string m_text;
    std::vector<std::string> m_subItems; // [0] is sub-item 1
    std::string m_key;
    std::string m_tag;
    int32_t m_smallIcon = 0;
    bool m_selected = false;
};

class ListView : public Control {
public:
    ListView(Form& form, std::string name, int32_t index, Control* container);
    const char* TypeName() const override { return "ListView"; }
    bool CanFocus() const override { return true; }

    // --- columns
    // Width in twips; a negative width takes the default (1440).
    ColumnHeader& AddColumn(std::string text, int32_t width = -1, std::string key = {});
    int32_t ColumnCount() const { return static_cast<int32_t>(m_columns.size()); }
    // From 1; error 35600 out of range.
    ColumnHeader& Column(int32_t index) const;
    // Removes the column and the sub-items shown in it.
    void RemoveColumn(int32_t index);
    void ClearColumns();
    // Column c from 0, in pixels (the list-view message's unit); a column the list lacks is ignored.
    void SetColumnWidthPixels(int32_t column, int32_t pixels);

    // --- rows
    // At the end, or in its sorted place while automatic sorting is on.
    // Error 35602 for a key another row has.
    ListItem& AddItem(std::string text, std::string key = {}, int32_t smallIcon = 0);
    int32_t ItemCount() const { return static_cast<int32_t>(m_items.size()); }
    // From 1; error 35600 out of range.
    ListItem& Item(int32_t index) const;
    // By key; error 35601 when no row has it.
    ListItem& Item(std::string_view key) const;
    void RemoveItem(int32_t index);
    void ClearItems();
    // The row with the focus; nullptr when there is none. It need not be marked selected.
    ListItem* SelectedItem() const { return m_selectedItem; }
    void SetSelectedItem(ListItem* item);

    // --- sorting: while Sorted is on, rows stay sorted by SortKey (0 the
    // text, k sub-item k) in SortOrder (0 ascending, 1 descending), letters
    // compared regardless of case.
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    int32_t SortKey() const { return m_sortKey; }
    void SetSortKey(int32_t key);
    int32_t SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int32_t order);

    // --- look
    // 0 icon, 1 small icon, 2 list, 3 report.
    int32_t View() const { return m_view; }
    void SetView(int32_t v) { m_view = v; }
    // Extended list-view style bits (32 full-row selection).
    int32_t ExtendedStyle() const { return m_extendedStyle; }
    void SetExtendedStyle(int32_t bits) { m_extendedStyle = bits; }
    bool FullRowSelect() const { return (m_extendedStyle & 32) != 0; }
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool v) { m_multiSelect = v; }
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool v) { m_hideSelection = v; }
    // 0 flat, 1 three-dimensional.
    int32_t Appearance() const { return m_appearance; }
    void SetAppearance(int32_t v) { m_appearance = v; }
    // 0 none, 1 fixed single.
    int32_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int32_t v) { m_borderStyle = v; }
    // Name of the image list the small icons come from.
    const std::string& SmallIcons() const { return m_smallIcons; }
    void SetSmallIcons(std::string v) { m_smallIcons = std::move(v); }

    // --- scrolling: the first row in view (from 1) and how many rows fit.
    int32_t TopIndex() const { return m_topIndex; }
    int32_t VisibleRowCount() const;
    bool InView(const ListItem& item) const;
    void EnsureVisible(const ListItem& item);

    // --- a user's actions
    // A click on a row: it becomes the selected item and the only marked row
    // (with `extend` on a multi-selection list, its mark flips and the
    // others stay); raises ItemClick, then Click.
    bool ClickItem(ListItem& item, bool extend = false);
    bool DblClickItem(ListItem& item);
    // A click on column `index` (from 1): raises ColumnClick.
    bool ClickColumn(int32_t index);

    Event<ListItem&> OnItemClick;
    Event<ColumnHeader&> OnColumnClick;
    Event<> OnClick;
    Event<> OnDblClick;

private:
    friend class ListItem;
    void Renumber(size_t from = 0);
    void SortNow();
    bool Before(const ListItem& a, const ListItem& b) const;
    const std::string& SortText(const ListItem& item) const;
    void MarkSelected(ListItem& item, bool selected);

    std::vector<std::unique_ptr<ColumnHeader>> m_columns;
    std::vector<std::unique_ptr<ListItem>> m_items;
    ListItem* m_selectedItem = nullptr;
    bool m_sorted = false;
    int32_t m_sortKey = 0;
    int32_t m_sortOrder = 0;
    int32_t m_view = 3;
    int32_t m_extendedStyle = 0;
    bool m_multiSelect = false;
    bool m_severalMaySelected = false; // items were selected while several could be
    bool m_hideSelection = true;
    int32_t m_appearance = 1;
    int32_t m_borderStyle = 0;
    std::string m_smallIcons;
    int32_t m_topIndex = 1;
};

} // namespace ui
