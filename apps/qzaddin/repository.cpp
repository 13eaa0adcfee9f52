/*
 * Finds the repository around a folder by climbing its parents until one holds .git or .hg; the
 * climb ends empty at the filesystem root.
 */
#include "repository.h"

#include <system_error>

namespace cli {
namespace fs = std::filesystem;

bool IsRepositoryRoot(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / ".git", ec) || fs::exists(folder / ".hg", ec);
}

fs::path RepositoryRootOf(const fs::path& start) {
    for (fs::path folder = start;; folder = folder.parent_path()) {
        if (IsRepositoryRoot(folder)) return folder;
        if (folder == folder.parent_path()) return {};
    }
}

} // namespace cli
