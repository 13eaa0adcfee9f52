// Folder locks on POSIX: flock() on the folder itself, so that the lock leaves
// no file in the user's project. Who holds one is read from /proc (Linux).
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace platform {
namespace {

[[noreturn]] void Throw(const std::filesystem::path& folder, int error, const char* what) {
    throw std::system_error(error, std::generic_category(), folder.string() + ": " + what);
}

int OpenFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Throw(folder, errno, "cannot open the folder to lock it");
    return fd;
}

// LOCK_EX on the folder; false when another process holds it and `wait` is not asked.
bool Lock(const std::filesystem::path& folder, int fd, bool wait) {
    for (;;) {
        if (::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) return true;
        const int error = errno;
        if (error == EINTR) continue;
        if (error == EWOULDBLOCK) return false;
        Throw(folder, error, "cannot lock the folder");
    }
}

// The command line of a process, its arguments joined by spaces; "" when it cannot be read.
std::string CommandLine(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    for (char& c : text)
        if (c == '\0' || static_cast<unsigned char>(c) < 0x20) c = ' ';
    constexpr size_t kLongest = 200;
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

} // namespace

std::optional<FolderLock> FolderLock::TryTake(const std::filesystem::path& folder) {
    const int fd = OpenFolder(folder);
    try {
        if (Lock(folder, fd, false)) return FolderLock(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return std::nullopt;
}

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    const int fd = OpenFolder(folder);
    try {
        Lock(folder, fd, true);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return FolderLock(fd);
}

std::string FolderLock::Holder(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return "another process";
    // Lines as "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF"; waiters' lines hold "->".
    std::ifstream locks("/proc/locks");
    long byInode = 0;
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos || line.find("FLOCK") == std::string::npos) continue;
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, file;
        long pid = 0;
        if (!(fields >> number >> kind >> advisory >> mode >> pid >> file)) continue;
        unsigned major = 0, minor = 0;
        unsigned long inode = 0;
        if (std::sscanf(file.c_str(), "%x:%x:%lu", &major, &minor, &inode) != 3 || inode != st.st_ino) continue;
        if (pid == ::getpid()) continue;
        // Some file systems tell the lock another device number than stat does.
        if (major == ::major(st.st_dev) && minor == ::minor(st.st_dev)) {
            byInode = pid;
            break;
        }
        if (byInode == 0) byInode = pid;
    }
    if (byInode <= 0) return "another process";
    const std::string command = CommandLine(byInode);
    return "process " + std::to_string(byInode) + (command.empty() ? "" : " (" + command + ")");
}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (m_handle >= 0) ::close(static_cast<int>(m_handle));
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (m_handle >= 0) ::close(static_cast<int>(m_handle)); // closing lets the lock go
}

} // namespace platform
