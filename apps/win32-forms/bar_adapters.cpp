// Adapters of the toolbar (image buttons with tool tips) and the tab strip.
#include <memory>
#include <vector>

#include "adapter.h"
#include "adapter_kinds.h"
#include "icons.h"
#include "look.h"
#include "ui/controls/bars.h"
#include "ui/controls/form.h"

namespace winforms {
namespace {

// Maps the model's style number to the toolbar's: 1 stays down until clicked again, 2 releases the
// others of its group, 3 and 4 both become separators, and any other number gives a plain push
// button.
BYTE ButtonStyleOf(const ui::ToolbarButton& button) {
    switch (button.Style()) {
    case 1:
        return BTNS_CHECK;
    case 2:
        return BTNS_CHECKGROUP;
    case 3:
    case 4:
        return BTNS_SEP;
    default:
        return BTNS_BUTTON;
    }
}

// The buttons' command ids are their model indexes; a button's data is its
// key (tests find the button by it).
class ToolbarAdapter : public ControlAdapter {
public:
    ToolbarAdapter(FormWindow& view, ui::Toolbar& bar, HWND parent)
        : ControlAdapter(view, bar, parent), m_bar(bar) {
        // The CCS styles stop the toolbar from sizing and docking itself, which would undo the
        // place Sync gives it. The structure size has to be sent before any button is added, and
        // zero text rows leave the buttons with images only.
        Create(TOOLBARCLASSNAMEW, TBSTYLE_TOOLTIPS | (bar.Flat() ? TBSTYLE_FLAT : 0) | CCS_NORESIZE |
                                      CCS_NODIVIDER | CCS_NOPARENTALIGN);
        ::SendMessageW(m_window, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        ::SendMessageW(m_window, TB_SETMAXTEXTROWS, 0, 0);
    }

    // Requests for tip text come from the toolbar's own tool tip window, not from the toolbar, so
    // both handles must count as this control's.
    bool Owns(HWND window) const override {
        return window == m_window ||
               (m_window && window == reinterpret_cast<HWND>(::SendMessageW(m_window, TB_GETTOOLTIPS, 0, 0)));
    }
    void Command(int id, int code) override {
        // Command ids equal the model's indexes from 1, so the range check is all that is needed
        // before the id is used as an index.
        if (code == BN_CLICKED && id >= 1 && id <= m_bar.ButtonCount())
            User([this, id] { m_bar.ClickButton(id); });
    }
    bool Notify(NMHDR& header, LRESULT& result) override {
        result = 0;
        if (header.code != TTN_GETDISPINFOW) return false;
        auto& tip = reinterpret_cast<NMTTDISPINFOW&>(header);
        const auto id = static_cast<int32_t>(tip.hdr.idFrom);
        if (id < 1 || id > m_bar.ButtonCount()) return false;
        // The tool tip reads the text through this pointer after the call returns, so the string
        // is a member and not a local.
        m_tip = Wide(m_bar.Button(id).ToolTipText());
        tip.lpszText = m_tip.data();
        return true;
    }

protected:
    void SyncOwn() override {
        // No list loaded yet counts as the empty name, so a toolbar without images never builds
        // one.
        if (m_bar.ImageList() != (m_images ? m_images->Name() : std::string())) {
            m_images = std::make_unique<ImageListOf>(m_bar.Parent(), m_bar.ImageList(), PixelsX(240));
            ::SendMessageW(m_window, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images->Handle()));
        }
        // Only a changed count rebuilds the buttons; m_built starts at -1, so the first sync does
        // so even for a toolbar with none. Other changes are made in place by the loop below,
        // which needs the ids that Rebuild assigns.
        if (m_built != m_bar.ButtonCount()) Rebuild();
        for (int32_t i = 1; i <= m_bar.ButtonCount(); ++i) {
            const ui::ToolbarButton& button = m_bar.Button(i);
            TBBUTTONINFOW info{};
            info.cbSize = sizeof info;
            info.dwMask = TBIF_STATE | TBIF_IMAGE;
            ::SendMessageW(m_window, TB_GETBUTTONINFOW, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&info));
            // Only the enabled and hidden bits follow the model; the rest, such as a check
            // button's pressed state, is carried over from the window.
            BYTE state = info.fsState & ~(TBSTATE_ENABLED | TBSTATE_HIDDEN);
            if (button.Enabled()) state |= TBSTATE_ENABLED;
            if (!button.Visible()) state |= TBSTATE_HIDDEN;
            // The model counts images from 1 and the image list from 0, so image 3 is sent as 2. A
            // style 3 separator keeps what the window reports, because it has no picture to
            // update.
            const int image = button.Style() == 3 ? info.iImage : button.Image() - 1;
            // Skipping unchanged buttons spares the toolbar needless repainting, as this runs at
            // every sync.
            if (state == info.fsState && image == info.iImage) continue;
            info.fsState = state;
            info.iImage = image;
            ::SendMessageW(m_window, TB_SETBUTTONINFOW, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&info));
        }
    }

private:
    void Rebuild() {
        while (::SendMessageW(m_window, TB_BUTTONCOUNT, 0, 0) > 0)
            ::SendMessageW(m_window, TB_DELETEBUTTON, 0, 0);
        std::vector<TBBUTTON> buttons;
        for (int32_t i = 1; i <= m_bar.ButtonCount(); ++i) {
            const ui::ToolbarButton& button = m_bar.Button(i);
            TBBUTTON face{};
            // For a separator this field is its width, not an image, and 0 asks for the default
            // width.
            face.iBitmap = button.Style() == 3 ? 0 : button.Image() - 1;
            face.idCommand = i;
            face.fsState = TBSTATE_ENABLED;
            face.fsStyle = ButtonStyleOf(button);
            // The button stores the address of the model's key, not its text, so that string must
            // outlive the button.
            face.dwData = reinterpret_cast<DWORD_PTR>(&button.Key());
            face.iString = -1;
            buttons.push_back(face);
        }
        ::SendMessageW(m_window, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        m_built = m_bar.ButtonCount();
    }

    ui::Toolbar& m_bar;
    std::unique_ptr<ImageListOf> m_images;
    int32_t m_built = -1;
    std::wstring m_tip;
};

// The tab strip: the tabs and the panel under the form's own frames, which are drawn over it as the pages.
class TabStripAdapter : public ControlAdapter {
public:
    TabStripAdapter(FormWindow& view, ui::TabStrip& strip, HWND parent)
        : ControlAdapter(view, strip, parent), m_strip(strip) {
        Create(WC_TABCONTROLW, WS_TABSTOP | TCS_FOCUSONBUTTONDOWN);
    }
    bool Notify(NMHDR& header, LRESULT& result) override {
        result = 0;
        if (header.code != TCN_SELCHANGE) return false;
        // The control has already switched tabs when this arrives. Its index counts from 0 and the
        // model's from 1, so the second tab reads as 1 and is passed on as 2; -1 means no tab is
        // selected and nothing is run.
        const int index = TabCtrl_GetCurSel(m_window);
        if (index >= 0) User([this, index] { m_strip.ClickTab(index + 1); });
        return true;
    }

protected:
    void SyncOwn() override {
        if (m_strip.ImageList() != (m_images ? m_images->Name() : std::string())) {
            m_images = std::make_unique<ImageListOf>(m_strip.Parent(), m_strip.ImageList(), PixelsX(240));
            TabCtrl_SetImageList(m_window, m_images->Handle());
        }
        if (static_cast<int32_t>(m_captions.size()) != m_strip.TabCount()) {
            TabCtrl_DeleteAllItems(m_window);
            // The tabs are inserted blank, with a placeholder as the remembered caption. It
            // differs from a real caption, even an empty one, so the loop below fills in the text
            // and image of each new tab.
            m_captions.assign(static_cast<size_t>(m_strip.TabCount()), std::string(1, '\x01'));
            for (int32_t i = 1; i <= m_strip.TabCount(); ++i) {
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = const_cast<wchar_t*>(L"");
                TabCtrl_InsertItem(m_window, i - 1, &item);
            }
        }
        for (int32_t i = 1; i <= m_strip.TabCount(); ++i) {
            const ui::Tab& tab = m_strip.TabAt(i);
            std::string& shown = m_captions[static_cast<size_t>(i - 1)];
            if (shown == tab.Caption()) continue;
            shown = tab.Caption();
            std::wstring text = Wide(shown);
            TCITEMW item{};
            item.mask = TCIF_TEXT | TCIF_IMAGE;
            item.pszText = text.data();
            item.iImage = tab.Image() - 1;
            TabCtrl_SetItem(m_window, i - 1, &item);
        }
        // No selected item in the model becomes -1, which clears the control's selection. The
        // comparison after it leaves the control alone when a click has already put it on the
        // right tab.
        const int selected = m_strip.SelectedItem() ? m_strip.SelectedItem()->Index() - 1 : -1;
        if (TabCtrl_GetCurSel(m_window) != selected) TabCtrl_SetCurSel(m_window, selected);
    }

private:
    ui::TabStrip& m_strip;
    std::unique_ptr<ImageListOf> m_images;
    std::vector<std::string> m_captions;
};

} // namespace

// Tests the control's actual class, and returns null for other kinds so that MakeAdapter goes on
// to the next maker.
std::unique_ptr<ControlAdapter> MakeBarAdapter(FormWindow& view, ui::Control& control, HWND parent) {
    if (auto* bar = dynamic_cast<ui::Toolbar*>(&control))
        return std::make_unique<ToolbarAdapter>(view, *bar, parent);
    if (auto* strip = dynamic_cast<ui::TabStrip*>(&control))
        return std::make_unique<TabStripAdapter>(view, *strip, parent);
    return nullptr;
}

} // namespace winforms
