#pragma once
// Reading files for the loader, and finding them as a Windows project names them.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// The whole file; error 53 naming it when it is missing, 75 when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// The owner has no write permission (the file's read-only attribute).
bool IsReadOnlyFile(const std::filesystem::path& path);
// A path as a project file writes it (backslashes, any letter case, relative
// to `base`), resolved on this file system without regard to letter case.
// When nothing matches, the path as written (joined to `base`).
std::filesystem::path ResolveProjectPath(const std::filesystem::path& base, std::string_view written);

// The entry names of folders, each folder listed once: the modules of a
// project share a few folders, and listing one per module is quadratic.
class FolderListings {
public:
    // In the order the folder lists them; empty when it cannot be read.
    const std::vector<std::string>& Names(const std::filesystem::path& folder);

private:
    std::map<std::filesystem::path, std::vector<std::string>> m_names;
};

// A file beside `path` with another extension, whatever its letter case; "" when none.
std::filesystem::path Companion(const std::filesystem::path& path, std::string_view extension,
                                FolderListings& listings);

} // namespace ide
