#pragma once
// Reading files for the loader, and finding them as a Windows project names them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ide {

// What the file system told of a file when it was looked at, so that a later
// look can tell whether another program has changed it since.
struct FileStamp {
    uint64_t device = 0; // both 0 on Windows, whose change time tells a file renamed into the name
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t mtimeNs = 0; // nanoseconds since 1970
    int64_t ctimeNs = 0;
    uint32_t mode = 0;    // st_mode; on Windows the file attributes
    int64_t lookedNs = 0; // when the look was taken; 0: never

    bool ReadOnly() const; // the owner has no write permission
};

// File-system clocks tick coarsely (two seconds on some), and a change within
// the tick of a look keeps the times it saw: only times at least this much
// older than the look vouch for the bytes.
inline constexpr int64_t kSettledNs = 2'000'000'000;
// The file's stamp now, following symlinks; nullopt when it cannot be looked at.
std::optional<FileStamp> LookAt(const std::filesystem::path& path);
// Same file, size and times as `loaded` recorded, and those times had settled
// by then: the bytes are still the ones read. Otherwise only the bytes can tell.
bool SameAsLoaded(const FileStamp& loaded, const FileStamp& now);

// The whole file; error 53 naming it when it is missing, 75 when it cannot be
// read. `stamp`, when given, receives what the file system told of the file read.
std::string ReadFileBytes(const std::filesystem::path& path, FileStamp* stamp = nullptr);
// A path as a project file writes it (backslashes, any letter case, relative
// to `base`), found on this file system without regard to letter case;
// nullopt when nothing is there.
std::optional<std::filesystem::path> FindProjectPath(const std::filesystem::path& base,
                                                     std::string_view written);

// The entry names of folders, each folder listed once: the modules of a
// project share a few folders, and listing one per module is quadratic.
class FolderListings {
public:
    struct Listing {
        // In the order the folder lists them; empty when it cannot be read.
        std::vector<std::string> names;
        // Each name's place among them, and of the names as lower case the first's.
        std::unordered_map<std::string, size_t> exact;
        std::unordered_map<std::string, size_t> folded;
    };
    const Listing& Of(const std::filesystem::path& folder);

private:
    std::map<std::filesystem::path, Listing> m_listings;
};

// A file beside `path` with another extension, whatever its letter case; "" when none.
std::filesystem::path Companion(const std::filesystem::path& path, std::string_view extension,
                                FolderListings& listings);

} // namespace ide
