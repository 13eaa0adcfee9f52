// The file system's side of profile files and atomic writes on Windows.
#include "platform/profile_file.h"

#include "platform/win32_api.h"
#include <shlobj.h>

#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/late_bound.h"
#include "platform/run_at_once.h"
#include "platform/wide.h"

namespace platform {
namespace {

constexpr std::wstring_view kTempMark = L".qztmp-";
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

// The temporary of `target` for process `pid`: hidden, beside it.
std::filesystem::path TemporaryOf(const std::filesystem::path& target, DWORD pid) {
    return target.parent_path() /
           (L"." + target.filename().wstring() + std::wstring(kTempMark) + std::to_wstring(pid));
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

std::vector<DWORD> FlushAll(const std::vector<HANDLE>& files) {
    std::vector<DWORD> errors(files.size(), ERROR_SUCCESS);
    RunAtOnce(files.size(), kFlushThreads, [&](size_t i) {
        if (!::FlushFileBuffers(files[i])) errors[i] = ::GetLastError();
    });
    return errors;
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
    // A link is a reparse point; the attributes come without opening the file (is_symlink opens it).
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    const std::filesystem::path target = link ? std::filesystem::canonical(path) : path;
    const std::filesystem::path temp = TemporaryOf(target, m_pid);
    // Hidden while it is ours; Commit gives it the attributes of the file it replaces.
    HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(temp, ::GetLastError());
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
    Flushing flushing;
    std::vector<HANDLE> handles;
    for (size_t i = 0; i < m_staged.size(); ++i) {
        if (!m_staged[i].handle || m_staged[i].flushed) continue;
        flushing.files.push_back(i);
        handles.push_back(static_cast<HANDLE>(m_staged[i].handle));
    }
    flushing.errors = std::async(std::launch::async | std::launch::deferred, FlushAll, std::move(handles));
    m_flushing = std::move(flushing);
}

void AtomicWrites::AwaitFlush() {
    if (!m_flushing) return;
    Flushing flushing = std::move(*m_flushing);
    m_flushing.reset();
    const std::vector<unsigned long> errors = flushing.errors.get();
    for (size_t k = 0; k < flushing.files.size(); ++k) {
        m_staged[flushing.files[k]].flushed = true;
        m_staged[flushing.files[k]].flushError = errors[k];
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

} // namespace

std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> removed;
    // The prefixes of the temporaries wanted, by folder, each folder listed once.
    std::map<std::filesystem::path, std::set<std::wstring>> byFolder;
    for (const auto& path : paths)
        byFolder[path.parent_path()].insert(L"." + path.filename().wstring() + std::wstring(kTempMark));
    for (const auto& [folder, prefixes] : byFolder) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::wstring name = it->path().filename().wstring();
            const size_t mark = name.rfind(kTempMark);
            if (name.empty() || name[0] != L'.' || mark == std::wstring::npos) continue;
            if (!prefixes.count(name.substr(0, mark + kTempMark.size()))) continue;
            const std::wstring pidText = name.substr(mark + kTempMark.size());
            if (pidText.empty() || pidText.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
            if (!ProcessEnded(static_cast<DWORD>(std::wcstoul(pidText.c_str(), nullptr, 10)))) continue;
            std::error_code ignored;
            if (std::filesystem::remove(it->path(), ignored)) removed.push_back(it->path());
        }
    }
    return removed;
}

} // namespace platform
