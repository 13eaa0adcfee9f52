#pragma once
#include <filesystem>

namespace platform {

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

} // namespace platform
