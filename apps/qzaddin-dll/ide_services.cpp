#include "ide_services.h"

#include <memory>
#include <string>

#include "platform/services.h"
#include "platform/wide.h"
#include "platform/windows_services.h"
#include "qz_version.h"

namespace dll {
namespace {

HWND g_owner = nullptr;

class OwnedMessageBox final : public platform::MessageBox {
public:
    int32_t Show(std::string_view text, int32_t style, std::string_view title) override {
        return ::MessageBoxW(g_owner, platform::Widen(text, CP_ACP).c_str(),
                             platform::Widen(title, CP_ACP).c_str(), static_cast<UINT>(style));
    }
};

// DoEvents: the messages waiting for this thread's windows run now, at most
// every 50 ms as the add-in's drawn windows pump them: a look at the queue is
// a round trip to the window system, and a long command asks after every step.
class IdeSystem final : public platform::WindowsSystem {
public:
    using WindowsSystem::WindowsSystem;
    void DoEvents() override {
        const ULONGLONG now = ::GetTickCount64();
        if (now - m_last < kInterval) return;
        m_last = now;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }

private:
    static constexpr ULONGLONG kInterval = 50;
    ULONGLONG m_last = 0;
};

// A profile file named without a folder goes to the Windows folder, as the
// IDE reads its add-in list from there.
std::filesystem::path WindowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::filesystem::path(folder) : std::filesystem::path();
}

struct Installation {
    platform::RegistrySettingsStore settings;
    OwnedMessageBox box;
    platform::WindowsClipboard clipboard;
    IdeSystem system{WindowsFolder()};
    std::unique_ptr<platform::ScopedServices> scope;
};

Installation* g_installation = nullptr;
int g_users = 0;

} // namespace

ServicesInUse::ServicesInUse(int startMode) {
    if (g_users++ > 0) return;
    g_installation = new Installation;
    platform::ServiceSet set;
    set.settings = &g_installation->settings;
    set.messageBox = &g_installation->box;
    set.clipboard = &g_installation->clipboard;
    set.system = &g_installation->system;
    set.app.title = "qzAddIn2";
    set.app.exeName = "qzAddIn2";
    set.app.description = "Error handling, line numbers and tidy code for VB6";
    set.app.major = QZ_VERSION_MAJOR;
    set.app.minor = QZ_VERSION_MINOR;
    set.app.revision = QZ_VERSION_PATCH;
    set.app.startMode = startMode;
    g_installation->scope = std::make_unique<platform::ScopedServices>(set);
}

ServicesInUse::~ServicesInUse() {
    if (--g_users > 0) return;
    delete g_installation;
    g_installation = nullptr;
    g_owner = nullptr;
}

void SetBoxOwner(HWND owner) {
    g_owner = owner;
}

} // namespace dll
