// Folder locks on Windows: the folder itself opened for adding files while
// sharing that access with nobody, so that the lock leaves no file in the
// user's project. Reading, listing and changing the files inside stay free;
// only a second opener for adding files (another run) is turned away. The
// system names no holder of a share, so another run is "another process".
#include "platform/folder_lock.h"

#include "platform/win32_api.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/wide.h"

namespace platform {
namespace {

// How often a waiting run asks again: a share cannot be waited for.
constexpr auto kRetryPause = std::chrono::milliseconds(20);

[[noreturn]] void Throw(const std::filesystem::path& folder, DWORD error, const char* what) {
    throw std::system_error(static_cast<int>(error), std::system_category(),
                            folder.string() + ": " + what + " (" + SystemMessage(error) + ")");
}

// The folder's handle, or INVALID_HANDLE_VALUE when another process holds it.
HANDLE TryOpen(const std::filesystem::path& folder) {
    const HANDLE handle = ::CreateFileW(folder.c_str(), FILE_ADD_FILE | FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return handle;
        ::CloseHandle(handle);
        Throw(folder, ERROR_DIRECTORY, "cannot open the folder to lock it");
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return INVALID_HANDLE_VALUE;
    Throw(folder, error, "cannot open the folder to lock it");
}

} // namespace

std::optional<FolderLock> FolderLock::TryTake(const std::filesystem::path& folder) {
    const HANDLE handle = TryOpen(folder);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    return FolderLock(reinterpret_cast<intptr_t>(handle));
}

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    for (;;) {
        if (std::optional<FolderLock> lock = TryTake(folder)) return std::move(*lock);
        std::this_thread::sleep_for(kRetryPause);
    }
}

std::string FolderLock::Holder(const std::filesystem::path&) { return "another process"; }

FolderLock::FolderLock(FolderLock&& other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (m_handle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (m_handle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(m_handle)); // closing lets the lock go
}

} // namespace platform
