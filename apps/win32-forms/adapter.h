#pragma once
// One adapter per control of a shown form: it owns the control's window,
// brings the window up to date with the model (Sync), and turns the
// notifications of a user's actions on the window into the model's own
// user actions. The model stays the one source of truth: a window shows
// what the model holds after every event, never the other way round.
#include "platform/win32_api.h"

#include <commctrl.h>
#include <memory>
#include <string>

#include "ui/controls/control.h"

namespace winforms {

class FormWindow;

class ControlAdapter {
public:
    ControlAdapter(FormWindow& view, ui::Control& control, HWND parent);
    virtual ~ControlAdapter();
    ControlAdapter(const ControlAdapter&) = delete;
    ControlAdapter& operator=(const ControlAdapter&) = delete;

    ui::Control& Model() const { return m_control; }
    HWND Window() const { return m_window; }
    // The window that takes the keyboard focus for the control.
    virtual HWND FocusWindow() const { return m_window; }
    // Where the controls this one holds go (frames and picture boxes).
    virtual HWND ContentWindow() const { return m_window; }
    // Whether notifications from `window` are this control's (a toolbar's tool tips too).
    virtual bool Owns(HWND window) const { return window == m_window; }

    // Place, visibility, enabled state, font, then the kind's own state.
    void Sync();
    // The window is about to go with its form: its property goes first.
    void Detach();

    // What the form's window procedure passes on.
    // WM_COMMAND: the id of the item (a toolbar's button) and the notification code.
    virtual void Command(int id, int code) {
        (void)id;
        (void)code;
    }
    virtual bool Notify(NMHDR& header, LRESULT& result) {
        (void)header;
        (void)result;
        return false;
    }
    virtual void DrawItem(DRAWITEMSTRUCT& item) { (void)item; }
    virtual void Paint(HDC dc, const RECT& area) {
        (void)dc;
        (void)area;
    }
    // The text and back colours of a control that the model colours explicitly; null for the system's.
    HBRUSH Colors(HDC dc);

protected:
    virtual void SyncOwn() = 0;
    // The window's place from the model's (a combo box's drop-down list is part of its window).
    virtual void Place(RECT& rect) const { (void)rect; }
    // Whether the model's back colour fills the window (explicit colours only).
    virtual bool FillsBackground() const { return false; }
    // Makes the control's window: a hidden child of the container's window, with the next control id.
    HWND Create(const wchar_t* windowClass, DWORD style, DWORD extendedStyle = 0,
                const std::wstring& text = {});
    // Runs a user's action on the model, then brings every shown window up to date.
    template <class Action> void User(Action&& action);
    bool Syncing() const;
    HWND Parent() const { return m_parent; }

    FormWindow& m_view;
    ui::Control& m_control;
    HWND m_window = nullptr;

private:
    friend class FormWindow;
    HWND m_parent = nullptr;
    std::string m_name; // the control's full name, a window property for tests
    RECT m_rect{0, 0, -1, -1};
    int m_visible = -1, m_enabled = -1;
    HFONT m_font = nullptr;
    std::string m_toolTip;
};

// The adapter of a control kind; nullptr for controls without a face (image lists).
std::unique_ptr<ControlAdapter> MakeAdapter(FormWindow& view, ui::Control& control, HWND parent);

// The property that names a control's window by the model's name ("lvModules", "pic(2)").
inline constexpr const wchar_t* kNameProperty = L"qzaddin.control";

} // namespace winforms

#include "form_window.h"

namespace winforms {

template <class Action> void ControlAdapter::User(Action&& action) {
    if (!Syncing()) m_view.User(std::forward<Action>(action));
}

} // namespace winforms
