/*
 * Takes an exclusive flock on a separate ".lock" file, since saving replaces the profile itself by
 * a rename and a lock on the old file would not cover the new one.
 */
#include "platform/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix_errors.h"

namespace platform {

ProfileLock::ProfileLock(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    const std::string lockPath = path.string() + ".lock";
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) ThrowErrno(lockPath);
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            // close may change errno, which ThrowErrno reads.
            int saved = errno;
            ::close(m_fd);
            errno = saved;
            ThrowErrno(lockPath);
        }
    }
}

ProfileLock::~ProfileLock() {
    if (m_fd >= 0) ::close(m_fd); // closing releases the lock
}

} // namespace platform
