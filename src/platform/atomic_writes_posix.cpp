#include "platform/atomic_writes.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "platform/helper_pool.h"
#include "platform/interruptions.h"
#include "platform/posix_errors.h"
#include "platform/temporary_name.h"

namespace platform {
namespace {

// Names of temporaries tried before a write gives up: only a planted file takes one.
constexpr int kNameAttempts = 100;

// Flushes are waits: the disk serves those that overlap together.
constexpr size_t kFlushThreads = 32;

// Whether the kernel keeps a journal for the ext2/3/4 file system on `device`
// (/sys/dev/block names the device, /sys/fs/ext4 tells its journal's thread, or "<none>").
bool Journalled(dev_t device) {
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(
        "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device)), ec);
    if (ec) return false;
    std::ifstream task("/sys/fs/ext4/" + link.filename().string() + "/journal_task");
    std::string pid;
    return task >> pid && !pid.empty() && std::all_of(pid.begin(), pid.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

// Whether, once the bytes of many files have reached the disk, flushing one
// file created after them makes them all durable, with their sizes and names.
// An ext4 journal is one log that a flush commits whole, ending with a flush
// of the disk's cache; so is the XFS log, forced up to the flushed file's
// change, which follows every earlier one. Memory file systems have no disk.
// Elsewhere (btrfs logs only the file flushed; ext4 without a journal writes
// only that file's inode) each file needs its own flush. syncfs(2) is no
// cheaper way there: it writes every dirty page of the file system, other
// programs' too, and on ext4 without a journal it flushes the disk's cache
// before its last writes of metadata, so a flush would still have to follow;
// the files' own flushes, many at once, overlap at the disk instead.
bool OneFlushCoversGroup(const struct statfs& fs, dev_t device) {
    constexpr unsigned long kExt = 0xEF53, kXfs = 0x58465342, kTmpfs = 0x01021994, kRamfs = 0x858458F6;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case kXfs:
    case kTmpfs:
    case kRamfs:
        return true;
    case kExt:
        return Journalled(device);
    default:
        return false;
    }
}

// Creates a fresh file in `folder` (a temporary named from `stem`), flushes and
// removes it: the flush that covers a group. The errno of the first failure, 0: none.
int FlushBeside(const std::filesystem::path& folder, const std::string& stem, pid_t pid) {
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 1; fd < 0; ++attempt) {
        temp = folder / TemporaryName(stem, static_cast<unsigned long>(pid), UnforeseeableNumber());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && (errno != EEXIST || attempt == kNameAttempts)) return errno;
    }
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    ::unlink(temp.c_str());
    return error;
}

} // namespace

AtomicWrites::AtomicWrites() : m_pid(::getpid()), m_uid(::geteuid()), m_gid(::getegid()) {}

AtomicWrites::~AtomicWrites() {
    try {
        if (m_helpers) m_helpers->Wait();
    } catch (...) {
        // The helpers are joined below all the same.
    }
    m_helpers.reset();
    for (Staged& staged : m_staged) {
        if (staged.committed) continue;
        if (staged.fd >= 0) ::close(staged.fd);
        ::unlink(staged.temp.c_str());
    }
    try {
        FlushFolders();
    } catch (...) {
        // A caller that wants to know calls FlushFolders itself.
    }
}

const AtomicWrites::Folder& AtomicWrites::FolderOf(const std::filesystem::path& folder) {
    auto [it, fresh] = m_folders.try_emplace(folder);
    Folder& facts = it->second;
    if (!fresh) return facts;
    const char* name = folder.empty() ? "." : folder.c_str();
    struct statfs fs {};
    struct stat st {};
    const bool known = ::statfs(name, &fs) == 0 && ::stat(name, &st) == 0;
    facts.nameLimit = known && fs.f_namelen > 0 ? static_cast<size_t>(fs.f_namelen) : NAME_MAX;
    facts.device = st.st_dev;
    facts.groupFlush = known && OneFlushCoversGroup(fs, st.st_dev);
    return facts;
}

size_t AtomicWrites::Stage(const std::filesystem::path& path, std::string_view data) {
    // A file that is no symlink is its own target, and lstat has told its mode and owner.
    struct stat st {};
    bool existed = ::lstat(path.c_str(), &st) == 0;
    std::filesystem::path target = path;
    if (existed && S_ISLNK(st.st_mode)) {
        target = std::filesystem::canonical(path); // a dangling link fails
        existed = ::stat(target.c_str(), &st) == 0;
    }
    const mode_t mode = existed ? st.st_mode & 07777 : 0644;

    // Hidden, so that a writer killed midway leaves nothing in the user's listing. Made afresh:
    // whatever stands under the name (a link planted there) is never opened, another name is tried.
    const std::filesystem::path folder = target.parent_path();
    const Folder& facts = [&]() -> const Folder& {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return FolderOf(folder);
    }();
    const std::string stem = TemporaryStem(target.filename().string(), facts.nameLimit);
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 1; fd < 0; ++attempt) {
        temp = folder / TemporaryName(stem, static_cast<unsigned long>(m_pid), UnforeseeableNumber());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && (errno != EEXIST || attempt == kNameAttempts)) ThrowErrno(temp);
    }
    auto fail = [&] {
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        ThrowErrno(target);
    };
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail();
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The owner stays where we may set it (as root, or a group of our own); elsewhere it cannot differ anyway.
    if (existed && (st.st_uid != m_uid || st.st_gid != m_gid))
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    // Always: the umask and a folder's default ACL decide what the temporary got.
    if (::fchmod(fd, mode) != 0) fail();
    // Only a head start for the disk: the helpers wait for the bytes and report any failure.
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    Staged staged;
    staged.temp = std::move(temp);
    staged.target = std::move(target);
    staged.folder = &facts;
    staged.fd = fd;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_staged.push_back(std::move(staged));
    return m_staged.size() - 1;
}

void AtomicWrites::StartFlush() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_helpers) m_helpers = std::make_unique<HelperPool>(kFlushThreads);
    for (Staged& staged : m_staged) {
        if (staged.handedOver || staged.committed) continue;
        staged.handedOver = true;
        // Until the helpers are waited for, the file is theirs: nothing here looks at it.
        Staged* file = &staged;
        m_helpers->Post<HelperThreadsIgnoreInterruptions>([file] {
            const int fd = std::exchange(file->fd, -1);
            int error = 0;
            if (file->folder->groupFlush) {
                // Written to the disk, perhaps only to its cache, and the metadata not yet: the group's flush
                // does the rest. A failure to write any page is told here.
                constexpr unsigned kWritten =
                    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
                error = ::sync_file_range(fd, 0, 0, kWritten) == 0 ? 0 : errno;
            } else {
                error = ::fsync(fd) == 0 ? 0 : errno;
            }
            if (::close(fd) != 0 && error == 0) error = errno;
            file->flushError = error;
        });
    }
}

// Waits for the helpers, then flushes each file system holding files that want a group flush, once.
void AtomicWrites::MakeDurable() {
    std::vector<Staged*> pending;
    for (Staged& staged : m_staged)
        if (!staged.durable && !staged.committed) pending.push_back(&staged);
    // A file alone is flushed by itself, here: nothing to overlap, and no helper to start.
    if (pending.size() == 1 && !pending.front()->handedOver) {
        Staged& alone = *pending.front();
        const int fd = std::exchange(alone.fd, -1);
        alone.flushError = ::fsync(fd) == 0 ? 0 : errno;
        if (::close(fd) != 0 && alone.flushError == 0) alone.flushError = errno;
        alone.durable = true;
        return;
    }
    StartFlush();
    m_helpers->Wait();
    // One flush for each file system's group, after every file's bytes are written.
    std::map<dev_t, std::vector<Staged*>> groups;
    for (Staged* staged : pending) {
        if (staged->folder->groupFlush)
            groups[staged->folder->device].push_back(staged);
        else
            staged->durable = true; // flushed by itself
    }
    for (auto& [device, files] : groups) {
        const Staged& first = *files.front();
        const std::string stem = TemporaryStem(first.target.filename().string(), first.folder->nameLimit);
        const int error = FlushBeside(first.target.parent_path(), stem, m_pid);
        for (Staged* staged : files) {
            staged->durable = true;
            if (staged->flushError == 0) staged->flushError = error;
        }
    }
}

void AtomicWrites::Commit(size_t index) {
    Staged& staged = m_staged.at(index);
    if (staged.committed) throw std::logic_error("AtomicWrites: a staged file is committed once");
    if (!staged.durable) MakeDurable();
    staged.committed = true;
    int error = staged.flushError;
    // The file replaced, held open across the rename: freeing its blocks (on some file systems a wait
    // for the disk to discard them) then comes with the last close, which the helpers make, many at once.
    const int replaced =
        error == 0 && m_helpers
            ? ::open(staged.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
            : -1;
    if (error == 0 && ::rename(staged.temp.c_str(), staged.target.c_str()) != 0) error = errno;
    if (replaced >= 0) m_helpers->Post<HelperThreadsIgnoreInterruptions>([replaced] { ::close(replaced); });
    if (error != 0) {
        ::unlink(staged.temp.c_str());
        errno = error;
        ThrowErrno(staged.target);
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_renamedInto.insert(staged.target.parent_path());
}

void AtomicWrites::FlushFolders() {
    const std::set<std::filesystem::path> folders = std::exchange(m_renamedInto, {});
    for (const std::filesystem::path& folder : folders) {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int error = fd < 0 ? errno : 0;
        if (fd >= 0 && ::fsync(fd) != 0) error = errno;
        if (fd >= 0) ::close(fd);
        // EINVAL: a file system that flushes no folders, where nothing more can be done.
        if (error != 0 && error != EINVAL)
            throw std::filesystem::filesystem_error("cannot flush the folder", folder,
                                                    std::error_code(error, std::generic_category()));
    }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view data) {
    AtomicWrites writes;
    writes.Commit(writes.Stage(path, data));
    writes.FlushFolders();
}

} // namespace platform
