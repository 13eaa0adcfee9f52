/*
 * Picks the adapter for a model control and does the window upkeep that all kinds share. Create
 * makes a hidden window of no size, which Sync later places and shows from the model. Sync keeps
 * the last values it sent and messages the window only where the model now differs, so it can run
 * after every event. SyncOwn adds the state of the kind.
 */
#include "adapter.h"

#include "adapter_kinds.h"
#include "look.h"
#include "screen_windows.h"
#include "ui/controls/form.h"

namespace winforms {

// The makers are asked in this order and the first adapter returned wins.
std::unique_ptr<ControlAdapter> MakeAdapter(FormWindow& view, ui::Control& control, HWND parent) {
    for (auto make :
         {MakeSimpleAdapter, MakeListAdapter, MakeListViewAdapter, MakeBarAdapter, MakeRichTextAdapter})
        if (auto adapter = make(view, control, parent)) return adapter;
    return nullptr;
}

ControlAdapter::ControlAdapter(FormWindow& view, ui::Control& control, HWND parent)
    : m_view(view), m_control(control), m_parent(parent), m_name(control.FullName()) {}

ControlAdapter::~ControlAdapter() = default;

// User asks this before acting, so notifications a window sends while it is being synced do not
// come back as user actions.
bool ControlAdapter::Syncing() const {
    return m_view.Syncing();
}

HWND ControlAdapter::Create(const wchar_t* windowClass, DWORD style, DWORD extendedStyle,
                            const std::wstring& text) {
    m_window = ::CreateWindowExW(
        extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, m_parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_view.NextId())), ThisModule(), nullptr);
    // The property holds a pointer into m_name, not a copy, so Detach must remove it while the
    // string still lives.
    if (m_window) ::SetPropW(m_window, kNameProperty, const_cast<char*>(m_name.c_str()));
    return m_window;
}

void ControlAdapter::Detach() {
    if (m_window) ::RemovePropW(m_window, kNameProperty);
}

void ControlAdapter::Sync() {
    if (!m_window) return;
    RECT rect = PixelRect(m_control);
    Place(rect);
    if (!::EqualRect(&rect, &m_rect)) {
        m_rect = rect;
        ::MoveWindow(m_window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
    const int enabled = m_control.Enabled() ? 1 : 0;
    if (enabled != m_enabled) {
        m_enabled = enabled;
        ::EnableWindow(m_window, enabled != 0);
    }
    HFONT font = m_view.Fonts().Get(m_control.Font());
    if (font != m_font) {
        m_font = font;
        ::SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    // While the form has no tool tip window, m_toolTip keeps its old value and the text stays
    // pending for a later Sync. From "" to "Save" the tool is added, from "Save" to "Open"
    // updated, from "Open" to "" deleted.
    if (m_control.ToolTipText() != m_toolTip && m_view.ToolTips()) {
        const bool had = !m_toolTip.empty();
        m_toolTip = m_control.ToolTipText();
        std::wstring tip = Wide(m_toolTip);
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_view.Window();
        tool.uId = reinterpret_cast<UINT_PTR>(m_window);
        tool.lpszText = tip.data();
        if (m_toolTip.empty())
            ::SendMessageW(m_view.ToolTips(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        else
            ::SendMessageW(m_view.ToolTips(), had ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
                           reinterpret_cast<LPARAM>(&tool));
    }
    SyncOwn();
    // Last: a window shown before its state is set would flash the old state.
    const int visible = m_control.Visible() ? 1 : 0;
    if (visible != m_visible) {
        m_visible = visible;
        ::ShowWindow(m_window, visible ? SW_SHOWNA : SW_HIDE);
    }
}

HBRUSH ControlAdapter::Colors(HDC dc) {
    const bool fore = !IsSystemColor(m_control.ForeColor());
    const bool back = FillsBackground() && !IsSystemColor(m_control.BackColor());
    if (!fore && !back) return nullptr;
    if (fore) ::SetTextColor(dc, ColorOf(m_control.ForeColor()));
    // With only the text colour explicit, the fill is still needed and falls back to the system's
    // button face.
    const COLORREF fill = back ? ColorOf(m_control.BackColor()) : ::GetSysColor(COLOR_BTNFACE);
    ::SetBkColor(dc, fill);
    return m_view.Brushes().Get(fill);
}

} // namespace winforms
