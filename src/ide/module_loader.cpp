#include <exception>

#include "errors/vb_error.h"
#include "ide/file_access.h"
#include "ide/loader.h"
#include "ide/module_file.h"
#include "platform/profile_file.h"
#include "platform/run_at_once.h"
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

PreparedModule PrepareModuleFile(const std::filesystem::path& path, int tabWidth) {
    PreparedModule prepared;
    prepared.path = path;
    try {
        const Kind* kind = KindOf(path);
        if (!kind)
            vb::Raise(321, path.string() + ": not a VB6 module file (expected .bas, .cls, .frm, .ctl, .pag, .dob or .dsr)");
        prepared.type = kind->type;
        prepared.companion = kind->companion;
        FileStamp stamp;
        prepared.parsed = ParseModuleFile(path, ReadFileBytes(path, &stamp));
        prepared.parsed.file.readOnly = stamp.ReadOnly();
        prepared.parsed.file.stamp = stamp;
        prepared.lines = ShownLines(std::move(prepared.parsed.lines), tabWidth);
    } catch (...) {
        prepared.failure = std::current_exception();
    }
    return prepared;
}

std::vector<PreparedModule> PrepareModuleFiles(const std::vector<std::filesystem::path>& paths, int tabWidth) {
    std::vector<PreparedModule> prepared(paths.size());
    platform::RunAtOnce(paths.size(), platform::ProcessorThreads(),
                        [&](size_t i) { prepared[i] = PrepareModuleFile(paths[i], tabWidth); });
    return prepared;
}

ComponentImpl& AddPreparedModule(ProjectImpl& project, PreparedModule&& prepared, FolderListings& listings) {
    if (prepared.failure) std::rethrow_exception(prepared.failure);
    ParsedModule& parsed = prepared.parsed;
    const std::filesystem::path& path = prepared.path;
    // Components are found by name, so a second module of one name could never be reached (nor saved apart).
    if (const ComponentImpl* other = project.Components().Find(parsed.name))
        vb::Raise(321, path.string() + ": the project already has a module named " + parsed.name +
                           (other->SourcePath().empty() ? std::string() : " (" + other->SourcePath().string() + ")"));
    int32_t type = prepared.type;
    if (type == vbide::ct::VBForm && vb::TextEqual(parsed.topClass, "VB.MDIForm")) type = vbide::ct::VBMDIForm;

    auto component = std::make_unique<ComponentImpl>(project, project.Context(), parsed.name, type);
    component->Code()->Load(std::move(prepared.lines));
    if (DesignerControls* controls = component->Controls()) {
        for (auto& control : parsed.controls) {
            ControlInfo& info = controls->Add(control.className, control.name, control.index);
            for (auto& [name, value] : control.properties) info.SetProperty(name, value);
        }
    }
    std::vector<std::string> names{path.string()};
    if (prepared.companion)
        if (auto companion = Companion(path, prepared.companion, listings); !companion.empty())
            names.push_back(companion.string());
    component->AttachFile(std::make_unique<ModuleFile>(std::move(parsed.file)), std::move(names));
    return project.Components().Add(std::move(component));
}

std::unique_ptr<ProjectImpl> LoadModuleFiles(IdeContext& context, const std::vector<std::filesystem::path>& paths) {
    auto project = std::make_unique<ProjectImpl>(context, "Project1", vbide::prj::StandardExe);
    FolderListings listings;
    for (PreparedModule& prepared : PrepareModuleFiles(paths, context.TabWidth()))
        AddPreparedModule(*project, std::move(prepared), listings);
    platform::RemoveStaleTemporaries(paths);
    return project;
}

} // namespace ide
