#include "screen_windows.h"

#include <commctrl.h>

#include <exception>

#include "adapter.h"
#include "form_window.h"
#include "look.h"
#include "ui/controls/screen.h"

namespace winforms {
namespace {

// The manifest resource a DLL carries for its own use of the system's libraries.
constexpr WORD kManifestResource = 2;
constexpr ULONGLONG kPaintInterval = 50;

ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ThisModule();
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    return ::RegisterClassExW(&windowClass);
}

HANDLE CreateContext() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(ThisModule(), path, MAX_PATH);
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path;
    context.hModule = ThisModule();
    context.lpResourceName = MAKEINTRESOURCEW(kManifestResource);
    return ::CreateActCtxW(&context);
}

// The module's activation context for the life of the object (nothing when there is none).
class ActiveContext {
public:
    explicit ActiveContext(HANDLE context) {
        if (context != INVALID_HANDLE_VALUE && !::ActivateActCtx(context, &m_cookie)) m_cookie = 0;
    }
    ~ActiveContext() {
        if (m_cookie) ::DeactivateActCtx(0, m_cookie);
    }
    ActiveContext(const ActiveContext&) = delete;
    ActiveContext& operator=(const ActiveContext&) = delete;

private:
    ULONG_PTR m_cookie = 0;
};

} // namespace

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

// The installed System, with DoEvents running the shown windows' messages.
class ScreenWindows::RenderingSystem : public platform::System {
public:
    RenderingSystem(platform::System& inner, ScreenWindows& screen) : m_inner(inner), m_screen(screen) {}
    platform::DateTime Now() override { return m_inner.Now(); }
    std::optional<std::string> UserName() override { return m_inner.UserName(); }
    int32_t FileAttributes(const std::string& path) override { return m_inner.FileAttributes(path); }
    bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                   std::string_view fileName) override {
        return m_inner.WritePrivateProfileString(section, key, value, fileName);
    }
    bool ShellOpen(std::string_view address) override { return m_inner.ShellOpen(address); }
    void DoEvents() override {
        if (m_screen.m_windows.empty())
            m_inner.DoEvents();
        else
            m_screen.DoEvents();
    }

private:
    platform::System& m_inner;
    ScreenWindows& m_screen;
};

// The add-in's boxes, owned by the window in front as it is now.
class ScreenWindows::OwnedBox : public platform::MessageBox {
public:
    explicit OwnedBox(ScreenWindows& screen) : m_screen(screen) {}
    int32_t Show(std::string_view text, int32_t style, std::string_view title) override {
        m_screen.SyncAll();
        ActiveContext active(m_screen.m_context);
        // A box owned by a window that is gone would not show at all: then it has no owner.
        HWND owner = m_screen.TopWindow();
        if (owner && !::IsWindow(owner)) owner = nullptr;
        return ::MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), static_cast<UINT>(style));
    }

private:
    ScreenWindows& m_screen;
};

ScreenWindows::ScreenWindows(HWND owner) : m_owner(owner) {
    m_context = CreateContext();
    {
        ActiveContext active(m_context);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES |
                                                           ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES |
                                                           ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
    }
    RegisterWindowClass(FormWindow::FormClass(), FormWindow::WindowProcedure());
    RegisterWindowClass(FormWindow::PanelClass(), FormWindow::WindowProcedure());
    TakeScreenMetrics();
    m_system = std::make_unique<RenderingSystem>(platform::Sys(), *this);
    m_box = std::make_unique<OwnedBox>(*this);
    platform::ServiceSet set = platform::Services();
    set.system = m_system.get();
    set.messageBox = m_box.get();
    m_services.emplace(set);
    m_driver.emplace([this](ui::Form& form) { ShowModal(form); });
    m_lastEvents = ::GetTickCount64();
}

ScreenWindows::~ScreenWindows() {
    m_driver.reset();
    m_services.reset();
    // Classes outlive nothing of ours: the module may be unloaded next.
    ::UnregisterClassW(FormWindow::FormClass(), ThisModule());
    ::UnregisterClassW(FormWindow::PanelClass(), ThisModule());
    if (m_context != INVALID_HANDLE_VALUE) ::ReleaseActCtx(m_context);
}

HWND ScreenWindows::TopWindow() const {
    if (!m_windows.empty()) return m_windows.back()->Window();
    return m_owner;
}

bool ScreenWindows::Busy() const {
    return ui::Screen().MousePointer() == ui::pointer::Hourglass;
}

void ScreenWindows::User(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        // The windows report their own failures; one that escapes them stops here, not inside a window
        // procedure.
    }
    SyncAll();
}

void ScreenWindows::SyncAll() {
    // A copy: a sync may end a window's loop, not its object.
    const std::vector<FormWindow*> windows = m_windows;
    for (FormWindow* window : windows)
        window->Sync();
    SyncPointer();
}

void ScreenWindows::SyncPointer() {
    const bool busy = Busy();
    if (busy == m_busyCursor) return;
    m_busyCursor = busy;
    POINT at{};
    ::GetCursorPos(&at);
    // The pointer changes now, not at the next move of the mouse.
    if (busy)
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    else
        ::SetCursorPos(at.x, at.y);
}

void ScreenWindows::Dispatch(MSG& message) {
    HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    for (FormWindow* window : m_windows)
        if (window->Window() == root && window->PreTranslate(message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    if (!m_windows.empty()) m_windows.back()->NoteFocus(::GetFocus());
}

void ScreenWindows::DoEvents() {
    const ULONGLONG now = ::GetTickCount64();
    if (now - m_lastEvents < kPaintInterval) return;
    SyncAll();
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        Dispatch(message);
    }
    m_lastEvents = ::GetTickCount64();
}

void ScreenWindows::ShowModal(ui::Form& form) {
    ActiveContext active(m_context);
    FormWindow* under = m_windows.empty() ? nullptr : m_windows.back();
    HWND owner = TopWindow();
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    std::unique_ptr<FormWindow> made;
    try {
        made = std::make_unique<FormWindow>(form, *this, owner);
    } catch (...) {
        // Not shown: the model must not wait for a window that is not there.
        form.Hide();
        throw;
    }
    FormWindow& window = *made;
    m_windows.push_back(&window);
    if (under)
        under->SetBlocked(true);
    else if (owner)
        ::EnableWindow(owner, FALSE);
    struct Leave {
        ScreenWindows& screen;
        FormWindow* under;
        HWND owner;
        bool ownerWasEnabled;
        ~Leave() {
            // The owner is enabled again before the window goes, so that it becomes the active window.
            if (under)
                under->SetBlocked(false);
            else if (owner && ownerWasEnabled)
                ::EnableWindow(owner, TRUE);
            screen.m_windows.pop_back();
        }
    } leave{*this, under, owner, ownerWasEnabled};
    window.Sync();
    ::ShowWindow(window.Window(), SW_SHOW);
    ::SetForegroundWindow(window.Window());
    window.Sync();
    SyncPointer();
    MSG message;
    // A window destroyed under us (its owner destroyed) ends the showing as a close would.
    while (form.Visible() && ::IsWindow(window.Window())) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The quit is the program's: the window closes as a user closes it, and the loop that waits for
            // it quits.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0) break;
        Dispatch(message);
    }
    ::ShowWindow(window.Window(), SW_HIDE);
}

} // namespace winforms
