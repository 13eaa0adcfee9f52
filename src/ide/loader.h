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
#include "ide/module_file.h"
#include "ide/project.h"

namespace ide {

// A module (or a group's project) that its project file names but that is not
// there, or whose name another module of the project has: it is left out and
// the rest is loaded, as VB6 does.
struct LeftOutFile {
    std::filesystem::path projectFile;
    size_t line = 0;
    std::string what;    // "module file", "project file"
    std::string written; // the path as the project file writes it
    std::string why;     // "" : it is not there
    // "Old.vbp:7: module file not found: ..\x.cls", "Old.vbp:8: module file b.cls: ..."
    std::string Message() const;
};

struct LoadedProjects {
    std::vector<std::unique_ptr<ProjectImpl>> projects;
    size_t startup = 0; // the group's start-up project
    std::vector<LeftOutFile> leftOut;
    // What was loaded otherwise than its file says, as VB6 loads it: "m.bas:1: ..."
    std::vector<std::string> warnings;
};

// A .vbp project file, or a .vbg group of them; `readers` threads read its
// module files at once (read_ahead.h), 1 reading one after another.
LoadedProjects LoadProjectFile(IdeContext& context, const std::filesystem::path& path, int readers = 1);
// Loose module files: one Standard EXE project named "Project1". Two files of
// one module name fail: each was named, and only one could be worked on.
std::unique_ptr<ProjectImpl> LoadModuleFiles(IdeContext& context,
                                             const std::vector<std::filesystem::path>& paths,
                                             std::vector<std::string>& warnings);

// The name a module file without an Attribute VB_Name line is loaded under:
// the one its project file gives it ("" when it gives none: the designer's
// name, else the file's), and the project line that gives it ("p.vbp:3").
struct FallbackName {
    std::string name;
    std::string givenBy;
};
// One module file (.bas .cls .frm .ctl .pag .dob .dsr) read and taken apart,
// named by `fallback` when it has no name of its own, which `warnings` tells.
ParsedModule ReadModuleFile(const std::filesystem::path& path, const FallbackName& fallback,
                            std::vector<std::string>& warnings);
// The module added to a project that has none of its name; `listings` serves
// the folders of every module of one load.
ComponentImpl& AddModuleFile(ProjectImpl& project, ParsedModule&& parsed, FolderListings& listings);

} // namespace ide
