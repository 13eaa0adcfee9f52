#pragma once
// Our own VB6 IDE, in memory: projects, components and code modules that
// behave as the VB6 IDE's do, its windows, command bars and events, and the
// loading and saving of VB6 projects and module files.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ide/code_module.h"
#include "ide/code_pane.h"
#include "ide/command_bars.h"
#include "ide/component.h"
#include "ide/context.h"
#include "ide/events.h"
#include "ide/loader.h"
#include "ide/project.h"
#include "ide/windows.h"
#include "vbide/vbide.h"

namespace ide {

// One file that could not be saved, and why.
struct SaveFailure {
    std::filesystem::path path;
    vb::ErrorRecord error;
};

class Ide final : public vbide::VBE, private IdeContext {
public:
    Ide(); // with the IDE's own command bars and windows
    ~Ide() override;
    Ide(const Ide&) = delete;
    Ide& operator=(const Ide&) = delete;

    // --- vbide::VBE
    vbide::VBProjects& VBProjects() override { return m_projects; }
    vbide::VBProject* ActiveVBProject() override { return m_activeProject; }
    vbide::VBComponent* SelectedVBComponent() override { return m_selected; }
    vbide::CodePane* ActiveCodePane() override;
    vbide::Windows& Windows() override { return m_windows; }
    vbide::CommandBars& CommandBars() override { return m_bars; }
    vbide::Events& Events() override { return m_events; }

    // --- building projects in memory
    vbide::VBProject& AddProject(std::string name, int32_t type = vbide::prj::StandardExe);
    // A component whose code module shows `code` (lines split on CR LF, LF or
    // CR; tabs outside strings become spaces). It has no files.
    vbide::VBComponent& AddComponent(vbide::VBProject& project, std::string name, int32_t type,
                                     std::string_view code);
    // A designer control of a form-like component (control arrays: same name, an index >= 0).
    void AddControl(vbide::VBComponent& component, std::string className, std::string name,
                    int32_t index = -1);

    void SetActiveProject(vbide::VBProject* project);
    void SetSelectedComponent(vbide::VBComponent* component);
    // Opens the module's code window and makes its pane the active one; nullptr: no active pane.
    void SetActiveCodePane(vbide::CodeModule* module);
    // Raises Click on every source attached to the control.
    void ClickControl(vbide::CommandBarControl& control);
    // The IDE closes: temporary controls vanish.
    void Close();

    // --- options and windows
    int TabWidth() const override { return m_tabWidth; }
    void SetTabWidth(int width) { m_tabWidth = width < 1 ? 1 : width; }
    WindowList& WindowsList() { return m_windows; }
    // Opens a window of any kind (tool windows, browsers, watches ...).
    WindowImpl& AddWindow(int32_t type, std::string caption) {
        return m_windows.Add(type, std::move(caption));
    }
    // Opens (or finds) the designer window of a component.
    WindowImpl& OpenDesigner(vbide::VBComponent& component);
    CommandBarsImpl& Bars() { return m_bars; }

    // --- files
    // Loads a project file (.vbp) or a project group (.vbg); the first project
    // loaded becomes the active one when there is none. Nothing is kept of a
    // load that fails.
    void Load(const std::filesystem::path& path);
    // Threads that read a project's module files at once in the loads that follow; 1 by default.
    void ReadWith(int readers) { m_readers = readers; }
    // Loose module files form one Standard EXE project named "Project1".
    vbide::VBProject& LoadFiles(const std::vector<std::filesystem::path>& paths);
    // The modules (and a group's projects) that loaded project files name but
    // that are missing, in the order met.
    const std::vector<LeftOutFile>& LeftOutFiles() const { return m_leftOut; }
    // What the loads took otherwise than the files say, as VB6 takes it, in the order met.
    const std::vector<std::string>& LoadWarnings() const { return m_warnings; }
    // Saves every changed module; one entry per file that failed.
    std::vector<SaveFailure> SaveAll();

    // Typed access for tools around the IDE (the command-line tool, tests).
    int32_t ProjectCount() const { return m_projects.Count(); }
    ProjectImpl& Project(size_t index) { return m_projects.At(index); }
    static ComponentImpl& Impl(vbide::VBComponent& component) {
        return static_cast<ComponentImpl&>(component);
    }
    static CodeModuleImpl& Impl(vbide::CodeModule& module) { return static_cast<CodeModuleImpl&>(module); }

private:
    vbide::VBE& Root() override { return *this; }
    IdeContext& Context() { return *this; }
    vbide::Window& CodeWindowOf(CodePaneImpl& pane) override;
    void Adopt(std::vector<std::unique_ptr<ProjectImpl>> projects);

    int m_tabWidth = 4;
    std::vector<LeftOutFile> m_leftOut;
    std::vector<std::string> m_warnings;
    int m_readers = 1;
    ProjectList m_projects;
    WindowList m_windows;
    CommandBarsImpl m_bars;
    EventsImpl m_events;
    vbide::VBProject* m_activeProject = nullptr;
    vbide::VBComponent* m_selected = nullptr;
    CodePaneImpl* m_activePane = nullptr;
};

} // namespace ide
