// The list view in report view as a virtual list: the control asks for the
// texts and icons of the rows it paints, read straight from the model, so a
// list of any length costs nothing per row. Clicks on rows and headers are
// the model's own ItemClick and ColumnClick; the marks, the focus row and
// the sort order shown are the model's.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adapter.h"
#include "adapter_kinds.h"
#include "icons.h"
#include "look.h"
#include "ui/controls/form.h"
#include "ui/controls/list_view.h"
#include "ui/list_rendering.h"

namespace winforms {
namespace {

// The list-view style bits the model's extended style may carry through.
constexpr DWORD kModelExtendedBits = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;

class ListViewAdapter : public ControlAdapter {
public:
    ListViewAdapter(FormWindow& view, ui::ListView& list, HWND parent)
        : ControlAdapter(view, list, parent), m_list(list) {
        DWORD style = LVS_REPORT | LVS_OWNERDATA | LVS_SHAREIMAGELISTS | WS_TABSTOP;
        if (!list.MultiSelect()) style |= LVS_SINGLESEL;
        if (!list.HideSelection()) style |= LVS_SHOWSELALWAYS;
        const DWORD edge = list.Appearance() == 1 || list.BorderStyle() == 1 ? WS_EX_CLIENTEDGE : 0;
        Create(WC_LISTVIEWW, style, edge);
        ::SetWindowSubclass(m_window, &Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
    }

    bool Owns(HWND window) const override {
        return window == m_window || (m_window && window == ListView_GetHeader(m_window));
    }

    bool Notify(NMHDR& header, LRESULT& result) override {
        result = 0;
        switch (header.code) {
        case LVN_GETDISPINFOW:
            Describe(reinterpret_cast<NMLVDISPINFOW&>(header).item);
            return true;
        case NM_CLICK: {
            const auto& click = reinterpret_cast<NMITEMACTIVATE&>(header);
            if (click.iItem >= 0)
                ClickRow(click.iItem, (click.uKeyFlags & LVKF_CONTROL) != 0,
                         (click.uKeyFlags & LVKF_SHIFT) != 0);
            return true;
        }
        case NM_DBLCLK: {
            const int row = reinterpret_cast<NMITEMACTIVATE&>(header).iItem;
            User([this, row] {
                if (row >= 0 && row < m_list.ItemCount()) m_list.DblClickItem(m_list.Item(row + 1));
            });
            return true;
        }
        case LVN_COLUMNCLICK: {
            const int column = reinterpret_cast<NMLISTVIEW&>(header).iSubItem;
            User([this, column] { m_list.ClickColumn(column + 1); });
            return true;
        }
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
            if (Syncing()) return true;
            // The control moved its own marks: the next sync puts the model's back.
            m_marks.assign(1, -1);
            if (m_keyDown && change.iItem >= 0 && (change.uNewState & LVIS_FOCUSED) &&
                !(change.uOldState & LVIS_FOCUSED))
                ClickRow(change.iItem, false, ::GetKeyState(VK_SHIFT) < 0);
            return true;
        }
        case HDN_ENDTRACKW:
        case HDN_ITEMCHANGEDW: {
            const auto& change = reinterpret_cast<NMHEADERW&>(header);
            if (Syncing() || !change.pitem || !(change.pitem->mask & HDI_WIDTH)) return false;
            if (change.iItem >= 0 && change.iItem < m_list.ColumnCount()) {
                m_list.Column(change.iItem + 1).SetWidth(TwipsX(change.pitem->cxy));
                m_widths[static_cast<size_t>(change.iItem)] = change.pitem->cxy;
            }
            return false;
        }
        default:
            return false;
        }
    }

protected:
    void SyncOwn() override {
        SyncStyle();
        SyncColumns();
        const int32_t rows = m_list.ItemCount();
        if (rows != m_rows && !CountCanWait(rows)) {
            // A list filled while it is shown grows at every tick: the rows in view are
            // repainted below when they change, not the whole list at every count.
            const bool grows = rows > m_rows;
            m_rows = rows;
            m_counted = ::GetTickCount64();
            ListView_SetItemCountEx(m_window, rows, grows ? LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL : 0);
            m_marks.assign(1, -1); // rows marked while they were not counted yet
        }
        // The rows are read as they are painted: repainting what is in view is enough,
        // and only when what it shows changed.
        if (const size_t shown = ShownRows(); shown != m_shown) {
            m_shown = shown;
            ::InvalidateRect(m_window, nullptr, FALSE);
        }
        SyncMarks();
        SyncScroll();
    }

private:
    void Describe(LVITEMW& item) const {
        if (item.iItem < 0 || item.iItem >= m_list.ItemCount()) return;
        const ui::ListItem& row = m_list.Item(item.iItem + 1);
        if (item.mask & LVIF_TEXT) {
            const std::string* text = &row.Text();
            if (item.iSubItem > 0)
                text = item.iSubItem < m_list.ColumnCount() ? &row.SubItem(item.iSubItem) : nullptr;
            const std::wstring wide = text ? Wide(*text) : std::wstring();
            if (item.pszText && item.cchTextMax > 0) {
                const size_t count = std::min(wide.size(), static_cast<size_t>(item.cchTextMax - 1));
                wide.copy(item.pszText, count);
                item.pszText[count] = L'\0';
            }
        }
        if (item.mask & LVIF_IMAGE)
            item.iImage = item.iSubItem == 0 && row.SmallIcon() > 0 ? row.SmallIcon() - 1 : -1;
    }

    // A new count costs the list its scroll bars' redraw. While the window is busy
    // (disabled) and the list only grows past the rows in view, the scroll bar may
    // lag a quarter of a second; the sync after the work gives the count.
    bool CountCanWait(int32_t rows) const {
        if (m_rows < 0 || rows < m_rows || m_view.Model().Enabled()) return false;
        const int inView = ListView_GetTopIndex(m_window) + ListView_GetCountPerPage(m_window) + 1;
        return m_rows >= inView && ::GetTickCount64() - m_counted < kCountInterval;
    }

    // A digest of what the rows in view show.
    size_t ShownRows() const {
        const int top = ListView_GetTopIndex(m_window);
        const int last = std::min(m_list.ItemCount(), top + ListView_GetCountPerPage(m_window) + 1);
        size_t digest = std::hash<int>()(top);
        const auto mix = [&digest](size_t value) {
            digest ^= value + 0x9e3779b9 + (digest << 6) + (digest >> 2);
        };
        const std::hash<std::string> text;
        for (int row = top; row < last; ++row) {
            const ui::ListItem& item = m_list.Item(row + 1);
            mix(text(item.Text()));
            for (int32_t column = 1; column < m_list.ColumnCount(); ++column)
                mix(text(item.SubItem(column)));
            mix(static_cast<size_t>(item.SmallIcon()));
        }
        return digest;
    }

    void ClickRow(int row, bool control, bool shift) {
        User([this, row, control, shift] { ui::ClickListRow(m_list, row, control, shift); });
    }

    void SyncStyle() {
        const DWORD bits = (static_cast<DWORD>(m_list.ExtendedStyle()) & kModelExtendedBits) |
                           LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP;
        if (bits != m_extended) {
            m_extended = bits;
            ListView_SetExtendedListViewStyle(m_window, bits);
        }
        if (m_list.SmallIcons() != (m_icons ? m_icons->Name() : std::string())) {
            m_icons = std::make_unique<ImageListOf>(m_list.Parent(), m_list.SmallIcons(), PixelsX(240));
            ListView_SetImageList(m_window, m_icons->Handle(), LVSIL_SMALL);
        }
    }

    void SyncColumns() {
        const int32_t count = m_list.ColumnCount();
        while (static_cast<int32_t>(m_columns.size()) > count) {
            ListView_DeleteColumn(m_window, static_cast<int>(m_columns.size()) - 1);
            m_columns.pop_back();
            m_widths.pop_back();
        }
        for (int32_t c = 1; c <= count; ++c) {
            const ui::ColumnHeader& column = m_list.Column(c);
            const size_t at = static_cast<size_t>(c - 1);
            std::wstring text = Wide(column.Text());
            LVCOLUMNW item{};
            item.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
            item.fmt = column.Alignment() == 1   ? LVCFMT_RIGHT
                       : column.Alignment() == 2 ? LVCFMT_CENTER
                                                 : LVCFMT_LEFT;
            item.cx = PixelsX(column.Width());
            item.pszText = text.data();
            if (at >= m_columns.size()) {
                ListView_InsertColumn(m_window, c - 1, &item);
                m_columns.push_back(column.Text() + '\x01' + std::to_string(item.fmt));
                m_widths.push_back(item.cx);
                continue;
            }
            const std::string shown = column.Text() + '\x01' + std::to_string(item.fmt);
            if (shown != m_columns[at]) {
                m_columns[at] = shown;
                item.mask = LVCF_TEXT | LVCF_FMT;
                ListView_SetColumn(m_window, c - 1, &item);
            }
            if (m_widths[at] != item.cx) {
                m_widths[at] = item.cx;
                ListView_SetColumnWidth(m_window, c - 1, item.cx);
            }
        }
        const int sort = m_list.Sorted() ? m_list.SortKey() * 2 + m_list.SortOrder() : -1;
        if (sort == m_sort) return;
        m_sort = sort;
        HWND header = ListView_GetHeader(m_window);
        for (int c = 0; c < count; ++c) {
            HDITEMW item{};
            item.mask = HDI_FORMAT;
            Header_GetItem(header, c, &item);
            item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
            if (sort >= 0 && c == m_list.SortKey())
                item.fmt |= m_list.SortOrder() == 0 ? HDF_SORTUP : HDF_SORTDOWN;
            Header_SetItem(header, c, &item);
        }
    }

    void SyncMarks() {
        std::vector<int> marks;
        for (int32_t r = 1; r <= m_list.ItemCount(); ++r)
            if (m_list.Item(r).Selected()) marks.push_back(r - 1);
        const int focus = m_list.SelectedItem() ? m_list.SelectedItem()->Index() - 1 : -1;
        if (marks != m_marks) {
            m_marks = marks;
            // Every row marked is one message; else the rows are marked one by one without a
            // repaint each, and the list is painted once after.
            if (!marks.empty() && marks.size() == static_cast<size_t>(m_list.ItemCount())) {
                ListView_SetItemState(m_window, -1, LVIS_SELECTED, LVIS_SELECTED);
            } else {
                ::SendMessageW(m_window, WM_SETREDRAW, FALSE, 0);
                ListView_SetItemState(m_window, -1, 0, LVIS_SELECTED);
                for (int row : marks)
                    ListView_SetItemState(m_window, row, LVIS_SELECTED, LVIS_SELECTED);
                ::SendMessageW(m_window, WM_SETREDRAW, TRUE, 0);
                ::InvalidateRect(m_window, nullptr, FALSE);
            }
            m_focus = -2;
        }
        if (focus != m_focus) {
            if (focus >= 0) {
                ListView_SetItemState(m_window, focus, LVIS_FOCUSED, LVIS_FOCUSED);
            } else if (m_focus >= 0) {
                ListView_SetItemState(m_window, m_focus, 0, LVIS_FOCUSED);
            }
        }
    }

    void SyncScroll() {
        const int focus = m_list.SelectedItem() ? m_list.SelectedItem()->Index() - 1 : -1;
        if (m_list.TopIndex() != m_topIndex && m_list.TopIndex() >= 1 &&
            m_list.TopIndex() <= m_list.ItemCount()) {
            RECT row{};
            ListView_GetItemRect(m_window, 0, &row, LVIR_BOUNDS);
            const int height = row.bottom - row.top;
            const int shift = (m_list.TopIndex() - 1 - ListView_GetTopIndex(m_window)) * height;
            if (shift != 0) ListView_Scroll(m_window, 0, shift);
        } else if (focus != m_focus && focus >= 0) {
            ListView_EnsureVisible(m_window, focus, FALSE);
        }
        m_topIndex = m_list.TopIndex();
        m_focus = focus;
    }

    // Keys move the control's focus row: that move is the model's click on the row.
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
        auto& self = *reinterpret_cast<ListViewAdapter*>(data);
        if (message == WM_KEYDOWN) {
            self.m_keyDown = true;
            const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
            self.m_keyDown = false;
            return result;
        }
        if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, &Subclass, 0);
        return ::DefSubclassProc(window, message, wParam, lParam);
    }

    ui::ListView& m_list;
    std::unique_ptr<ImageListOf> m_icons;
    std::vector<std::string> m_columns;
    std::vector<int> m_widths;
    std::vector<int> m_marks{-1};
    static constexpr ULONGLONG kCountInterval = 250;
    int32_t m_rows = -1;
    ULONGLONG m_counted = 0;
    size_t m_shown = 0;
    int m_focus = -2;
    int32_t m_topIndex = -1;
    int m_sort = -2;
    DWORD m_extended = 0;
    bool m_keyDown = false;
};

} // namespace

std::unique_ptr<ControlAdapter> MakeListViewAdapter(FormWindow& view, ui::Control& control, HWND parent) {
    if (auto* list = dynamic_cast<ui::ListView*>(&control))
        return std::make_unique<ListViewAdapter>(view, *list, parent);
    return nullptr;
}

} // namespace winforms
