#include "platform/atomic_writes.h"

#include "platform/win32_api.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/run_at_once.h"
#include "platform/temporary_name.h"
#include "platform/win32_files.h"

namespace platform {
namespace {

constexpr size_t kFlushThreads = 8;

// A file another program holds open (an editor, a virus scanner) is asked
// again for this long before the write is refused.
constexpr auto kSharingRetry = std::chrono::seconds(2);
constexpr auto kSharingPause = std::chrono::milliseconds(50);

bool HeldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_ACCESS_DENIED;
}

// Names of temporaries tried before a write gives up: only a planted file takes one.
constexpr int kNameAttempts = 100;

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

void AtomicWrites::MakeDurable() {
    StartFlush();
    AwaitFlush();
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

} // namespace platform
