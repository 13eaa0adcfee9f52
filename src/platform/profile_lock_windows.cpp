/*
 * Locks a ".lock" file beside the profile through LockFileEx, which waits until the present holder
 * closes its handle.
 */
#include "platform/profile_lock.h"

#include "platform/win32_api.h"

#include "platform/win32_files.h"

namespace platform {

ProfileLock::ProfileLock(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path lockPath = path.native() + L".lock";
    // Full sharing lets every process open the file, so that they queue at the lock instead of
    // failing here.
    HANDLE file = ::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(lockPath, ::GetLastError());
    OVERLAPPED whole{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        // Read before CloseHandle, which may set another error.
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        Fail(lockPath, error);
    }
    m_handle = file;
}

ProfileLock::~ProfileLock() {
    if (m_handle) ::CloseHandle(static_cast<HANDLE>(m_handle)); // closing releases the lock
}

} // namespace platform
