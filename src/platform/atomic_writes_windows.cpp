// The file system's side of profile files and atomic writes on Windows.
#include "platform/profile_file.h"

#include "platform/win32_api.h"
#include <aclapi.h>
#include <shlobj.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/late_bound.h"
#include "platform/run_at_once.h"
#include "platform/temporary_name.h"
#include "platform/wide.h"

namespace platform {
namespace {

constexpr std::wstring_view kTempMark = kTemporaryMark<wchar_t>;
constexpr size_t kFlushThreads = 8;

// A file another program holds open (an editor, a virus scanner) is asked
// again for this long before the write is refused.
constexpr auto kSharingRetry = std::chrono::seconds(2);
constexpr auto kSharingPause = std::chrono::milliseconds(50);

[[noreturn]] void Fail(const std::filesystem::path& path, DWORD error) {
    std::string text = path.string() + ": " + SystemMessage(error);
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED)
        text += " (another program holds the file open)";
    throw std::runtime_error(text);
}

bool HeldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_ACCESS_DENIED;
}

std::filesystem::path KnownFolder(const KNOWNFOLDERID& id) {
    static const auto known = LateBound<decltype(::SHGetKnownFolderPath)>(L"shell32.dll", "SHGetKnownFolderPath");
    static const auto release = LateBound<decltype(::CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
    wchar_t* path = nullptr;
    std::filesystem::path folder;
    if (known && release && known(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) folder = path;
    if (release) release(path);
    return folder;
}

// Names of temporaries tried before a write gives up: only a planted file takes one.
constexpr int kNameAttempts = 100;
// The longest name of a file on the file systems Windows writes (NTFS, FAT, exFAT), in UTF-16 units.
constexpr size_t kNameLimit = 255;

bool SamePathNoCase(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

// The whole path of the file `file` is open on, links resolved, without the "\\?\" the call puts first.
std::filesystem::path FinalPath(HANDLE file) {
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
std::filesystem::path FileBehind(const std::filesystem::path& path) {
    HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    const std::filesystem::path final = FinalPath(file);
    ::CloseHandle(file);
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    return final.empty() || ec || SamePathNoCase(final.native(), whole.native()) ? path : final;
}

// Runs `step` (a Win32 call that reports its error through GetLastError)
// until it succeeds, fails for good, or another program has held the file too long.
template <class Step> DWORD WithSharingRetry(Step step) {
    const auto deadline = std::chrono::steady_clock::now() + kSharingRetry;
    for (;;) {
        if (step()) return ERROR_SUCCESS;
        const DWORD error = ::GetLastError();
        if (!HeldByAnother(error) || std::chrono::steady_clock::now() >= deadline) return error;
        std::this_thread::sleep_for(kSharingPause);
    }
}

// Whether the file may be replaced now (no other program holds it open without
// sharing its deletion), its error left in GetLastError when not: a sharing
// violation, which the rename itself reports as a denied access.
bool MayReplace(const wchar_t* target) {
    HANDLE probe = ::CreateFileW(target, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(probe);
    return true;
}

// Flushes `files` several at once; the error of each goes to `errors`, as many as the files.
void FlushAll(const std::vector<void*>& files, std::vector<unsigned long>& errors) {
    RunAtOnce(files.size(), kFlushThreads, [&](size_t i) {
        if (!::FlushFileBuffers(static_cast<HANDLE>(files[i]))) errors[i] = ::GetLastError();
    });
}

} // namespace

std::filesystem::path ConfigHome() {
    // %APPDATA% as the environment gives it (a user may move it), else the roaming profile folder.
    if (const DWORD size = ::GetEnvironmentVariableW(L"APPDATA", nullptr, 0); size > 1) {
        std::wstring value(size, L'\0');
        value.resize(::GetEnvironmentVariableW(L"APPDATA", value.data(), size));
        if (!value.empty()) return value;
    }
    const std::filesystem::path roaming = KnownFolder(FOLDERID_RoamingAppData);
    return roaming.empty() ? std::filesystem::path(".") : roaming;
}

std::filesystem::path ConfigFolder(std::string_view app) { return ConfigHome() / Widen(app); }

ProfileLock::ProfileLock(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path lockPath = path.native() + L".lock";
    HANDLE file = ::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(lockPath, ::GetLastError());
    OVERLAPPED whole{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        Fail(lockPath, error);
    }
    m_handle = file;
}

ProfileLock::~ProfileLock() {
    if (m_handle) ::CloseHandle(static_cast<HANDLE>(m_handle)); // closing releases the lock
}

AtomicWrites::AtomicWrites() : m_pid(::GetCurrentProcessId()) {}

AtomicWrites::~AtomicWrites() {
    try {
        AwaitFlush();
    } catch (...) {
        // The flush failed to run; the temporaries go all the same.
    }
    for (Staged& staged : m_staged) {
        if (!staged.handle) continue;
        ::CloseHandle(static_cast<HANDLE>(staged.handle));
        ::DeleteFileW(staged.temp.c_str());
    }
}

size_t AtomicWrites::Stage(const std::filesystem::path& path, std::string_view data) {
    const std::filesystem::path target = FileBehind(path);
    // Hidden while it is ours; Commit gives it the attributes of the file it replaces. Made
    // afresh: whatever stands under the name (a link planted there) is never opened, another
    // name is tried.
    const std::wstring stem = TemporaryStem(target.filename().wstring(), kNameLimit);
    std::filesystem::path temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 1; file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target.parent_path() / TemporaryName(stem, m_pid, UnforeseeableNumber());
        file = ::CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) break;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == kNameAttempts)
            Fail(temp, error);
    }
    auto fail = [&](DWORD error) {
        ::CloseHandle(file);
        ::DeleteFileW(temp.c_str());
        Fail(target, error);
    };
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, p, chunk, &written, nullptr)) fail(::GetLastError());
        p += written;
        left -= written;
    }
    m_staged.push_back({temp, target, file});
    return m_staged.size() - 1;
}

void AtomicWrites::StartFlush() {
    AwaitFlush();
    auto flushing = std::make_unique<Flushing>();
    for (size_t i = 0; i < m_staged.size(); ++i) {
        if (!m_staged[i].handle || m_staged[i].flushed) continue;
        flushing->files.push_back(i);
        flushing->handles.push_back(m_staged[i].handle);
    }
    flushing->errors.assign(flushing->handles.size(), ERROR_SUCCESS);
    Flushing& f = *flushing;
    const auto flush = [&f] { FlushAll(f.handles, f.errors); };
    // On a thread of its own when one can be had; otherwise now, on this one.
    f.thread = TryStartThread(flush);
    if (!f.thread.joinable()) flush();
    m_flushing = std::move(flushing);
}

void AtomicWrites::AwaitFlush() {
    if (!m_flushing) return;
    const std::unique_ptr<Flushing> flushing = std::move(m_flushing);
    if (flushing->thread.joinable()) flushing->thread.join();
    for (size_t k = 0; k < flushing->files.size(); ++k) {
        m_staged[flushing->files[k]].flushed = true;
        m_staged[flushing->files[k]].flushError = flushing->errors[k];
    }
}

void AtomicWrites::Commit(size_t index) {
    Staged& staged = m_staged.at(index);
    if (!staged.handle) throw std::logic_error("AtomicWrites: a staged file is committed once");
    AwaitFlush();
    HANDLE file = static_cast<HANDLE>(std::exchange(staged.handle, nullptr));
    DWORD error = staged.flushed ? staged.flushError
                                 : (::FlushFileBuffers(file) ? ERROR_SUCCESS : ::GetLastError());
    // The new version takes the attributes of the file it replaces (a new file none): it is
    // moved in place by one rename, which a kill cannot split. ReplaceFileW would keep them
    // itself, but moves the old file aside first, so a kill in between leaves no file at all.
    const DWORD targetAttributes = ::GetFileAttributesW(staged.target.c_str());
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = targetAttributes == INVALID_FILE_ATTRIBUTES
                               ? FILE_ATTRIBUTE_NORMAL
                               : targetAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (error == ERROR_SUCCESS && !::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic))
        error = ::GetLastError();
    if (!::CloseHandle(file) && error == ERROR_SUCCESS) error = ::GetLastError();
    if (error == ERROR_SUCCESS) {
        // Whole paths: some systems' rename calls refuse relative ones.
        std::error_code ec;
        const std::filesystem::path targetPath = std::filesystem::absolute(staged.target, ec);
        const std::filesystem::path tempPath = std::filesystem::absolute(staged.temp, ec);
        const wchar_t* target = targetPath.c_str();
        const wchar_t* temp = tempPath.c_str();
        // A read-only file is refused at once: no other program is to wait for.
        if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_READONLY))
            error = ERROR_ACCESS_DENIED;
        else
            error = WithSharingRetry([&] {
                if (::MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
                // Looked into only when refused (each open is a round trip to the server under Wine).
                const DWORD refused = ::GetLastError();
                if (refused == ERROR_ACCESS_DENIED && !MayReplace(target)) return false;
                ::SetLastError(refused);
                return false;
            });
    }
    if (error != ERROR_SUCCESS) {
        ::DeleteFileW(staged.temp.c_str());
        Fail(staged.target, error);
    }
}

// Each rename is written through (MOVEFILE_WRITE_THROUGH): nothing is left for the folders.
void AtomicWrites::FlushFolders() {}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view data) {
    AtomicWrites writes;
    writes.Commit(writes.Stage(path, data));
}

namespace {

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
