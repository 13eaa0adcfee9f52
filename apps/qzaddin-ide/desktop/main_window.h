#pragma once
// The desktop IDE's main window: menus and the Standard toolbar from the
// command-bar model, the Project Explorer, one tab per open code window, and
// the add-in connected as the IDE connects it. Make it after the program's
// platform services: the add-in's windows wrap them.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "addin_host.h"
#include "ide/ide.h"

class QTabWidget;
class QToolBar;

namespace qzforms {
class ScreenForms;
}

namespace desktop {

class CodeWindow;
class CommandBarView;
class ProjectExplorer;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens projects, groups and module files as the command-line tool does;
    // returns "" or what failed (nothing of a failed open is kept).
    std::string Open(const std::vector<std::string>& paths);
    // Connects the add-ins the list marks for start-up, in the start-up mode.
    void ConnectStartupAddIns();

    // Brings every view in line with the model: code windows (text, cursor,
    // scroll), the windows that opened or closed, command bars, change marks.
    // Runs after every click that reaches the model.
    void SyncFromModel();

    // --- what the IDE's own controls do
    void OpenCodeWindow(vbide::CodeModule& module);
    // Writes the changed modules; false when one failed (a box names it) or
    // the user cancelled. A module another program changed on disk is asked
    // about first: overwrite it, reload it, or save it to another file.
    bool SaveProject();
    // Writes the active project's file to `projectFile` and its changed
    // modules beside it (the others stay where they are and are named from
    // there); the project is then that file. Refuses, naming them and writing
    // nothing, when module files of those names are there already.
    bool SaveProjectAs(const std::filesystem::path& projectFile);
    // Writes the module to `path` and makes that its file; its project's file
    // names it there. false when it failed (a box names it).
    bool SaveModuleAs(ide::ComponentImpl& component, const std::filesystem::path& path);
    // Where to save: a file dialog (caption, suggested path, filter); "" when cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> askSavePath;
    void ShowAddInManager();
    void Undo();
    void Redo();
    // Raises the control's Click through the model, then does the IDE's own part of it.
    void Click(vbide::CommandBarControl& control);

    ide::Ide& Ide() { return *m_ide; }
    AddInHost& AddIns() { return m_addIns; }
    ProjectExplorer& Explorer() { return *m_explorer; }
    CommandBarView& Bars() { return *m_bars; }
    QToolBar& StandardBar() { return *m_standard; }
    // The add-in's own windows on screen (its main window, statistics, options).
    qzforms::ScreenForms& AddInWindows() { return *m_addInWindows; }
    CodeWindow* ActiveCodeWindow();
    CodeWindow* CodeWindowOf(const vbide::CodeModule& module);
    // The context menu of a code window, as a right click shows it (the caller owns it).
    QMenu* CodeWindowMenu(CodeWindow& window);
    bool AnyChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RunOwnCommand(int32_t controlId);
    // What to do with a module that changed on disk; false when not saved.
    bool ResolveDiskChange(ide::ComponentImpl& component);
    // The project file names its components where they are now; false when it failed (a box says so).
    bool WriteProjectFile(ide::ProjectImpl& project, const std::filesystem::path& to,
                          const std::map<std::filesystem::path, std::filesystem::path>& moved);
    void RemoveLeftTemporaries();
    void SyncWindows();
    void UpdateCaption();
    void Activate(CodeWindow* window);

    std::unique_ptr<ide::Ide> m_ide;
    AddInHost m_addIns;
    ProjectExplorer* m_explorer;
    CommandBarView* m_bars;
    QToolBar* m_standard;
    QTabWidget* m_tabs;
    std::map<const vbide::CodeModule*, CodeWindow*> m_codeWindows;
    std::unique_ptr<qzforms::ScreenForms> m_addInWindows;
};

} // namespace desktop
