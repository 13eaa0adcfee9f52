/*
 * Takes the per-user configuration folder from the APPDATA variable, then from the shell, and at
 * last from the current folder.
 */
#include "platform/config_folder.h"

#include "platform/win32_api.h"
#include <shlobj.h>

#include <string>

#include "platform/late_bound.h"
#include "platform/wide.h"

namespace platform {
namespace {

std::filesystem::path KnownFolder(const KNOWNFOLDERID& id) {
    static const auto known = LateBound<decltype(::SHGetKnownFolderPath)>(L"shell32.dll", "SHGetKnownFolderPath");
    static const auto release = LateBound<decltype(::CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
    wchar_t* path = nullptr;
    std::filesystem::path folder;
    if (known && release && known(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) folder = path;
    // Runs after a failed lookup too: the shell leaves freeing to the caller either way, and
    // freeing null does nothing.
    if (release) release(path);
    return folder;
}

} // namespace

std::filesystem::path ConfigHome() {
    // %APPDATA% as the environment gives it (a user may move it), else the roaming profile folder.
    if (const DWORD size = ::GetEnvironmentVariableW(L"APPDATA", nullptr, 0); size > 1) {
        // The first call counts the terminating null, the second does not: for C:\A the buffer
        // gets 5 characters and is then cut to 4.
        std::wstring value(size, L'\0');
        value.resize(::GetEnvironmentVariableW(L"APPDATA", value.data(), size));
        if (!value.empty()) return value;
    }
    const std::filesystem::path roaming = KnownFolder(FOLDERID_RoamingAppData);
    return roaming.empty() ? std::filesystem::path(".") : roaming;
}

std::filesystem::path ConfigFolder(std::string_view app) { return ConfigHome() / Widen(app); }

} // namespace platform
