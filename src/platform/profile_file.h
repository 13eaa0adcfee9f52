#pragma once
// A private profile (INI) file: [Section] headers and Key=Value lines.
// Sections and keys compare without regard to ASCII letter case; lines the
// reader does not understand are kept, so rewriting a file loses nothing.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class ProfileFile {
public:
    // Reads the file; a missing file is an empty profile. Fails on other I/O errors.
    static ProfileFile Load(const std::filesystem::path& path);

    // "" when every line is a header, an entry, a ";" comment or blank;
    // otherwise what is wrong and where, naming the file.
    std::string Damage() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
    // Every entry of `section`, repeated keys too, with its line (from 1), in the file's order.
    struct LocatedEntry {
        std::string key, value;
        size_t line;
    };
    std::vector<LocatedEntry> LocatedEntries(std::string_view section) const;
    // The file has a [section] header of that name.
    bool HasSection(std::string_view section) const;

    // Writes atomically (temporary file in the same folder, then rename),
    // creating the folder when needed.
    void Save() const;

private:
    struct Line {
        std::string text;
        std::string section; // the section it stands in ("" before any header)
    };
    std::filesystem::path m_path;
    std::vector<Line> m_lines;
};

// Key=Value in [section] of the profile file at `path`, under its lock, written
// only when it changes; false on failure (as the platform's profile call reports).
bool WriteProfileEntry(const std::filesystem::path& path, std::string_view section, std::string_view key,
                       std::string_view value);

// $XDG_CONFIG_HOME, or ~/.config (on Windows %APPDATA%): where the add-in list lives.
std::filesystem::path ConfigHome();
// The folder of an application's per-user store: <ConfigHome>/<app>.
std::filesystem::path ConfigFolder(std::string_view app);

// An exclusive lock on a file beside `path` for the life of the object, so
// that processes writing the same profile at once keep each other's keys.
class ProfileLock {
public:
    explicit ProfileLock(const std::filesystem::path& path);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
#if defined(_WIN32)
    void* m_handle = nullptr; // the lock file's HANDLE
#else
    int m_fd = -1;
#endif
};

// Writes `data` to `path` atomically, keeping the permissions and owner of a
// file that is already there; through a symlink, the link's target is replaced.
// The bytes go first to a hidden temporary file beside the target, made
// afresh under a name nobody can foretell (".<name>.qztmp-<pid>-<random>",
// temporary_name.h), which a writer killed midway leaves behind.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view data);

// Atomic writes of many files in steps, so that the disk flushes them
// together instead of one after another: Stage writes a file's bytes to its
// temporary file (as WriteFileAtomically names it) and starts them towards
// the disk; StartFlush has the staged files flushed (fsync) beside the caller,
// several at once, while it stages the next; Commit renames a temporary over
// its target once it is flushed (waiting for the flush under way, or flushing
// the file itself when none covers it). A staged file keeps a descriptor open
// until it is flushed, so call StartFlush every few dozen files; then any
// number of files can be staged before the first is committed, each target
// once. Temporaries never committed are removed when the batch ends.
class AtomicWrites {
public:
    AtomicWrites();
    ~AtomicWrites();
    AtomicWrites(const AtomicWrites&) = delete;
    AtomicWrites& operator=(const AtomicWrites&) = delete;

    // Fails (naming the file) leaving nothing behind; returns the number to commit it by.
    size_t Stage(const std::filesystem::path& path, std::string_view data);
    // Every file staged so far and not yet flushed; a file that fails to flush fails its Commit.
    void StartFlush();
    // Fails (naming the file) leaving the target as it was.
    void Commit(size_t staged);

private:
#if defined(_WIN32)
    // The temporary's HANDLE stands in `handle`; the flush's error is a Win32 error code.
    struct Staged {
        std::filesystem::path temp;
        std::filesystem::path target;
        void* handle = nullptr;
        bool flushed = false;
        unsigned long flushError = 0;
    };
#else
    struct Staged {
        std::filesystem::path temp;
        std::filesystem::path target;
        int fd = -1; // open until flushed
        bool flushed = false;
        bool committed = false;
        int flushError = 0; // errno of the flush; 0: none
    };
#endif
    // The flush under way: the staged files it covers, what it flushes and closes and,
    // when it is done, the error of each file's flush (errno; on Windows a Win32 error code).
    struct Flushing {
        std::vector<size_t> files;
#if defined(_WIN32)
        std::vector<void*> handles;
        std::vector<unsigned long> errors;
#else
        std::vector<int> fds, replaced;
        std::vector<int> errors;
#endif
        std::thread thread; // not joinable when no thread could be had and the flush ran at once
    };
    // Waits for the flush under way, if any, and notes what it found.
    void AwaitFlush();

    std::vector<Staged> m_staged;
    std::unique_ptr<Flushing> m_flushing; // where its thread finds it
#if defined(_WIN32)
    unsigned long m_pid; // ours, asked once for the batch
#else
    // A file replaced by a rename is freed when its last descriptor closes, which
    // can wait on the disk (a discard); these are held to be closed beside the next flush.
    std::vector<int> m_replaced;
    // Ours, asked once for the batch.
    pid_t m_pid;
    uid_t m_uid;
    gid_t m_gid;
#endif
};

// Removes the temporary files that writers of these files left behind when
// they were killed (their process is gone); files being written stay, and so
// does anything else under such a name: a link (never followed), a folder, a
// file of another user. Returns the files removed.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::vector<std::filesystem::path>& paths);

} // namespace platform
