#pragma once
// What the Windows sides of the profile lock, the atomic writes and their
// temporaries share: the error of a failed call, naming the file, and the file
// a path stands for.
#include "platform/win32_api.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/wide.h"

namespace platform {

[[noreturn]] inline void Fail(const std::filesystem::path& path, DWORD error) {
    std::string text = path.string() + ": " + SystemMessage(error);
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED)
        text += " (another program holds the file open)";
    throw std::runtime_error(text);
}

// The longest name of a file on the file systems Windows writes (NTFS, FAT, exFAT), in UTF-16 units.
constexpr size_t kNameLimit = 255;

inline bool SamePathNoCase(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

// The whole path of the file `file` is open on, links resolved, without the "\\?\" the call puts first.
inline std::filesystem::path FinalPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0) return {};
        if (size < path.size()) {
            path.resize(size);
            break;
        }
        path.resize(size);
    }
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

// The file a write to `path` replaces: through a link the file it leads to. Asked of
// the file itself, as the system resolves it: under Wine a POSIX link shows no
// reparse point, yet is followed. A file that is not there yet is its own.
inline std::filesystem::path FileBehind(const std::filesystem::path& path) {
    HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    const std::filesystem::path final = FinalPath(file);
    ::CloseHandle(file);
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    return final.empty() || ec || SamePathNoCase(final.native(), whole.native()) ? path : final;
}

} // namespace platform
