#pragma once
#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

// Writes `data` to `path` atomically, keeping the permissions and owner of a
// file that is already there; through a symlink, the link's target is replaced.
// The bytes go first to a hidden temporary file beside the target, made
// afresh under a name nobody can foretell (".<name>.qztmp-<pid>-<random>",
// temporary_name.h), which a writer killed midway leaves behind.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view data);

class HelperPool;

// Atomic writes of many files in steps, so that the disk makes them durable
// together instead of one after another: Stage writes a file's bytes to its
// temporary file (as WriteFileAtomically names it) and starts them towards
// the disk; StartFlush hands the staged files to helper threads, which wait
// for them beside the caller while it stages the next; Commit renames a
// temporary over its target once the group is durable; FlushFolders makes the
// renames durable. Where the file system lets one flush cover a group, the
// helpers only wait for each file's bytes to reach the disk and the first
// Commit has one fresh file flushed (which flushes the journal, and the disk's
// cache, with every file written before it); elsewhere each file is flushed
// (fsync) on its own. A staged file keeps a descriptor open until StartFlush,
// so call StartFlush every few dozen files; then any number of files can be
// staged before the first is committed, each target once. On POSIX, Stage and
// StartFlush may be called from several threads at once, and so may Commit,
// for different files, after MakeDurable and while nothing more is staged;
// FlushFolders comes after them. Temporaries never committed are
// removed when the batch ends, and folders renamed into and not yet flushed
// are flushed then (a failure unreported).
class AtomicWrites {
public:
    AtomicWrites();
    ~AtomicWrites();
    AtomicWrites(const AtomicWrites&) = delete;
    AtomicWrites& operator=(const AtomicWrites&) = delete;

    // Fails (naming the file) leaving nothing behind; returns the number to commit it by.
    size_t Stage(const std::filesystem::path& path, std::string_view data);
    // Every file staged so far and not yet handed over; a file that fails to flush fails its Commit.
    void StartFlush();
    // Waits until every file staged so far is durable, as the first Commit after them does; a file that
    // failed to be fails its Commit.
    void MakeDurable();
    // Fails (naming the file) leaving the target as it was.
    void Commit(size_t staged);
    // Flushes every folder a Commit renamed into since the last call, so that the
    // renames outlast a power loss; fails naming the first folder that could not be.
    void FlushFolders();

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
    // The flush under way: the staged files it covers, what it flushes and,
    // when it is done, the error of each file's flush (a Win32 error code).
    struct Flushing {
        std::vector<size_t> files;
        std::vector<void*> handles;
        std::vector<unsigned long> errors;
        std::thread thread; // not joinable when no thread could be had and the flush ran at once
    };
    // Waits for the flush under way, if any, and notes what it found.
    void AwaitFlush();

    std::vector<Staged> m_staged;
    std::unique_ptr<Flushing> m_flushing; // where its thread finds it
    unsigned long m_pid;                  // ours, asked once for the batch
#else
    // What a folder's file system allows, asked once a folder.
    struct Folder {
        size_t nameLimit = 0;
        bool groupFlush = false; // one flush covers every file written before it
        dev_t device = 0;
    };
    struct Staged {
        std::filesystem::path temp;
        std::filesystem::path target;
        const Folder* folder = nullptr;
        int fd = -1; // open until handed to the helpers
        bool handedOver = false;
        bool durable = false; // flushed, by itself or with its group
        bool committed = false;
        int flushError = 0;     // errno of its flush (a helper's, or the group's); 0: none
    };
    const Folder& FolderOf(const std::filesystem::path& folder);

    std::mutex m_mutex; // over the folders, the list of staged files, the helpers and the folders renamed into
    std::map<std::filesystem::path, Folder> m_folders;
    std::deque<Staged> m_staged;  // where the helpers find them as more are staged
    std::set<std::filesystem::path> m_renamedInto; // folders to flush
    std::unique_ptr<HelperPool> m_helpers; // started once, at the first StartFlush
    // Ours, asked once for the batch.
    pid_t m_pid;
    uid_t m_uid;
    gid_t m_gid;
#endif
};

} // namespace platform
