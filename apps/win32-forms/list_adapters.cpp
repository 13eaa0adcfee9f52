// Adapters of the drop-down list (combo box) and the list box with check boxes.
#include <vector>

#include "adapter.h"
#include "adapter_kinds.h"
#include "look.h"
#include "ui/controls/list_controls.h"
#include "ui/list_rendering.h"

namespace winforms {
namespace {

// Command carries the user's choice or typing to the model, and SyncOwn brings the window back in
// line with the model. m_items is the list last sent to the window, so an unchanged list is not
// refilled.
class ComboAdapter : public ControlAdapter {
public:
    ComboAdapter(FormWindow& view, ui::ComboBox& combo, HWND parent)
        : ControlAdapter(view, combo, parent), m_combo(combo) {
        // The style is fixed when the window is created: 2 gives a pick-only list, 1 a list that
        // is permanently open, and any other value an editable field with a drop-down.
        const DWORD kind = combo.Style() == 2   ? CBS_DROPDOWNLIST
                           : combo.Style() == 1 ? CBS_SIMPLE
                                                : CBS_DROPDOWN;
        Create(L"COMBOBOX", kind | CBS_HASSTRINGS | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP);
    }
    void Command(int, int code) override {
        if (code == CBN_SELCHANGE) {
            const int index = static_cast<int>(::SendMessageW(m_window, CB_GETCURSEL, 0, 0));
            // At CBN_SELCHANGE the edit field may still show the old text, so the index is passed
            // on and not the text.
            User([this, index] { m_combo.Choose(index); });
        } else if (code == CBN_EDITCHANGE) {
            User([this] { m_combo.SetText(WindowText(m_window)); });
        }
    }

protected:
    // The window holds the drop-down list below the field.
    void Place(RECT& rect) const override {
        // A combo box's height includes its dropped list. 2400 twips add 160 pixels at 96 dpi;
        // style 1 shows its list inside its own rectangle and needs no addition.
        if (m_combo.Style() != 1) rect.bottom += PixelsY(2400);
    }
    void SyncOwn() override {
        std::vector<std::string> items = ui::ItemsOf(m_combo);
        // Refilling clears the window's selection and field, so the index and text are compared
        // only afterwards and put back in the same pass.
        if (items != m_items) {
            m_items = std::move(items);
            ::SendMessageW(m_window, CB_RESETCONTENT, 0, 0);
            for (const std::string& item : m_items)
                ::SendMessageW(m_window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        }
        if (::SendMessageW(m_window, CB_GETCURSEL, 0, 0) != m_combo.ListIndex())
            ::SendMessageW(m_window, CB_SETCURSEL, static_cast<WPARAM>(m_combo.ListIndex()), 0);
        // Free text exists only in the editable styles and while no item is chosen. It follows the
        // selection step because setting index -1 empties the field. Comparing first keeps the
        // caret in place while the user types.
        if (m_combo.Style() != 2 && m_combo.ListIndex() < 0 && WindowText(m_window) != m_combo.Text())
            ::SetWindowTextW(m_window, Wide(m_combo.Text()).c_str());
    }

private:
    ui::ComboBox& m_combo;
    std::vector<std::string> m_items;
};

// A list of check boxes draws its items itself: a click on an item's box, or
// the space bar, is the model's ToggleCheck.
class ListBoxAdapter : public ControlAdapter {
public:
    ListBoxAdapter(FormWindow& view, ui::ListBox& list, HWND parent)
        : ControlAdapter(view, list, parent), m_list(list) {
        // Only style 1 gets check boxes. LBS_HASSTRINGS keeps the strings in the window although
        // DrawItem paints them.
        const DWORD checks = list.Style() == 1 ? LBS_OWNERDRAWFIXED | LBS_HASSTRINGS : 0;
        Create(L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP | checks,
               WS_EX_CLIENTEDGE);
        // The subclass receives this object as its data, so the adapter must stay in place as long
        // as the window sends it messages.
        if (checks) ::SetWindowSubclass(m_window, &Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    void Command(int, int code) override {
        if (code != LBN_SELCHANGE) return;
        const int index = static_cast<int>(::SendMessageW(m_window, LB_GETCURSEL, 0, 0));
        // LB_GETCURSEL gives -1 when nothing is selected, which is no click on an item.
        if (index >= 0) User([this, index] { m_list.ClickItem(index); });
    }
    void DrawItem(DRAWITEMSTRUCT& item) override {
        // An item ID of -1 means an empty list that only wants its focus shown. The count is the
        // model's, since the window may still hold rows the model has dropped until the next sync.
        if (item.itemID == static_cast<UINT>(-1) || static_cast<int32_t>(item.itemID) >= m_list.ListCount())
            return;
        const bool selected = (item.itemState & ODS_SELECTED) != 0;
        ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const int box = CheckWidth();
        // The box is a square as wide as the row is high, less one pixel on each side. For a row
        // 16 high at left 0 and top 32 it spans 1 to 15 across and 33 to 47 down, and the caption
        // starts at 18.
        RECT check{item.rcItem.left + 1, item.rcItem.top + 1, item.rcItem.left + box - 1,
                   item.rcItem.bottom - 1};
        ::DrawFrameControl(item.hDC, &check, DFC_BUTTON,
                           DFCS_BUTTONCHECK | DFCS_FLAT |
                               (m_list.Checked(static_cast<int32_t>(item.itemID)) ? DFCS_CHECKED : 0));
        RECT text = item.rcItem;
        text.left += box + 2;
        ::SetBkMode(item.hDC, TRANSPARENT);
        ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::wstring caption = Wide(m_list.List(static_cast<int32_t>(item.itemID)));
        ::DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The focus rectangle is drawn by inverting pixels, so it comes last, over the finished
        // row.
        if (item.itemState & ODS_FOCUS) ::DrawFocusRect(item.hDC, &item.rcItem);
    }

protected:
    void SyncOwn() override {
        std::vector<std::string> items = ui::ItemsOf(m_list);
        if (items != m_items) {
            m_items = std::move(items);
            ::SendMessageW(m_window, LB_RESETCONTENT, 0, 0);
            for (const std::string& item : m_items)
                ::SendMessageW(m_window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
        }
        // The window's strings carry no check marks, so these are compared separately. A change
        // needs only a repaint, without erasing, because DrawItem fills the whole row itself.
        std::vector<char> checks;
        for (int32_t i = 0; i < m_list.ListCount(); ++i)
            checks.push_back(m_list.Checked(i) ? 1 : 0);
        if (checks != m_checks) {
            m_checks = std::move(checks);
            ::InvalidateRect(m_window, nullptr, FALSE);
        }
        // This follows the refill, which drops the selection; index -1 clears it.
        if (::SendMessageW(m_window, LB_GETCURSEL, 0, 0) != m_list.ListIndex())
            ::SendMessageW(m_window, LB_SETCURSEL, static_cast<WPARAM>(m_list.ListIndex()), 0);
    }

private:
    int CheckWidth() const { return static_cast<int>(::SendMessageW(m_window, LB_GETITEMHEIGHT, 0, 0)); }

    // Catches clicks on the box and the space bar before the list box acts on them; everything
    // else goes on to the default handling.
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
        auto& self = *reinterpret_cast<ListBoxAdapter*>(data);
        // Uses the same width as DrawItem: with rows 16 high, x from 0 to 15 toggles and x = 16 is
        // an ordinary click on the item.
        if (message == WM_LBUTTONDOWN && XOf(lParam) < self.CheckWidth()) {
            const LRESULT hit = ::SendMessageW(window, LB_ITEMFROMPOINT, 0, lParam);
            const int index = LOWORD(hit);
            if (HIWORD(hit) == 0 && index < self.m_list.ListCount()) {
                ::SetFocus(window);
                // Returning here keeps the list box from also selecting the row and reporting
                // LBN_SELCHANGE. Its default handling would have taken the focus too, hence the
                // SetFocus call before.
                self.User([&self, index] { self.m_list.ToggleCheck(index); });
                return 0;
            }
        }
        if (message == WM_CHAR && wParam == L' ') {
            const int index = static_cast<int>(::SendMessageW(window, LB_GETCURSEL, 0, 0));
            if (index >= 0) self.User([&self, index] { self.m_list.ToggleCheck(index); });
            // The space is consumed even with no current item, so the list box does not use it to
            // search for a caption.
            return 0;
        }
        // A subclass must be removed before its window is gone; the message still goes on below.
        if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, &Subclass, 0);
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    // Coordinates are signed 16-bit values: 0xFFFF is -1, not 65535.
    static int XOf(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }

    ui::ListBox& m_list;
    std::vector<std::string> m_items;
    std::vector<char> m_checks;
};

} // namespace

// Picks the adapter by the control's actual type and hands its ownership to the caller; null means
// the control is neither of these two kinds.
std::unique_ptr<ControlAdapter> MakeListAdapter(FormWindow& view, ui::Control& control, HWND parent) {
    if (auto* combo = dynamic_cast<ui::ComboBox*>(&control))
        return std::make_unique<ComboAdapter>(view, *combo, parent);
    if (auto* list = dynamic_cast<ui::ListBox*>(&control))
        return std::make_unique<ListBoxAdapter>(view, *list, parent);
    return nullptr;
}

} // namespace winforms
