#include "platform/stale_temporaries.h"

#include "platform/win32_api.h"
#include <aclapi.h>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/temporary_name.h"
#include "platform/win32_files.h"

namespace platform {
namespace {

constexpr std::wstring_view kTempMark = kTemporaryMark<wchar_t>;

// Whether the process `pid` has ended (one we may not look at still runs, for all we know).
bool ProcessEnded(DWORD pid) {
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

// The user a file of ours belongs to: the owner the process gives what it makes, and the user it runs as.
struct Us {
    std::vector<unsigned char> owner, user;
    bool Owns(PSID sid) const {
        return (!owner.empty() && ::EqualSid(sid, const_cast<unsigned char*>(owner.data()))) ||
               (!user.empty() && ::EqualSid(sid, const_cast<unsigned char*>(user.data())));
    }
};

Us WhoWeAre() {
    Us us;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return us;
    auto sidOf = [&](TOKEN_INFORMATION_CLASS kind, size_t offset) {
        DWORD size = 0;
        ::GetTokenInformation(token, kind, nullptr, 0, &size);
        std::vector<unsigned char> info(size);
        if (size == 0 || !::GetTokenInformation(token, kind, info.data(), size, &size)) return std::vector<unsigned char>{};
        const PSID sid = *reinterpret_cast<PSID*>(info.data() + offset);
        const unsigned char* bytes = static_cast<const unsigned char*>(sid);
        return std::vector<unsigned char>(bytes, bytes + ::GetLengthSid(sid));
    };
    us.owner = sidOf(TokenOwner, offsetof(TOKEN_OWNER, Owner));
    us.user = sidOf(TokenUser, offsetof(TOKEN_USER, User.Sid));
    ::CloseHandle(token);
    return us;
}

// Removes `temporary` when it is a plain file of ours, by a handle on it: never a link
// nor what one leads to (under Wine a POSIX link opens as the file it leads to, so the
// file opened must be the one of that name), nor a folder, nor a file of another user.
bool RemoveOwnFile(const std::filesystem::path& temporary, const std::filesystem::path& folder, const Us& us) {
    HANDLE file = ::CreateFileW(temporary.c_str(), DELETE | FILE_READ_ATTRIBUTES | READ_CONTROL,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool removed = false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    if (::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) &&
        !(tag.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
        SamePathNoCase(FinalPath(file).native(), (folder / temporary.filename()).native()) &&
        ::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &security) == ERROR_SUCCESS &&
        us.Owns(owner)) {
        FILE_DISPOSITION_INFO dispose{TRUE};
        removed = ::SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
    }
    if (security) ::LocalFree(security);
    ::CloseHandle(file);
    return removed;
}

} // namespace

std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> removed;
    // The stems of the temporaries wanted, by folder (a link's beside the file it leads to), each folder listed once.
    std::map<std::filesystem::path, std::set<std::wstring>> byFolder;
    for (const auto& path : paths) {
        const std::filesystem::path target = FileBehind(path);
        byFolder[target.parent_path()].insert(TemporaryStem(target.filename().wstring(), kNameLimit));
    }
    std::optional<Us> us;
    for (const auto& [folder, stems] : byFolder) {
        std::error_code ec;
        // The folder as the system names it, to tell a file in it from one a link there leads to.
        std::filesystem::path whole;
        HANDLE handle = ::CreateFileW(folder.empty() ? L"." : folder.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) continue;
        whole = FinalPath(handle);
        ::CloseHandle(handle);
        for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::wstring name = it->path().filename().wstring();
            const size_t mark = name.rfind(kTempMark);
            if (name.empty() || name[0] != L'.' || mark == std::wstring::npos) continue;
            const auto stem = stems.find(name.substr(0, mark + kTempMark.size()));
            if (stem == stems.end()) continue;
            const std::optional<unsigned long> pid = TemporaryWriter(name, *stem);
            if (!pid || *pid > MAXDWORD || !ProcessEnded(static_cast<DWORD>(*pid))) continue;
            if (!us) us = WhoWeAre();
            if (RemoveOwnFile(it->path(), whole, *us)) removed.push_back(it->path());
        }
    }
    return removed;
}

} // namespace platform
