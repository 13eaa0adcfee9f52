#pragma once
// Loading projects and module files into the IDE. A load either succeeds
// whole or fails with a vb::Error naming the file and line; nothing of a
// failed load is kept. Files a project names that are missing are no
// failure: modules are left out (and listed), other files are not needed.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ide/context.h"
#include "ide/file_access.h"
#include "ide/project.h"

namespace ide {

// A module (or a group's project) that its project file names but that is not
// there: it is left out and the rest is loaded, as VB6 does.
struct LeftOutFile {
    std::filesystem::path projectFile;
    size_t line = 0;
    std::string what;    // "module file", "project file"
    std::string written; // the path as the project file writes it
    // "Old.vbp:7: module file not found: ..\x.cls; left out"
    std::string Message() const;
};

struct LoadedProjects {
    std::vector<std::unique_ptr<ProjectImpl>> projects;
    size_t startup = 0; // the group's start-up project
    std::vector<LeftOutFile> leftOut;
};

// A .vbp project file, or a .vbg group of them.
LoadedProjects LoadProjectFile(IdeContext& context, const std::filesystem::path& path);
// Loose module files: one Standard EXE project named "Project1".
std::unique_ptr<ProjectImpl> LoadModuleFiles(IdeContext& context,
                                             const std::vector<std::filesystem::path>& paths);
// One module file (.bas .cls .frm .ctl .pag .dob .dsr) added to a project;
// `listings` serves the folders of every module of one load.
ComponentImpl& LoadModuleFile(ProjectImpl& project, const std::filesystem::path& path,
                              FolderListings& listings);
ComponentImpl& LoadModuleFile(ProjectImpl& project, const std::filesystem::path& path);

} // namespace ide
