/*
 * Turns a project file, or a group of them, into ProjectImpl objects. LoadProjectFile picks the
 * form by extension and calls LoadVbp for each project; that first collects the file's entries,
 * then reads the modules through ReadAhead and adds components in the order of the entries.
 * Modules and projects left out, and warnings, gather in the one LoadedProjects passed along,
 * while format errors go through Bad as exceptions that abandon the whole load.
 */
#include "errors/vb_error.h"
#include "ide/file_access.h"
#include "ide/loader.h"
#include "ide/module_file.h"
#include "ide/read_ahead.h"
#include "ide/text_lines.h"
#include "util/vbstring.h"

namespace ide {

namespace fs = std::filesystem;

namespace {

constexpr int32_t InvalidFileFormat = 321;

// Never returns, so callers need no path after it. `line` is 1-based, and the message starts like
// "p.vbp:7: ".
[[noreturn]] void Bad(const fs::path& path, size_t line, const std::string& what) {
    vb::Raise(InvalidFileFormat, path.string() + ":" + std::to_string(line) + ": " + what);
}

// The project file's text, refused when it cannot be one.
std::string ReadProjectText(const fs::path& path, const char* what) {
    std::string bytes = ReadFileBytes(path);
    // The line reported is the number of lines in the text up to the NUL. The NUL itself is
    // included so that one standing first on its line still counts that line.
    if (const size_t nul = bytes.find('\0'); nul != std::string::npos)
        Bad(path, SplitRaw(std::string_view(bytes).substr(0, nul + 1)).size(),
            std::string("not a VB6 ") + what + " (binary data)");
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
        Bad(path, 1, std::string("the file is empty; not a VB6 ") + what);
    return bytes;
}

std::string Unquote(std::string_view value) {
    value = vb::TrimView(value);
    // The size test keeps a lone quote from being taken as both ends of a pair. Blanks inside the
    // quotes are kept.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Any value not listed, a misspelt one included, gives a Standard EXE rather than an error.
int32_t ProjectType(std::string_view value) {
    if (vb::TextEqual(value, "OleExe")) return vbide::prj::ActiveXExe;
    if (vb::TextEqual(value, "OleDll")) return vbide::prj::ActiveXDll;
    if (vb::TextEqual(value, "Control")) return vbide::prj::ActiveXControl;
    return vbide::prj::StandardExe;
}

// The components of a project file, by key.
struct Entry {
    int32_t type; // 0: a module file whose kind its extension tells
    fs::path path;
    size_t line;
    std::string name;    // the module's name as the project gives it ("" for forms and designers)
    std::string written; // the path as the line writes it
};

// Nothing is handed out before the end: when anything throws, the project built so far is
// destroyed with its unique_ptr.
std::unique_ptr<ProjectImpl> LoadVbp(IdeContext& context, const fs::path& path, LoadedProjects& loaded,
                                     int readers) {
    std::vector<LeftOutFile>& leftOut = loaded.leftOut;
    const std::string bytes = ReadProjectText(path, "project file");
    const fs::path base = path.parent_path();
    std::string name = "Project1";
    int32_t type = vbide::prj::StandardExe;
    std::vector<Entry> entries;
    bool inSection = false;
    size_t number = 0;
    for (const RawLine& raw : SplitRaw(bytes)) {
        // Counted before blank lines are skipped, so that the number stays the line's place in the
        // file for messages.
        ++number;
        const std::string_view text = vb::TrimView(raw.text);
        if (text.empty()) continue;
        // From the first section header on, no line gives an entry any more, but each non-blank
        // one must still be a header or have the Key=Value form.
        if (text.front() == '[') {
            inSection = true;
            continue;
        }
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos || equals == 0)
            Bad(path, number, "not a Key=Value line: " + Shown(text));
        if (inSection) continue;
        const std::string_view key = text.substr(0, equals);
        const std::string_view value = text.substr(equals + 1);
        // Paths are resolved against the project file's folder. A module file that is not found is
        // listed in leftOut; a resource file or related document is dropped without a record.
        auto entry = [&](int32_t kind, std::string_view written, std::string_view moduleName = {}) {
            const std::string relative = Unquote(written);
            std::optional<fs::path> resolved = FindProjectPath(base, relative);
            if (resolved)
                entries.push_back({kind, std::move(*resolved), number, vb::Trim(moduleName), relative});
            else if (kind == 0)
                leftOut.push_back({path, number, "module file", relative, {}});
            // A resource file or related document holds no code: without it the project loads all the same.
        };
        if (vb::TextEqual(key, "Name"))
            name = Unquote(value);
        else if (vb::TextEqual(key, "Type"))
            type = ProjectType(vb::TrimView(value));
        else if (vb::TextEqual(key, "Module") || vb::TextEqual(key, "Class")) {
            // The first semicolon divides name from path: "Module=Module1; Module1.bas" gives the
            // name Module1 and, once trimmed, the path Module1.bas.
            const size_t semicolon = value.find(';');
            if (semicolon == std::string_view::npos) Bad(path, number, "expected Name; path");
            entry(0, value.substr(semicolon + 1), value.substr(0, semicolon));
        } else if (vb::TextEqual(key, "Form") || vb::TextEqual(key, "UserControl") ||
                   vb::TextEqual(key, "PropertyPage") || vb::TextEqual(key, "UserDocument") ||
                   vb::TextEqual(key, "Designer")) {
            entry(0, value);
        } else if (vb::TextEqual(key, "RelatedDoc")) {
            entry(vbide::ct::RelatedDocument, value);
        } else if (vb::TextEqual(key, "ResFile32")) {
            entry(vbide::ct::ResFile, value);
        }
    }
    // Created only after all lines are read, since Name and Type may stand anywhere among them;
    // when one is repeated, the last counts.
    auto project = std::make_unique<ProjectImpl>(context, name, type);
    project->SetFilePath(path);
    FolderListings listings;
    std::vector<ReadAhead::Wanted> files;
    // Holds just the entries of type 0, in their order. The loop below relies on this when it
    // takes results by index.
    for (const Entry& e : entries)
        if (e.type == 0) files.push_back({e.path, {e.name, path.string() + ":" + std::to_string(e.line)}});
    ReadAhead ahead(std::move(files), context.TabWidth(), readers);
    // Counts module files only, not entries: for a module, a resource file and a module, the calls
    // are Take(0) and Take(1). It must advance once for each entry of type 0, also when the module
    // is then left out.
    size_t read = 0;
    for (const Entry& e : entries) {
        if (e.type == 0) {
            ParsedModule parsed;
            try {
                // A failed read ends the load here. It is raised again as InvalidFileFormat
                // whatever its number was, with the project line put before its description.
                parsed = ahead.Take(read++, loaded.warnings);
            } catch (const vb::Error& error) {
                // Say which project line named the file.
                Bad(path, e.line, error.Description());
            }
            // VB6 tells of a second module of a name and leaves it out; so do we.
            if (const ComponentImpl* other = project->Components().Find(parsed.name)) {
                // With an error code, equivalent returns false instead of throwing when the files
                // cannot be compared. It catches one file written in two ways, which comparing the
                // paths alone would miss.
                std::error_code ec;
                const bool same =
                    other->SourcePath() == e.path || fs::equivalent(other->SourcePath(), e.path, ec);
                leftOut.push_back({path, e.line, "module file", e.written,
                                   same ? "the project names this file already"
                                        : "its module is named " + parsed.name + ", as " +
                                              other->SourcePath().string() + "'s is"});
                continue;
            }
            // Added before the next entry is looked at, so of two modules with one name the first
            // in the project file stays. The lookup above also meets AddModuleFile's condition
            // that the name is not yet in the project.
            AddModuleFile(*project, std::move(parsed), listings);
            continue;
        }
        // A resource file or related document is not read here: it becomes a component named after
        // its file without the extension, so icons.res is called icons.
        auto component = std::make_unique<ComponentImpl>(*project, context, e.path.stem().string(), e.type);
        component->AttachFile(nullptr, {e.path.string()});
        project->Components().Add(std::move(component));
    }
    return project;
}

} // namespace

std::string LeftOutFile::Message() const {
    const std::string at = projectFile.string() + ":" + std::to_string(line) + ": " + what;
    return why.empty() ? at + " not found: " + written : at + " " + written + ": " + why;
}

LoadedProjects LoadProjectFile(IdeContext& context, const fs::path& path, int readers) {
    LoadedProjects loaded;
    // Anything but .vbg, in either letter case, is read as a single project, and `startup` stays
    // 0.
    if (!vb::TextEqual(path.extension().string(), ".vbg")) {
        loaded.projects.push_back(LoadVbp(context, path, loaded, readers));
        return loaded;
    }
    const std::string bytes = ReadProjectText(path, "project group");
    size_t number = 0;
    for (const RawLine& raw : SplitRaw(bytes)) {
        ++number;
        const std::string_view text = vb::TrimView(raw.text);
        if (text.empty()) continue;
        // The header line is dealt with before the search for an equals sign, which it would fail.
        if (number == 1) {
            if (!vb::StartsWith(text, "VBGROUP", vb::Compare::Text)) Bad(path, 1, "not a VB6 project group");
            continue;
        }
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) Bad(path, number, "not a Key=Value line: " + Shown(text));
        const std::string_view key = text.substr(0, equals);
        const bool startup = vb::TextEqual(key, "StartupProject");
        // Other keys are ignored, though their lines must still hold an equals sign.
        if (!startup && !vb::TextEqual(key, "Project")) continue;
        const std::string written = Unquote(text.substr(equals + 1));
        const std::optional<fs::path> project = FindProjectPath(path.parent_path(), written);
        if (!project) {
            // A missing start-up project leaves `startup` as it was. When every project is
            // missing, `projects` is empty and `startup` is 0, so a caller must check before
            // indexing.
            loaded.leftOut.push_back({path, number, "project file", written, {}});
            continue;
        }
        // LoadVbp would read a nested group as if it were a project file, so it is refused by its
        // extension first.
        if (vb::TextEqual(project->extension().string(), ".vbg"))
            Bad(path, number,
                "a project group holds projects (.vbp), and cannot hold a group: " +
                    Shown(text.substr(equals + 1)));
        // Taken before the push, the size is the index this project will get. Projects left out do
        // not count: if the second of three is missing and the third is the start-up project, the
        // index is 1.
        if (startup) loaded.startup = loaded.projects.size();
        loaded.projects.push_back(LoadVbp(context, *project, loaded, readers));
    }
    return loaded;
}

} // namespace ide
