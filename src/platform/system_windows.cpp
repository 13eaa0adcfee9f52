/*
 * Carries out the system and clipboard services with Windows calls, converting text to and from
 * UTF-16 on the way. The shell and clipboard functions are looked up at run time and checked
 * before use, so a missing one makes the operation fail quietly. Each clipboard operation opens
 * the clipboard for itself and closes it again before returning, since other programs cannot use
 * it meanwhile.
 */
#include "platform/windows_services.h"

#include "platform/win32_api.h"
#include <lmcons.h>
#include <shellapi.h>

#include "platform/late_bound.h"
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
    // On success size includes the terminating null: "user" gives 5, and 1 means an empty name.
    if (!::GetUserNameW(name, &size) || size <= 1) return std::nullopt;
    return Narrow(std::wstring_view(name, size - 1), CP_ACP);
}

int32_t WindowsSystem::FileAttributes(const std::string& path) {
    const std::filesystem::path file = PathFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Read at once, before another system call can replace the thread's last error.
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
    // A bare name such as "a.ini" goes into m_profileFolder; a name with a folder part, even a
    // relative one, is used as given.
    if (!path.has_parent_path()) path = m_profileFolder / path;
    return WriteProfileEntry(path, section, key, value);
}

bool WindowsSystem::ShellOpen(std::string_view address) {
    // The address is the document to open, never a command line.
    const std::wstring target = Widen(address);
    // Looked up once; later calls reuse the result, a failed lookup included.
    static const auto shellExecute = LateBound<decltype(::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    if (!shellExecute) return false;
    const auto result =
        reinterpret_cast<INT_PTR>(shellExecute(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success by a value above 32; lower ones are error codes.
    return result > 32;
}

namespace {

// The clipboard's calls, from user32 at the first use.
struct ClipboardCalls {
    decltype(::OpenClipboard)* open = LateBound<decltype(::OpenClipboard)>(L"user32.dll", "OpenClipboard");
    decltype(::CloseClipboard)* close = LateBound<decltype(::CloseClipboard)>(L"user32.dll", "CloseClipboard");
    decltype(::EmptyClipboard)* empty = LateBound<decltype(::EmptyClipboard)>(L"user32.dll", "EmptyClipboard");
    decltype(::SetClipboardData)* set = LateBound<decltype(::SetClipboardData)>(L"user32.dll", "SetClipboardData");
    decltype(::GetClipboardData)* get = LateBound<decltype(::GetClipboardData)>(L"user32.dll", "GetClipboardData");
    // Opened, when every call is there.
    bool Open() const { return open && close && empty && set && get && open(nullptr); }
};
const ClipboardCalls& Calls() {
    static const ClipboardCalls calls;
    return calls;
}

} // namespace

void WindowsClipboard::Clear() {
    // Opening also fails while another program holds the clipboard; the contents then stay as they
    // are.
    if (!Calls().Open()) return;
    Calls().empty();
    Calls().close();
}

void WindowsClipboard::SetText(std::string_view text) {
    // CF_TEXT is text in the system's ANSI code page, so the Windows-1252 input is converted by
    // way of UTF-16.
    const std::string ansi = Narrow(Widen(text, kCodePageWindows1252), CP_ACP);
    // The clipboard requires moveable memory, and the extra byte holds the null that ends the
    // text.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
    if (!memory) return;
    if (char* bytes = static_cast<char*>(::GlobalLock(memory))) {
        std::copy(ansi.begin(), ansi.end(), bytes);
        bytes[ansi.size()] = '\0';
        ::GlobalUnlock(memory);
    }
    // Opened only once the text is ready, to hold the clipboard briefly. Until the clipboard
    // accepts the memory it still belongs to this method, which has to free it on failure.
    if (!Calls().Open()) {
        ::GlobalFree(memory);
        return;
    }
    Calls().empty();
    // The clipboard owns the memory once it took it.
    if (!Calls().set(CF_TEXT, memory)) ::GlobalFree(memory);
    Calls().close();
}

std::optional<std::string> WindowsClipboard::Text() {
    if (!Calls().Open()) return std::nullopt;
    std::optional<std::string> text;
    // The handle stays the clipboard's property: the text is copied out before closing, and the
    // memory is not freed here. Without CF_TEXT contents the result remains nullopt.
    if (HANDLE memory = Calls().get(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(::GlobalLock(memory))) {
            text = Narrow(Widen(bytes, CP_ACP), kCodePageWindows1252);
            ::GlobalUnlock(memory);
        }
    }
    Calls().close();
    return text;
}

} // namespace platform
