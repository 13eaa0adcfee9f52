#pragma once
// The add-in's windows inside the IDE's process. While a ScreenWindows
// object lives, every modal showing of a form of our control model opens as
// a Win32 window owned by the window in front (the IDE's main window first),
// runs a modal message loop while the model keeps the form shown, and is
// destroyed when the model hides or unloads it. The add-in's DoEvents calls
// bring the shown windows up to date and let them paint (at most every
// 50 ms: under Wine a sync and its paints cost milliseconds); the screen's
// busy pointer is the wait cursor; the add-in's message boxes are owned by
// the window in front. The common controls are those of version 6, through
// the activation context of the module's own manifest.
//
// Make it after the platform services are installed: it wraps their System
// (for DoEvents) and MessageBox, and puts the previous set back at its end.
#include "platform/win32_api.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "ui/controls/form.h"

namespace winforms {

class FormWindow;

// The module this code is linked into (the add-in's DLL): its classes, resources and manifest.
HINSTANCE ThisModule();

class ScreenWindows {
public:
    explicit ScreenWindows(HWND owner);
    ~ScreenWindows();
    ScreenWindows(const ScreenWindows&) = delete;
    ScreenWindows& operator=(const ScreenWindows&) = delete;

    // The shown windows, the first opened first.
    const std::vector<FormWindow*>& Windows() const { return m_windows; }
    HWND TopWindow() const;

    // A user's action on the model: run it, then bring every shown window up to date.
    void User(const std::function<void()>& action);
    void SyncAll();
    // Lets the pending messages run; from the add-in's DoEvents, throttled.
    void DoEvents();
    // Whether the model shows the busy pointer.
    bool Busy() const;

private:
    class RenderingSystem;
    class OwnedBox;
    void ShowModal(ui::Form& form);
    // Runs one message through the shown windows' keyboard handling, then its window.
    void Dispatch(MSG& message);
    void SyncPointer();

    HWND m_owner;
    std::vector<FormWindow*> m_windows;
    std::unique_ptr<RenderingSystem> m_system;
    std::unique_ptr<OwnedBox> m_box;
    std::optional<platform::ScopedServices> m_services;
    std::optional<ui::ScopedModalDriver> m_driver;
    HANDLE m_context = INVALID_HANDLE_VALUE;
    ULONGLONG m_lastEvents = 0;
    bool m_busyCursor = false;
};

} // namespace winforms
