#pragma once
// An exclusive lock on a folder for a run that writes files into it, so that
// two runs never interleave reading and replacing the same files. The lock is
// advisory: it keeps out other runs of ours, not programs that take no lock
// (an editor saving a file). The system lets it go when the process ends,
// however it ends.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class FolderLock {
public:
    // Takes the lock on `folder` without waiting; nullopt when another process holds it.
    // Fails (std::system_error) when the folder cannot be opened or locked at all.
    static std::optional<FolderLock> TryTake(const std::filesystem::path& folder);
    // Takes the lock, waiting for as long as another process holds it; fails as TryTake does.
    static FolderLock Take(const std::filesystem::path& folder);
    // The process that holds the lock on `folder` now, as far as the system tells
    // ("process 1234 (qzaddin tidy x.vbp)"); "another process" when it does not.
    static std::string Holder(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(intptr_t handle) : m_handle(handle) {}
    intptr_t m_handle; // the system's handle of what is locked; -1 once given away
};

} // namespace platform
