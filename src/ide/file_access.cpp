#include "ide/file_access.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "errors/vb_error.h"
#include "platform/utf8_path.h"
#include "util/code_page.h"
#include "util/vbstring.h"

namespace ide {

namespace fs = std::filesystem;

// Looking at and reading files: POSIX here, Windows in file_access_windows.cpp.
#if !defined(_WIN32)
namespace {

int64_t Nanoseconds(const struct timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int64_t NowNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// `lookedNs` is taken before the stat: a change after the stat then bears a later time.
FileStamp StampOf(const struct stat& st, int64_t lookedNs) {
    FileStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = Nanoseconds(st.st_mtim);
    stamp.ctimeNs = Nanoseconds(st.st_ctim);
    stamp.mode = st.st_mode;
    stamp.lookedNs = lookedNs;
    return stamp;
}

void RefuseUnlessRegular(const fs::path& path, mode_t mode) {
    if (S_ISDIR(mode)) vb::Raise(vb::errnum::PathFileAccess, path.string() + ": is a folder, not a file");
    if (!S_ISREG(mode))
        vb::Raise(vb::errnum::PathFileAccess,
                  path.string() + ": is not a regular file (a pipe, device or socket)");
}

[[noreturn]] void CannotRead(const fs::path& path, int error) {
    vb::Raise(vb::errnum::PathFileAccess,
              path.string() + ": cannot read the file (" + std::strerror(error) + ")");
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { ::close(m_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// The rest of the file from the descriptor. The buffer holds one byte more than
// fstat's size, so that a whole file comes in one read whose shortness ends it.
std::string ReadAll(const fs::path& path, int fd, int64_t size) {
    std::string bytes(static_cast<size_t>(size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() * 2); // it grew since fstat
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            vb::Raise(vb::errnum::PathFileAccess, path.string() + ": cannot read the file");
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        // A short read that reaches the size is the end; one short of it is a file
        // system that returns less at a time, so asking goes on.
        if (got >= static_cast<size_t>(size) && got < bytes.size()) break;
    }
    bytes.resize(got);
    return bytes;
}

} // namespace

bool FileStamp::ReadOnly() const {
    return (mode & S_IWUSR) == 0;
}

std::optional<FileStamp> LookAt(const fs::path& path) {
    const int64_t now = NowNs();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return StampOf(st, now);
}
#endif // !_WIN32

bool SameAsLoaded(const FileStamp& loaded, const FileStamp& now) {
    const bool settled =
        loaded.lookedNs != 0 && std::max(loaded.mtimeNs, loaded.ctimeNs) <= loaded.lookedNs - kSettledNs;
    return settled && loaded.device == now.device && loaded.inode == now.inode && loaded.size == now.size &&
           loaded.mtimeNs == now.mtimeNs && loaded.ctimeNs == now.ctimeNs;
}

#if !defined(_WIN32)
namespace {

// The file open for reading, `st` what fstat told of it at `lookedNs`; the errors of ReadFileBytes.
int OpenForReading(const fs::path& path, struct stat& st, int64_t& lookedNs) {
    // Opened first, so that one fstat tells what it is. Non-blocking, so that
    // opening a pipe does not wait for a writer before it is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            vb::Raise(vb::errnum::PathFileAccess,
                      path.string() +
                          ": is a loop of symbolic links (following them leads back to one of them)");
        if (::stat(path.c_str(), &st) != 0)
            vb::Raise(vb::errnum::FileNotFound, path.string() + ": file not found");
        RefuseUnlessRegular(path, st.st_mode);
        CannotRead(path, error);
    }
    lookedNs = NowNs();
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        CannotRead(path, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        RefuseUnlessRegular(path, st.st_mode);
    }
    return fd;
}

} // namespace

std::string ReadFileBytes(const fs::path& path, FileStamp* stamp) {
    struct stat st {};
    int64_t lookedNs = 0;
    const Descriptor file(OpenForReading(path, st, lookedNs));
    std::string bytes = ReadAll(path, file.Fd(), st.st_size);
    if (stamp) *stamp = StampOf(st, lookedNs);
    return bytes;
}
#endif // !_WIN32

const FolderListings::Listing& FolderListings::Of(const fs::path& folder) {
    auto [it, fresh] = m_listings.try_emplace(folder);
    Listing& listing = it->second;
    if (fresh) {
        std::error_code ec;
        for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
            listing.names.push_back(entry->path().filename().string());
        // Looked up by name: a project's forms share a folder with every other module of it.
        for (size_t i = 0; i < listing.names.size(); ++i) {
            listing.exact.try_emplace(listing.names[i], i);
            listing.folded.try_emplace(vb::LCase(listing.names[i]), i);
        }
    }
    return listing;
}

namespace {
// The entry of `folder` named `name` regardless of letter case; the exact name first.
bool FindEntry(const fs::path& folder, const std::string& name, FolderListings& listings, fs::path& found) {
    const FolderListings::Listing& listing = listings.Of(folder);
    // A folder that cannot be listed may still be searched.
    std::error_code ec;
    if (listing.names.empty() && fs::exists(folder / name, ec)) {
        found = folder / name;
        return true;
    }
    auto at = [&](const std::unordered_map<std::string, size_t>& names, const std::string& key) {
        const auto it = names.find(key);
        return it == names.end() ? std::string::npos : it->second;
    };
    size_t entry = at(listing.exact, name);
    if (entry == std::string::npos) entry = at(listing.folded, vb::LCase(name));
    if (entry == std::string::npos) return false;
    found = folder / listing.names[entry];
    return true;
}
} // namespace

namespace {

// A file name as text to compare: its bytes, or on Windows its UTF-8, which
// nothing fails to convert.
std::string NameText(const fs::path& name) {
#if defined(_WIN32)
    const std::u8string text = name.u8string();
    return std::string(text.begin(), text.end());
#else
    return name.string();
#endif
}

// Walks the parts from `current`, trying every entry whose name matches
// regardless of case (two folders may differ only in case).
bool Walk(const fs::path& current, const std::vector<fs::path>& parts, size_t at, fs::path& found) {
    if (at == parts.size()) {
        found = current;
        return true;
    }
    const fs::path& name = parts[at];
    std::error_code ec;
    if (name == "..") return Walk(current / "..", parts, at + 1, found);
    if (fs::exists(current / name, ec) && Walk(current / name, parts, at + 1, found)) return true;
    const std::string wanted = NameText(name);
    // A project named without a folder ("Example.vbp") has its files in the working folder.
    for (fs::directory_iterator it(current.empty() ? fs::path(".") : current, ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path entry = it->path().filename();
        const std::string text = NameText(entry);
        if (text != wanted && vb::TextEqual(text, wanted) && Walk(current / entry, parts, at + 1, found))
            return true;
    }
    return false;
}

std::optional<fs::path> FindWritten(const fs::path& base, const fs::path& written) {
    const bool absolute = written.is_absolute();
    const fs::path given = absolute ? written : base / written;
    std::error_code ec;
    // A loop of links is there, and reading it says what it is.
    if (fs::exists(given, ec) || ec == std::errc::too_many_symbolic_link_levels) return given;
    std::vector<fs::path> parts;
    for (const auto& part : written.relative_path())
        if (!part.empty() && part != ".") parts.push_back(part);
    fs::path found;
    // The walk may end on a listed entry that leads nowhere (a dangling link).
    if (Walk(absolute ? written.root_path() : base, parts, 0, found) && fs::exists(found, ec)) return found;
    return std::nullopt;
}

} // namespace

std::optional<fs::path> FindProjectPath(const fs::path& base, std::string_view written) {
    std::string text(vb::TrimView(written));
    for (char& c : text)
        if (c == '\\') c = '/';
    // Project files are Windows-1252 text, which VB6 reads as such; a name is also
    // tried as its bytes stand (on Linux the bytes of a name that is no UTF-8).
    const fs::path standing(text);
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return FindWritten(base, standing);
    const fs::path decoded = platform::PathFromUtf8(vb::Cp1252ToUtf8(text));
#if defined(_WIN32)
    const fs::path forms[] = {decoded, standing};
#else
    const fs::path forms[] = {standing, decoded};
#endif
    for (const fs::path& form : forms)
        if (auto found = FindWritten(base, form)) return found;
    return std::nullopt;
}

fs::path Companion(const fs::path& path, std::string_view extension, FolderListings& listings) {
    fs::path wanted = path;
    wanted.replace_extension(std::string(extension));
    fs::path found;
    if (FindEntry(path.parent_path().empty() ? fs::path(".") : path.parent_path(), wanted.filename().string(),
                  listings, found))
        return path.parent_path().empty() ? found.filename() : found;
    return {};
}

} // namespace ide
