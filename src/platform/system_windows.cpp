#include "platform/windows_services.h"

#include "platform/win32_api.h"
#include <lmcons.h>
#include <shellapi.h>

#include "platform/profile_file.h"
#include "platform/utf8_path.h"
#include "platform/wide.h"

namespace platform {

DateTime WindowsSystem::Now() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return DateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

std::optional<std::string> WindowsSystem::UserName() {
    wchar_t name[UNLEN + 1];
    DWORD size = UNLEN + 1;
    if (!::GetUserNameW(name, &size) || size <= 1) return std::nullopt;
    return Narrow(std::wstring_view(name, size - 1), CP_ACP);
}

int32_t WindowsSystem::FileAttributes(const std::string& path) {
    const std::filesystem::path file = PathFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        throw std::filesystem::filesystem_error("cannot read attributes (" + SystemMessage(error) + ")", file,
                                                std::error_code(static_cast<int>(error), std::system_category()));
    }
    // Read-only, hidden, system, folder, archive: the bits GetAttr reports.
    return static_cast<int32_t>(attributes & 0x37);
}

bool WindowsSystem::WritePrivateProfileString(std::string_view section, std::string_view key,
                                              std::string_view value, std::string_view fileName) {
    std::filesystem::path path = PathFromUtf8(fileName);
    if (!path.has_parent_path()) path = m_profileFolder / path;
    return WriteProfileEntry(path, section, key, value);
}

bool WindowsSystem::ShellOpen(std::string_view address) {
    // The address is the document to open, never a command line.
    const std::wstring target = Widen(address);
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

void WindowsClipboard::Clear() {
    if (!::OpenClipboard(nullptr)) return;
    ::EmptyClipboard();
    ::CloseClipboard();
}

void WindowsClipboard::SetText(std::string_view text) {
    const std::string ansi = Narrow(Widen(text, kCodePageWindows1252), CP_ACP);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
    if (!memory) return;
    if (char* bytes = static_cast<char*>(::GlobalLock(memory))) {
        std::copy(ansi.begin(), ansi.end(), bytes);
        bytes[ansi.size()] = '\0';
        ::GlobalUnlock(memory);
    }
    if (!::OpenClipboard(nullptr)) {
        ::GlobalFree(memory);
        return;
    }
    ::EmptyClipboard();
    // The clipboard owns the memory once it took it.
    if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
    ::CloseClipboard();
}

std::optional<std::string> WindowsClipboard::Text() {
    if (!::OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE memory = ::GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(::GlobalLock(memory))) {
            text = Narrow(Widen(bytes, CP_ACP), kCodePageWindows1252);
            ::GlobalUnlock(memory);
        }
    }
    ::CloseClipboard();
    return text;
}

} // namespace platform
