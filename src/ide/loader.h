#pragma once
// Loading projects and module files into the IDE. A load either succeeds
// whole or fails with a vb::Error naming the file and line; nothing of a
// failed load is kept.
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "ide/context.h"
#include "ide/file_access.h"
#include "ide/module_file.h"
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
// A module file (.bas .cls .frm .ctl .pag .dob .dsr) read and taken apart, or why it could not be: the part of a
// load that touches nothing shared, so that many files are read at once.
struct PreparedModule {
    std::filesystem::path path;
    int32_t type = 0;
    const char* companion = nullptr; // the binary companion's extension
    ParsedModule parsed;
    std::vector<CodeLine> lines;
    std::exception_ptr failure;
};
// The files in order, read and parsed on a few threads.
std::vector<PreparedModule> PrepareModuleFiles(const std::vector<std::filesystem::path>& paths, int tabWidth);
// The prepared module added to the project, or its failure raised;
// `listings` serves the folders of every module of one load.
ComponentImpl& AddPreparedModule(ProjectImpl& project, PreparedModule&& prepared, FolderListings& listings);

} // namespace ide
