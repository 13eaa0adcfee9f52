#pragma once
// Writing a project file (.vbp) again after its modules moved: the lines
// naming components name them where they are now, relative to the folder
// the project file goes to; every other line stays as it was.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "ide/project.h"

namespace desktop {

// Old path of a component's file to its new one.
using MovedFiles = std::map<std::filesystem::path, std::filesystem::path>;

// `text` (a project file that lay in `oldFolder`) as it reads from `newFolder`
// once the files of `moved` are at their new places.
std::string RewriteProjectText(std::string_view text, const std::filesystem::path& oldFolder,
                               const std::filesystem::path& newFolder, const MovedFiles& moved);

// A project file for a project that has none (loose modules): its name, and its modules.
std::string NewProjectText(ide::ProjectImpl& project, const std::filesystem::path& folder);

// `path` as a project file in `folder` writes it: relative where it can be, with backslashes.
std::string WrittenPath(const std::filesystem::path& path, const std::filesystem::path& folder);

} // namespace desktop
