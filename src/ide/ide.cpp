/*
 * Keeps the projects, windows, command bars and events of an in-memory IDE, and tracks which
 * project, component and code pane are current. Projects enter through AddProject, or through Load
 * and LoadFiles, which build them first and then hand them to Adopt. The current items are plain
 * pointers into objects owned elsewhere, so they must not outlive those objects. Windows are found
 * again by their type and the pane or component they show, which keeps a second request from
 * opening a duplicate.
 */
#include "ide/ide.h"

#include "ide/loader.h"
#include "ide/text_lines.h"

namespace ide {

Ide::Ide() {
    m_windows.Add(vbide::wt::MainWindow, "Project1 - Microsoft Visual Basic [design]");
    m_windows.Add(vbide::wt::ProjectWindow, "Project - Project1");
    m_windows.Add(vbide::wt::PropertyWindow, "Properties");
    m_windows.Add(vbide::wt::Toolbox, "General");
    m_windows.Add(vbide::wt::Preview, "Form Layout");
    m_windows.Add(vbide::wt::Immediate, "Immediate");
}

// Members go in reverse order of declaration, so the windows, which were given pointers to panes
// and components, are destroyed before the projects.
Ide::~Ide() = default;

// The check is made on asking, not on closing; once cleared, the pane stays inactive until
// SetActiveCodePane names one again.
vbide::CodePane* Ide::ActiveCodePane() {
    // A pane whose code window was closed is no longer active.
    if (m_activePane && !m_windows.Find(vbide::wt::CodeWindow, m_activePane)) m_activePane = nullptr;
    return m_activePane;
}

vbide::VBProject& Ide::AddProject(std::string name, int32_t type) {
    ProjectImpl& project = m_projects.Add(std::make_unique<ProjectImpl>(Context(), std::move(name), type));
    if (!m_activeProject) m_activeProject = &project;
    return project;
}

vbide::VBComponent& Ide::AddComponent(vbide::VBProject& project, std::string name, int32_t type,
                                      std::string_view code) {
    // The cast is unchecked: the project must be a ProjectImpl, as those made by this class are.
    auto& owner = static_cast<ProjectImpl&>(project);
    ComponentImpl& component =
        owner.Components().Add(std::make_unique<ComponentImpl>(owner, Context(), std::move(name), type));
    // A component without a code module ignores the code passed in.
    if (CodeModuleImpl* module = component.Code()) {
        std::vector<FileLine> lines;
        if (!code.empty())
            for (const RawLine& raw : SplitRaw(code))
                lines.push_back({raw.text, Eol::None, {}});
        module->Load(ShownLines(std::move(lines), module->TabWidth()));
    }
    return component;
}

void Ide::AddControl(vbide::VBComponent& component, std::string className, std::string name, int32_t index) {
    DesignerControls* controls = Impl(component).Controls();
    // Controls() is null for a component that cannot hold controls, and the caller gets an error
    // instead of a lost control.
    if (!controls) vb::Raise(vb::errnum::ObjectDoesNotSupport);
    controls->Add(std::move(className), std::move(name), index);
}

void Ide::SetActiveProject(vbide::VBProject* project) {
    m_activeProject = project;
}

void Ide::SetSelectedComponent(vbide::VBComponent* component) {
    m_selected = component;
}

void Ide::SetActiveCodePane(vbide::CodeModule* module) {
    if (!module) {
        m_activePane = nullptr;
        return;
    }
    CodePaneImpl& pane = Impl(*module).Pane();
    // The window has to be open before the pane is stored, or the next ActiveCodePane call would
    // find none and clear it.
    CodeWindowOf(pane);
    m_activePane = &pane;
}

vbide::Window& Ide::CodeWindowOf(CodePaneImpl& pane) {
    if (WindowImpl* open = m_windows.Find(vbide::wt::CodeWindow, &pane)) return *open;
    vbide::VBComponent& component = pane.Module().Parent();
    // The caption is built from the names at opening, such as "Project1 - Module1 (Code)"; a
    // window already open is returned above without rebuilding it.
    const std::string caption = component.Collection().Name() + " - " + component.Name() + " (Code)";
    return m_windows.Add(vbide::wt::CodeWindow, caption, &pane);
}

WindowImpl& Ide::OpenDesigner(vbide::VBComponent& component) {
    if (WindowImpl* open = m_windows.Find(vbide::wt::Designer, &component)) return *open;
    const std::string caption = component.Collection().Name() + " - " + component.Name() + " (Form)";
    return m_windows.Add(vbide::wt::Designer, caption, &component);
}

void Ide::ClickControl(vbide::CommandBarControl& control) {
    m_events.Click(control);
}

// Changed modules are not written here; that takes a call to SaveAll.
void Ide::Close() {
    m_bars.DropTemporary();
}

void Ide::Adopt(std::vector<std::unique_ptr<ProjectImpl>> projects) {
    for (auto& project : projects) {
        ProjectImpl& added = m_projects.Add(std::move(project));
        if (!m_activeProject) m_activeProject = &added;
    }
}

void Ide::Load(const std::filesystem::path& path) {
    // A throw here leaves the IDE as it was, since no member has been changed yet.
    LoadedProjects loaded = LoadProjectFile(Context(), path, m_readers);
    // The pointer is taken now because Adopt receives the whole vector, after which
    // loaded.projects can no longer be indexed.
    ProjectImpl* startup = loaded.projects.empty() ? nullptr : loaded.projects[loaded.startup].get();
    // This must be read before Adopt, which makes the first project active when there is none. In
    // a group of three with startup 1, Adopt picks project 0 and the last line of this method then
    // switches to project 1.
    const bool hadActive = m_activeProject != nullptr;
    Adopt(std::move(loaded.projects));
    m_leftOut.insert(m_leftOut.end(), loaded.leftOut.begin(), loaded.leftOut.end());
    m_warnings.insert(m_warnings.end(), loaded.warnings.begin(), loaded.warnings.end());
    if (!hadActive && startup) m_activeProject = startup;
}

vbide::VBProject& Ide::LoadFiles(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::unique_ptr<ProjectImpl>> projects;
    std::vector<std::string> warnings;
    projects.push_back(LoadModuleFiles(Context(), paths, warnings));
    m_warnings.insert(m_warnings.end(), warnings.begin(), warnings.end());
    // The reference is taken while the vector still holds the project; Adopt moves the ownership
    // on, not the object.
    ProjectImpl& project = *projects.back();
    Adopt(std::move(projects));
    return project;
}

std::vector<SaveFailure> Ide::SaveAll() {
    std::vector<SaveFailure> failures;
    for (int32_t p = 0; p < m_projects.Count(); ++p) {
        ComponentList& components = m_projects.At(static_cast<size_t>(p)).Components();
        for (int32_t c = 0; c < components.Count(); ++c) {
            ComponentImpl& component = components.At(static_cast<size_t>(c));
            // Catching per component lets the remaining ones be saved after a failure. Only
            // vb::Error is collected; another exception ends the loop and loses the list.
            try {
                component.Save();
            } catch (const vb::Error& e) {
                failures.push_back({component.SourcePath(), e.Record()});
            }
        }
    }
    return failures;
}

} // namespace ide
