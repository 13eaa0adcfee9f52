#pragma once
// The repository a project lies in: the folder a run takes its project
// settings from (up to its root) and the bounds of what the run writes.
#include <filesystem>

namespace cli {

// The folder holds a repository of its own (a .git or .hg in it).
bool IsRepositoryRoot(const std::filesystem::path& folder);

// The root of the repository `folder` lies in: the nearest folder from it
// upwards that is one; "" outside any repository.
std::filesystem::path RepositoryRootOf(const std::filesystem::path& folder);

} // namespace cli
