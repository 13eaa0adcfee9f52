// Looking at and reading files on Windows, through the wide-character API.
#include "ide/file_access.h"

#include "platform/win32_api.h"

#include <cstring>

#include "errors/vb_error.h"
#include "platform/wide.h"

namespace ide {

namespace fs = std::filesystem;

namespace {

// FILETIME counts 100 ns from 1601; ours count nanoseconds from 1970.
constexpr int64_t kEpochOffset100ns = 116444736000000000LL;

int64_t Nanoseconds(int64_t since1601In100ns) { return (since1601In100ns - kEpochOffset100ns) * 100; }
int64_t Nanoseconds(FILETIME t) {
    return Nanoseconds(static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime));
}

int64_t NowNs() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    return Nanoseconds(now);
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { ::CloseHandle(m_handle); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// What the handle tells of its file, at `lookedNs`; nullopt when it tells nothing.
// By the information classes the file system answers itself: GetFileInformationByHandle
// also asks the volume for its serial number, which costs a round trip to a driver
// on some systems for every file.
std::optional<FileStamp> StampOf(HANDLE file, int64_t lookedNs) {
    FILE_ID_INFO id{};
    FILE_BASIC_INFO basic{};
    FILE_STANDARD_INFO standard{};
    if (!::GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id) ||
        !::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard))
        return std::nullopt;
    FileStamp stamp;
    stamp.device = id.VolumeSerialNumber;
    uint64_t low = 0, high = 0;
    std::memcpy(&low, id.FileId.Identifier, sizeof low);
    std::memcpy(&high, id.FileId.Identifier + sizeof low, sizeof high);
    stamp.inode = low ^ high; // one number, as ours holds it; a 64-bit file system leaves `high` zero
    stamp.size = standard.EndOfFile.QuadPart;
    stamp.mtimeNs = Nanoseconds(basic.LastWriteTime.QuadPart);
    // The change time also moves when only the attributes change (read-only set, a rename).
    stamp.ctimeNs = Nanoseconds(basic.ChangeTime.QuadPart);
    stamp.mode = basic.FileAttributes;
    stamp.lookedNs = lookedNs;
    return stamp;
}

HANDLE Open(const fs::path& path) {
    // Others may go on reading, writing and renaming the file while we read it.
    return ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

[[noreturn]] void CannotRead(const fs::path& path, DWORD error) {
    vb::Raise(vb::errnum::PathFileAccess,
              path.string() + ": cannot read the file (" + platform::SystemMessage(error) + ")");
}

} // namespace

bool FileStamp::ReadOnly() const { return (mode & FILE_ATTRIBUTE_READONLY) != 0; }

std::optional<FileStamp> LookAt(const fs::path& path) {
    const int64_t now = NowNs();
    HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const Handle held(file);
    return StampOf(file, now);
}

std::string ReadFileBytes(const fs::path& path, FileStamp* stamp) {
    HANDLE opened = Open(path);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) vb::Raise(vb::errnum::FileNotFound, path.string() + ": file not found");
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            vb::Raise(vb::errnum::PathFileAccess, path.string() + ": is a folder, not a file");
        CannotRead(path, error);
    }
    const Handle file(opened);
    const int64_t lookedNs = NowNs();
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        vb::Raise(vb::errnum::PathFileAccess, path.string() + ": is not a regular file (a pipe or device)");
    const std::optional<FileStamp> looked = StampOf(file.Get(), lookedNs);
    if (!looked) CannotRead(path, ::GetLastError());
    // One byte more than the size, so that a whole file comes in one read whose shortness ends it.
    std::string bytes(static_cast<size_t>(looked->size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() * 2); // it grew since we looked
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - got, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(file.Get(), bytes.data() + got, want, &n, nullptr)) CannotRead(path, ::GetLastError());
        if (n == 0) break;
        got += n;
        if (got >= static_cast<size_t>(looked->size) && got < bytes.size()) break;
    }
    bytes.resize(got);
    if (stamp) *stamp = *looked;
    return bytes;
}

} // namespace ide
