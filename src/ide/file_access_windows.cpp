// Looking at and reading files on Windows, through the wide-character API.
#include "ide/file_access.h"

#include "platform/win32_api.h"

#include <winternl.h>

#include "errors/vb_error.h"
#include "platform/wide.h"

// The attributes of a file by its name (ntdll; the driver kit documents it as ZwQueryFullAttributesFile).
extern "C" NTSTATUS NTAPI NtQueryFullAttributesFile(POBJECT_ATTRIBUTES attributes,
                                                    PFILE_NETWORK_OPEN_INFORMATION information);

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

// The stamp of what one of the two looks below was told.
FileStamp StampFrom(int64_t writtenIn100ns, int64_t changedIn100ns, int64_t size, ULONG attributes,
                    int64_t lookedNs) {
    FileStamp stamp;
    stamp.size = size;
    stamp.mtimeNs = Nanoseconds(writtenIn100ns);
    // The change time also moves when only the attributes change (read-only set) and when another
    // file is renamed into the name, so it tells a replaced file too: no file id is asked for (below).
    stamp.ctimeNs = Nanoseconds(changedIn100ns);
    stamp.mode = attributes;
    stamp.lookedNs = lookedNs;
    return stamp;
}

// What the handle tells of its file, at `lookedNs`; nullopt when it tells nothing. By the classes the
// file system answers from the open file alone: the file id classes also ask the volume for its serial
// number, and the combined ones look the file up by name again, each a round trip to a server or a
// driver on some systems, for every file.
std::optional<FileStamp> StampOf(HANDLE file, int64_t lookedNs) {
    IO_STATUS_BLOCK io{};
    FILE_BASIC_INFORMATION basic{};
    FILE_STANDARD_INFORMATION standard{};
    NTSTATUS status = ::NtQueryInformationFile(file, &io, &basic, sizeof basic, FileBasicInformation);
    if (NT_SUCCESS(status))
        status = ::NtQueryInformationFile(file, &io, &standard, sizeof standard, FileStandardInformation);
    if (!NT_SUCCESS(status)) {
        ::SetLastError(::RtlNtStatusToDosError(status));
        return std::nullopt;
    }
    return StampFrom(basic.LastWriteTime.QuadPart, basic.ChangeTime.QuadPart, standard.EndOfFile.QuadPart,
                     basic.FileAttributes, lookedNs);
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
    // By name, without opening the file: an open and a close are two round trips to a server on some
    // systems, and the change check looks at every file it writes twice.
    UNICODE_STRING ntPath{};
    if (!::RtlDosPathNameToNtPathName_U(path.c_str(), &ntPath, nullptr, nullptr)) return std::nullopt;
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &ntPath, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    FILE_NETWORK_OPEN_INFORMATION info{};
    const NTSTATUS status = NtQueryFullAttributesFile(&attributes, &info);
    ::RtlFreeUnicodeString(&ntPath);
    if (!NT_SUCCESS(status)) return std::nullopt;
    return StampFrom(info.LastWriteTime.QuadPart, info.ChangeTime.QuadPart, info.EndOfFile.QuadPart,
                     info.FileAttributes, now);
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
