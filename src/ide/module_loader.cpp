/*
 * Turns module files into components of a project. LoadModuleFile picks the component type from
 * the extension, parses the bytes, refuses a name already in use, then fills a new component with
 * code, controls and file details before handing it to the project. LoadModuleFiles does this for
 * a list of paths, in order, in a new project, with one set of folder listings for the whole run.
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

// The extension is compared without regard to case. The pointer is into the constant table, so it
// stays good; null means the extension is not a known one.
const Kind* KindOf(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    for (const Kind& kind : Kinds)
        if (vb::TextEqual(extension, kind.extension)) return &kind;
    return nullptr;
}

} // namespace

// For a single file; a caller with many should pass one FolderListings to all the calls, as
// LoadModuleFiles does.
ComponentImpl& LoadModuleFile(ProjectImpl& project, const std::filesystem::path& path) {
    FolderListings listings;
    return LoadModuleFile(project, path, listings);
}

ComponentImpl& LoadModuleFile(ProjectImpl& project, const std::filesystem::path& path,
                              FolderListings& listings) {
    const Kind* kind = KindOf(path);
    if (!kind)
        vb::Raise(321, path.string() +
                           ": not a VB6 module file (expected .bas, .cls, .frm, .ctl, .pag, .dob or .dsr)");
    // The stamp is taken along with the bytes, so it describes the file as it was when they were
    // read.
    FileStamp stamp;
    ParsedModule parsed = ParseModuleFile(path, ReadFileBytes(path, &stamp));
    // Components are found by name, so a second module of one name could never be reached (nor saved apart).
    if (const ComponentImpl* other = project.Components().Find(parsed.name))
        vb::Raise(321, path.string() + ": the project already has a module named " + parsed.name +
                           (other->SourcePath().empty() ? std::string()
                                                        : " (" + other->SourcePath().string() + ")"));
    parsed.file.readOnly = stamp.ReadOnly();
    parsed.file.stamp = stamp;
    int32_t type = kind->type;
    // Both sorts of form have the .frm extension; only the designer block's top class tells them
    // apart.
    if (type == vbide::ct::VBForm && vb::TextEqual(parsed.topClass, "VB.MDIForm"))
        type = vbide::ct::VBMDIForm;

    auto component = std::make_unique<ComponentImpl>(project, project.Context(), parsed.name, type);
    // The lines are views into parsed.bytes, so `parsed` has to stay alive through this call.
    component->Code()->Load(ShownLines(std::move(parsed.lines), component->Code()->TabWidth()));
    if (DesignerControls* controls = component->Controls()) {
        for (auto& control : parsed.controls) {
            ControlInfo& info = controls->Add(control.className, control.name, control.index);
            for (auto& [name, value] : control.properties)
                info.SetProperty(name, value);
        }
    }
    // The module's own path comes first, and the companion follows only when one is found.
    std::vector<std::string> names{path.string()};
    if (kind->companion)
        if (auto companion = Companion(path, kind->companion, listings); !companion.empty())
            names.push_back(companion.string());
    component->AttachFile(std::make_unique<ModuleFile>(std::move(parsed.file)), std::move(names));
    // The component joins the project last, so a failure in an earlier step leaves the project
    // without a half-filled module.
    return project.Components().Add(std::move(component));
}

// The first file that fails ends the run with its error, and the project built so far is
// destroyed.
std::unique_ptr<ProjectImpl> LoadModuleFiles(IdeContext& context,
                                             const std::vector<std::filesystem::path>& paths) {
    auto project = std::make_unique<ProjectImpl>(context, "Project1", vbide::prj::StandardExe);
    FolderListings listings;
    for (const auto& path : paths)
        LoadModuleFile(*project, path, listings);
    return project;
}

} // namespace ide
