/*
 * Turns the paths a user names into projects loaded in the IDE, and reports a refused path as an
 * OpenError with a displayable message. OpenPaths checks each path, loads project files at once in
 * the order given, and holds module files back until the projects are in. It can then drop the
 * modules those projects contain, found through CodeComponents, and load the rest in one call.
 * After that it sets the active project and looks for clashing project names.
 */
#include "project_opener.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "errors/vb_error.h"
#include "platform/utf8_path.h"
#include "text_encoding.h"
#include "util/vbstring.h"

namespace apps {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& message) {
    throw OpenError(message);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7F can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Expects a lower-cased extension with its dot: OpenPaths turns "Main.VBP" into ".vbp" before
// asking.
bool IsProjectFile(const std::string& ext) {
    return ext == ".vbp" || ext == ".vbg";
}
bool IsModuleFile(const std::string& ext) {
    static const std::set<std::string> kinds = {".bas", ".cls", ".frm", ".ctl", ".pag", ".dob"};
    return kinds.count(ext) != 0;
}

} // namespace

void CheckReadable(const std::string& name, const std::string& what) {
    std::error_code ec;
    const fs::path path = platform::PathFromUtf8(name);
    const fs::file_status status = fs::status(path, ec);
    // This test has to come before the existence test: a looped link has no status to give, so it
    // would otherwise be reported as a missing file.
    if (ec == std::errc::too_many_symbolic_link_levels)
        Fail(name + ": is a loop of symbolic links (following them leads back to one of them)");
    if (!fs::exists(status)) Fail(name + ": no such file");
    if (fs::is_directory(status)) Fail(name + ": is a folder, not " + what);
    // Opening a pipe would wait for a writer for ever.
    if (!fs::is_regular_file(status))
        Fail(name + ": is not a regular file (a pipe, device or socket), not " + what);
    // Cleared so that an error left by an earlier call is not reported as the reason; if the
    // failed open sets none, the message falls back to EACCES.
    errno = 0;
    if (std::ifstream file(path, std::ios::binary); !file)
        Fail(name + ": cannot be read (" + std::strerror(errno ? errno : EACCES) + ")");
}

// An empty list loads nothing and leaves the active project alone, but the check for equal names
// still runs over the projects already open.
void OpenPaths(ide::Ide& ide, const std::vector<std::string>& paths) {
    std::vector<fs::path> modules;
    std::set<fs::path> seen;
    vbide::VBProject* firstProject = nullptr;
    bool modulesFirst = false;
    for (const std::string& name : paths) {
        CheckReadable(name);
        const fs::path path = platform::PathFromUtf8(name);
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(path, ec);
        // Canonical paths make "a.bas" and "./a.bas" one entry; when the path cannot be resolved,
        // it is compared as typed.
        if (!seen.insert(ec ? path : canonical).second) continue; // named twice
        const std::string ext = Lower(path.extension().string());
        if (IsProjectFile(ext)) {
            // The count before loading serves as the index of the first project that the load
            // adds. With 2 projects open, a group adding 3 makes index 2 the candidate; a load
            // that adds none leaves firstProject unset.
            const int32_t before = ide.ProjectCount();
            try {
                ide.Load(path);
            } catch (const vb::Error& e) {
                Fail(apptext::DisplayText(e.Description()));
            }
            if (!firstProject && ide.ProjectCount() > before)
                firstProject = &ide.Project(static_cast<size_t>(before));
        } else if (IsModuleFile(ext)) {
            // Modules are loaded after the projects, so the order of naming must be noted here.
            // For "a.bas b.vbp" the module project becomes active, for "b.vbp a.bas" the project
            // from b.vbp does.
            if (modules.empty() && !firstProject) modulesFirst = true;
            modules.push_back(path);
        } else {
            Fail(name + ": not a VB6 project (.vbp .vbg) or module file (.bas .cls .frm .ctl .pag .dob)");
        }
    }
    // A module file that a project named already is that project's module, not a second copy.
    if (!modules.empty()) {
        std::set<fs::path> inProjects;
        // Runs after the loop over the paths, so a module is recognised whether it was named
        // before or after its project.
        for (ide::ComponentImpl* component : CodeComponents(ide)) {
            std::error_code ec;
            inProjects.insert(fs::weakly_canonical(component->SourcePath(), ec));
        }
        std::erase_if(modules, [&](const fs::path& module) {
            std::error_code ec;
            return inProjects.count(fs::weakly_canonical(module, ec)) != 0;
        });
    }
    // Tested again because the step above may have removed every module, and then no project of
    // loose files is made.
    if (!modules.empty()) {
        try {
            vbide::VBProject& loose = ide.LoadFiles(modules);
            if (modulesFirst || !firstProject) firstProject = &loose;
        } catch (const vb::Error& e) {
            Fail(apptext::DisplayText(e.Description()));
        }
    }
    if (firstProject) ide.SetActiveProject(firstProject);

    // The add-in finds projects by name, so two of one name cannot be told apart.
    std::map<std::string, std::string> byName;
    // Upper-cased names are the keys, so "Tools" and "TOOLS" clash. emplace keeps the first entry,
    // which lets the message name both files.
    for (int32_t p = 0; p < ide.ProjectCount(); ++p) {
        ide::ProjectImpl& project = ide.Project(static_cast<size_t>(p));
        const std::string file =
            project.FilePath().empty() ? "the module files" : project.FilePath().generic_string();
        auto [it, fresh] = byName.emplace(vb::UCase(project.Name()), file);
        if (!fresh)
            Fail("two projects are named " + apptext::DisplayText(project.Name()) + " (" + it->second +
                 " and " + file + "); open them one at a time");
    }
}

// The pointers refer to components the IDE owns, so they hold only while those components stay
// loaded. Components whose Code() is null are left out.
std::vector<ide::ComponentImpl*> CodeComponents(ide::Ide& ide) {
    std::vector<ide::ComponentImpl*> all;
    for (int32_t p = 0; p < ide.ProjectCount(); ++p) {
        ide::ComponentList& components = ide.Project(static_cast<size_t>(p)).Components();
        for (int32_t c = 0; c < components.Count(); ++c) {
            ide::ComponentImpl& component = components.At(static_cast<size_t>(c));
            if (component.Code()) all.push_back(&component);
        }
    }
    return all;
}

} // namespace apps
