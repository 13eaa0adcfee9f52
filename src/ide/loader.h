#pragma once
// Loading projects and module files into the IDE. A load either succeeds
// whole or fails with a vb::Error naming the file and line; nothing of a
// failed load is kept.
#include <filesystem>
#include <memory>
#include <vector>

#include "ide/context.h"
#include "ide/file_access.h"
#include "ide/project.h"

namespace ide {

struct LoadedProjects {
    std::vector<std::unique_ptr<ProjectImpl>> projects;
    size_t startup = 0; // the group's start-up project
};

// A .vbp project file, or a .vbg group of them.
LoadedProjects LoadProjectFile(IdeContext& context, const std::filesystem::path& path);
// Loose module files: one Standard EXE project named "Project1".
std::unique_ptr<ProjectImpl> LoadModuleFiles(IdeContext& context, const std::vector<std::filesystem::path>& paths);
// One module file (.bas .cls .frm .ctl .pag .dob .dsr) added to a project;
// `listings` serves the folders of every module of one load.
ComponentImpl& LoadModuleFile(ProjectImpl& project, const std::filesystem::path& path, FolderListings& listings);
ComponentImpl& LoadModuleFile(ProjectImpl& project, const std::filesystem::path& path);

} // namespace ide
