#pragma once
// A shown form: a top-level window whose client area is the form's inner
// size, holding one adapter per control. The window's close box, its
// resizing and the keys a form handles itself (Tab, access keys, Esc,
// Enter) become the form's events; the focus a user moves becomes the
// model's active control.
#include "platform/win32_api.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "look.h"
#include "ui/controls/form.h"

namespace winforms {

class ControlAdapter;
class ScreenWindows;

class FormWindow {
public:
    FormWindow(ui::Form& form, ScreenWindows& screen, HWND owner);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    ui::Form& Model() const { return m_form; }
    HWND Window() const { return m_window; }
    // Brings the window and every control's window up to date with the model.
    void Sync();
    bool Syncing() const { return m_syncing; }
    // Runs a user's action on the model, then brings every shown window up to date.
    void User(const std::function<void()>& action);
    // A modal window over this one keeps it disabled whatever the model says.
    void SetBlocked(bool blocked);

    ControlAdapter* AdapterOf(const ui::Control& control) const;
    // The adapter whose window is `window` or holds it (a combo box's edit field).
    ControlAdapter* AdapterOfWindow(HWND window) const;

    // The keys the form handles before its controls; true when one was handled.
    bool PreTranslate(const MSG& message);
    // The focus a user moved (a click) becomes the model's active control.
    void NoteFocus(HWND focus);

    FontCache& Fonts() { return m_fonts; }
    BrushCache& Brushes() { return m_brushes; }
    int NextId() { return m_nextId++; }
    HWND ToolTips() const { return m_toolTips; }

    // The window classes of forms and of the panels inside them (frames, picture boxes).
    static const wchar_t* FormClass();
    static const wchar_t* PanelClass();
    static WNDPROC WindowProcedure() { return &Procedure; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    ControlAdapter* AdapterById(int id) const;
    void Build();
    void SyncFrame();
    void SyncStacking();
    void SyncFocus();
    void ClientResized();
    void MoveTab(bool backward);
    bool AccessKey(wchar_t key);
    DWORD Style() const;
    DWORD ExtendedStyle() const;

    ui::Form& m_form;
    ScreenWindows& m_screen;
    HWND m_window = nullptr;
    HWND m_toolTips = nullptr;
    FontCache m_fonts;
    BrushCache m_brushes;
    std::vector<std::unique_ptr<ControlAdapter>> m_adapters;
    std::map<const ui::Control*, ControlAdapter*> m_byControl;
    std::vector<int64_t> m_stacking;
    SIZE m_clientSize{-1, -1};
    POINT m_position{-1, -1};
    std::string m_caption;
    int m_enabled = -1;
    bool m_blocked = false;
    bool m_syncing = false;
    bool m_closing = false;
    int m_nextId = 1000;
};

} // namespace winforms
