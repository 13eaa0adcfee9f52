/*
 * Turns module files on disk into components of a project. ReadModuleFile reads and parses one
 * file and settles its name, with a warning when it had to borrow one; AddModuleFile uses up that
 * result to build the component, its code, its controls and its file record. LoadModuleFiles runs
 * the two for each path and checks between them that the name is still free; an error on one path
 * means that no project is returned.
 */
#include "errors/vb_error.h"
#include "ide/file_access.h"
#include "ide/loader.h"
#include "ide/module_file.h"
#include "util/vbstring.h"

namespace ide {

namespace {

struct Kind {
    const char* extension;
    int32_t type;
    const char* companion; // the binary companion's extension
};
constexpr Kind Kinds[] = {
    {".bas", vbide::ct::StdModule, nullptr},      {".cls", vbide::ct::ClassModule, nullptr},
    {".frm", vbide::ct::VBForm, ".frx"},          {".ctl", vbide::ct::UserControl, ".ctx"},
    {".pag", vbide::ct::PropPage, ".pgx"},        {".dob", vbide::ct::DocObject, ".dox"},
    {".dsr", vbide::ct::ActiveXDesigner, ".dca"},
};

const Kind* KindOf(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    for (const Kind& kind : Kinds)
        if (vb::TextEqual(extension, kind.extension)) return &kind;
    return nullptr;
}

} // namespace

ParsedModule ReadModuleFile(const std::filesystem::path& path, const FallbackName& fallback,
                            std::vector<std::string>& warnings) {
    if (!KindOf(path))
        vb::Raise(321, path.string() +
                           ": not a VB6 module file (expected .bas, .cls, .frm, .ctl, .pag, .dob or .dsr)");
    FileStamp stamp;
    ParsedModule parsed = ParseModuleFile(path, ReadFileBytes(path, &stamp));
    parsed.file.readOnly = stamp.ReadOnly();
    parsed.file.stamp = stamp;
    // The caller's fallback comes first, then the designer block's object name, then the file name
    // without its extension, so "modUtil.bas" becomes modUtil.
    if (parsed.name.empty()) {
        std::string how;
        if (!fallback.name.empty()) {
            parsed.name = fallback.name;
            how = "the name " + fallback.givenBy + " gives it";
        } else if (!parsed.topName.empty()) {
            parsed.name = parsed.topName;
            how = "the name of its designer block";
        } else {
            parsed.name = path.stem().string();
            how = "the file's name";
        }
        warnings.push_back(path.string() + ":" + std::to_string(parsed.nameLine) +
                           ": no Attribute VB_Name line; loaded as " + parsed.name + ", " + how);
    }
    return parsed;
}

ComponentImpl& AddModuleFile(ProjectImpl& project, ParsedModule&& parsed, FolderListings& listings) {
    const std::filesystem::path& path = parsed.file.path;
    // The path has to be one that ReadModuleFile accepted: the result is used without a test for
    // null.
    const Kind* kind = KindOf(path);
    int32_t type = kind->type;
    // Both sorts of form share .frm, so only the top object's class tells an MDI form from a plain
    // one.
    if (type == vbide::ct::VBForm && vb::TextEqual(parsed.topClass, "VB.MDIForm"))
        type = vbide::ct::VBMDIForm;

    auto component = std::make_unique<ComponentImpl>(project, project.Context(), parsed.name, type);
    // Lines prepared ahead are taken as they are; otherwise they are made here with the new
    // module's tab width, which is why the component has to exist first.
    component->Code()->Load(parsed.shown
                                ? std::move(*parsed.shown)
                                : ShownLines(std::move(parsed.lines), component->Code()->TabWidth()));
    if (DesignerControls* controls = component->Controls()) {
        for (auto& control : parsed.controls) {
            ControlInfo& info =
                controls->Add(std::move(control.className), std::move(control.name), control.index);
            for (auto& [name, value] : control.properties)
                info.SetProperty(std::move(name), std::move(value));
        }
    }
    // `path` refers into `parsed.file`, which is moved away below, so the names are copied out
    // first.
    std::vector<std::string> names{path.string()};
    if (kind->companion)
        if (auto companion = Companion(path, kind->companion, listings); !companion.empty())
            names.push_back(companion.string());
    component->AttachFile(std::make_unique<ModuleFile>(std::move(parsed.file)), std::move(names));
    return project.Components().Add(std::move(component));
}

std::unique_ptr<ProjectImpl> LoadModuleFiles(IdeContext& context,
                                             const std::vector<std::filesystem::path>& paths,
                                             std::vector<std::string>& warnings) {
    auto project = std::make_unique<ProjectImpl>(context, "Project1", vbide::prj::StandardExe);
    FolderListings listings;
    for (const auto& path : paths) {
        // No fallback is passed, so a file without a VB_Name line is named after its designer
        // block or itself.
        ParsedModule parsed = ReadModuleFile(path, {}, warnings);
        // Components are found by name, so a second module of one name could never be reached (nor saved
        // apart).
        if (const ComponentImpl* other = project->Components().Find(parsed.name))
            vb::Raise(321, path.string() + ": the project already has a module named " + parsed.name + " (" +
                               other->SourcePath().string() + ")");
        AddModuleFile(*project, std::move(parsed), listings);
    }
    return project;
}

} // namespace ide
