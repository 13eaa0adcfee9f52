#pragma once
#include <filesystem>
#include <vector>

namespace platform {

// Removes the temporary files that writers of these files left behind when
// they were killed (their process is gone); files being written stay, and so
// does anything else under such a name: a link (never followed), a folder, a
// file of another user. Returns the files removed.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::vector<std::filesystem::path>& paths);

} // namespace platform
