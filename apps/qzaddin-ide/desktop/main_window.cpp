/*
 * Keeps the tabs of code windows, the menus, the project tree and the caption in step with the
 * IDE's object model. The model decides what is open: a command or a closed tab changes the model
 * first, and SyncFromModel then makes the views follow. A click on a control runs its handlers in
 * the model, then the window's own work for that id, then a sync. Saving settles files that
 * changed on disk before it writes the rest, and the project file is rewritten when a module or
 * the project moves. Closing goes through the same save and can be refused.
 */
#include "main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include "addin_manager.h"
#include "code_editor.h"
#include "code_window.h"
#include "command_bar_view.h"
#include "errors/vb_error.h"
#include "ide/file_access.h"
#include "platform/atomic_writes.h"
#include "platform/services.h"
#include "platform/stale_temporaries.h"
#include "project_explorer.h"
#include "project_file.h"
#include "project_opener.h"
#include "qt_message_box.h"
#include "qt_text.h"
#include "screen_forms.h"
#include "text_encoding.h"

namespace desktop {
namespace {

using qtservices::FromCp1252;

constexpr const char* kTitle = "qzaddin IDE";

// Ids of the IDE's own controls whose work this window does.
namespace own {
inline constexpr int32_t OpenProject = 23;
inline constexpr int32_t SaveProject = 3;
inline constexpr int32_t SaveProjectAs = 2580;
inline constexpr int32_t Exit = 752;
inline constexpr int32_t Undo = 128;
inline constexpr int32_t Redo = 129;
inline constexpr int32_t Cut = 21;
inline constexpr int32_t Copy = 19;
inline constexpr int32_t Paste = 22;
inline constexpr int32_t AddInManager = 2597;
inline constexpr int32_t ViewCode = 2558;
inline constexpr int32_t ProjectExplorer = 548;
inline constexpr int32_t ProjectExplorerMenu = 2557;
} // namespace own

void Tell(QWidget* parent, const std::string& text) {
    qtservices::ShowVbMessageBox(parent, text, platform::mb::Exclamation, kTitle);
}

// Runs a box of the IDE's own; tests answer it through the message-box service's hook.
int Ask(QMessageBox& box) {
    if (qtservices::QtMessageBox::BeforeShow()) qtservices::QtMessageBox::BeforeShow()(box);
    return box.exec();
}

// A question with Yes and No, No the default: for what cannot be undone.
bool Confirm(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kTitle), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return Ask(box) == QMessageBox::Yes;
}

QString Shown(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

constexpr const char* kModuleFilter = "Modules (*.bas *.cls *.frm *.ctl *.pag *.dob *.dsr)";

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      askSavePath([this](const QString& caption, const QString& suggested, const QString& filter) {
          // The dialog sits behind askSavePath, so another source of paths can take its place; an
          // empty string has to mean that the user cancelled.
          return QFileDialog::getSaveFileName(this, caption, suggested, filter);
      }),
      m_ide(std::make_unique<ide::Ide>()), m_addIns(*m_ide), m_explorer(new ProjectExplorer(*m_ide, this)),
      m_standard(new QToolBar(QStringLiteral("Standard"), this)), m_tabs(new QTabWidget(this)) {
    setObjectName(QStringLiteral("mainWindow"));
    m_bars = new CommandBarView(
        m_ide->CommandBars(), [this](vbide::CommandBarControl& c) { Click(c); }, this);
    m_standard->setObjectName(QStringLiteral("standardBar"));
    m_standard->setIconSize(QSize(16, 16));
    addToolBar(m_standard);

    m_tabs->setObjectName(QStringLiteral("codeWindows"));
    m_tabs->setTabsClosable(true);
    m_tabs->setDocumentMode(true);
    setCentralWidget(m_tabs);
    auto* dock = new QDockWidget(QStringLiteral("Project"), this);
    dock->setObjectName(QStringLiteral("projectDock"));
    dock->setWidget(m_explorer);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    statusBar();

    connect(m_explorer, &ProjectExplorer::openAsked, this,
            [this](ide::ComponentImpl* component) { OpenCodeWindow(*component->Code()); });
    connect(m_explorer, &ProjectExplorer::contextMenuAsked, this,
            [this](const std::string& bar, const QPoint& at) {
                std::unique_ptr<QMenu> menu(m_bars->PopupOf(bar, this));
                menu->exec(at);
            });
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { Activate(qobject_cast<CodeWindow*>(m_tabs->widget(index))); });
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (auto* window = qobject_cast<CodeWindow*>(m_tabs->widget(index))) {
            // The tab is not removed here: the window is closed in the model, and SyncWindows
            // takes away the tab of a window the model no longer lists.
            window->Module().CodePane().Window().Close();
            SyncFromModel();
        }
    });
    resize(1100, 720);
    // The add-in's windows open over this one, and what the add-in does from
    // them shows in the code windows at once.
    m_addInWindows = std::make_unique<qzforms::ScreenForms>(this);
    m_addInWindows->onUserAction = [this] { SyncFromModel(); };
    SyncFromModel();
}

MainWindow::~MainWindow() {
    // The add-in goes before the views and the IDE it works on.
    m_addIns.Unload();
    m_addInWindows.reset();
}

// Returns an empty string on success, else the message for the caller to show. The tree and the
// windows are brought up to date in both cases, since some of the paths may have been read before
// the failure.
std::string MainWindow::Open(const std::vector<std::string>& paths) {
    std::string failure;
    try {
        apps::OpenPaths(*m_ide, paths);
    } catch (const apps::OpenError& e) {
        failure = e.what();
    }
    if (failure.empty()) RemoveLeftTemporaries();
    m_explorer->Rebuild();
    SyncFromModel();
    return failure;
}

// A writer killed while it saved leaves its temporary beside the module; once
// the module is read, the temporary is of no use.
void MainWindow::RemoveLeftTemporaries() {
    std::vector<std::filesystem::path> files;
    for (ide::ComponentImpl* component : apps::CodeComponents(*m_ide))
        if (component->File()) files.push_back(component->SourcePath());
    const size_t removed = platform::RemoveStaleTemporaries(files).size();
    if (removed > 0)
        statusBar()->showMessage(
            QStringLiteral("Removed %1 temporary file%2 that an earlier run left when it was killed")
                .arg(removed)
                .arg(removed == 1 ? "" : "s"),
            8000);
}

void MainWindow::ConnectStartupAddIns() {
    try {
        for (const AddInEntry& entry : AddInList::Read()) {
            // An entry not meant for startup, or one that AddInHost does not know, is passed over
            // without a message. A failed load is told and the loop goes on; an exception ends the
            // loop and is told once.
            if (!entry.LoadOnStartup() || !AddInHost::Knows(entry.progId)) continue;
            if (std::string failure = m_addIns.Load(connect_mode::Startup); !failure.empty())
                Tell(this, failure);
        }
    } catch (const std::exception& e) {
        Tell(this, e.what());
    }
    SyncFromModel();
}

CodeWindow* MainWindow::ActiveCodeWindow() {
    return qobject_cast<CodeWindow*>(m_tabs->currentWidget());
}

CodeWindow* MainWindow::CodeWindowOf(const vbide::CodeModule& module) {
    auto it = m_codeWindows.find(&module);
    return it == m_codeWindows.end() ? nullptr : it->second;
}

void MainWindow::Activate(CodeWindow* window) {
    // When the last tab goes, the tab widget reports index -1 and the cast gives null; the model's
    // active pane is then left as it is.
    if (!window) return;
    // Pane, component and project are set together, so that the model's idea of what is active
    // agrees with the tab in front.
    m_ide->SetActiveCodePane(&window->Module());
    m_ide->SetSelectedComponent(&window->Module().Parent());
    m_ide->SetActiveProject(&window->Module().Parent().Collection());
    UpdateCaption();
}

// Makes no window itself: SyncFromModel builds the tab if the model lists a code window for this
// module once its pane is active, and nothing more happens if it does not.
void MainWindow::OpenCodeWindow(vbide::CodeModule& module) {
    m_ide->SetActiveCodePane(&module);
    SyncFromModel();
    if (CodeWindow* window = CodeWindowOf(module)) {
        m_tabs->setCurrentWidget(window);
        // Called here as well, because currentChanged is not sent when the tab was in front
        // already.
        Activate(window);
        window->Editor().setFocus();
    }
}

// Matches the tabs to the model's window list in two passes: the first renames or creates, noting
// each module that has a window, and the second removes the tabs of modules not noted.
void MainWindow::SyncWindows() {
    std::map<const vbide::CodeModule*, int> open;
    ide::WindowList& windows = m_ide->WindowsList();
    for (int32_t i = 1; i <= windows.Count(); ++i) {
        auto& window = static_cast<ide::WindowImpl&>(windows.Item(i));
        if (window.Type() != vbide::wt::CodeWindow || !window.Owner()) continue;
        // Owner gives an untyped pointer; for a window of the code type it must be a CodePaneImpl,
        // as nothing checks the cast.
        auto* pane = static_cast<ide::CodePaneImpl*>(const_cast<void*>(window.Owner()));
        vbide::CodeModule& module = pane->Module();
        open[&module] = i;
        if (CodeWindow* shown = CodeWindowOf(module)) {
            m_tabs->setTabText(m_tabs->indexOf(shown), FromCp1252(window.Caption()));
            continue;
        }
        auto* view = new CodeWindow(module, m_ide->TabWidth(), m_tabs);
        m_codeWindows[&module] = view;
        connect(view, &CodeWindow::activated, this, &MainWindow::Activate);
        connect(view, &CodeWindow::edited, this, [this] {
            m_explorer->RefreshMarks();
            UpdateCaption();
        });
        connect(view, &CodeWindow::contextMenuAsked, this, [this](CodeWindow* w, const QPoint& at) {
            std::unique_ptr<QMenu> menu(CodeWindowMenu(*w));
            menu->exec(at);
        });
        m_tabs->addTab(view, FromCp1252(window.Caption()));
    }
    for (auto it = m_codeWindows.begin(); it != m_codeWindows.end();) {
        if (open.count(it->first)) {
            ++it;
            continue;
        }
        // removeTab leaves the widget alive. It is deleted later because this can run inside one
        // of its own signals, such as a command chosen from its context menu; erase gives the
        // iterator to go on with.
        m_tabs->removeTab(m_tabs->indexOf(it->second));
        it->second->deleteLater();
        it = m_codeWindows.erase(it);
    }
}

// The windows come first: one that the model closed is gone before the loop asks its module for
// text, and one just opened takes part in the loop. Bars, marks and caption follow, as they show
// the state that results.
void MainWindow::SyncFromModel() {
    SyncWindows();
    for (auto& [module, window] : m_codeWindows)
        window->SyncFromModel();
    m_bars->Sync(*menuBar(), *m_standard);
    m_explorer->RefreshMarks();
    UpdateCaption();
}

QMenu* MainWindow::CodeWindowMenu(CodeWindow& window) {
    // The clicked window is made active before its menu is built, so the commands chosen there act
    // on it.
    Activate(&window);
    return m_bars->PopupOf("Code Window", &window);
}

bool MainWindow::AnyChanged() {
    for (ide::ComponentImpl* component : apps::CodeComponents(*m_ide))
        if (component->Changed()) return true;
    return false;
}

// A changed project named Project1 shows as "Project1 - qzaddin IDE [design] *". With no active
// project the name and the dash are left out.
void MainWindow::UpdateCaption() {
    QString caption;
    if (vbide::VBProject* project = m_ide->ActiveVBProject())
        caption = FromCp1252(project->Name()) + QStringLiteral(" - ");
    caption += QString::fromLatin1(kTitle) + QStringLiteral(" [design]");
    if (AnyChanged()) caption += QStringLiteral(" *");
    if (windowTitle() != caption) setWindowTitle(caption);
}

void MainWindow::Click(vbide::CommandBarControl& control) {
    // Read before the handlers run, as they may remove the control; nothing after them touches it.
    const int32_t id = control.Id();
    try {
        m_ide->ClickControl(control);
    } catch (const vb::Error& e) {
        // The add-in's handlers report their own failures; this is one outside them.
        Tell(this, apptext::DisplayText(e.Description()) + " (" + apptext::DisplayText(e.Source()) + ")");
    }
    // Id 1 has no work of the window's own. Other ids go on to RunOwnCommand even when the
    // handlers failed.
    if (id != 1) RunOwnCommand(id);
    SyncFromModel();
}

// Does the window's part of a command, after the model's handlers. Ids not listed do nothing, and
// cut, copy and paste do nothing when no code window is open.
void MainWindow::RunOwnCommand(int32_t controlId) {
    CodeWindow* code = ActiveCodeWindow();
    switch (controlId) {
    case own::OpenProject: {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Open Project"), {},
            QStringLiteral("Projects (*.vbp *.vbg);;Modules (*.bas *.cls *.frm *.ctl *.pag *.dob)"));
        if (!path.isEmpty())
            if (std::string failure = Open({path.toStdString()}); !failure.empty()) Tell(this, failure);
        break;
    }
    case own::SaveProject:
        SaveProject();
        break;
    case own::SaveProjectAs: {
        auto* project = static_cast<ide::ProjectImpl*>(m_ide->ActiveVBProject());
        if (!project) break;
        const std::filesystem::path old = project->FilePath();
        // A project without a file suggests its own name: Project1 gives Project1.vbp.
        const QString path =
            askSavePath(QStringLiteral("Save Project As"),
                        Shown(old.empty() ? std::filesystem::path(project->Name() + ".vbp") : old),
                        QStringLiteral("Projects (*.vbp)"));
        if (!path.isEmpty()) SaveProjectAs(path.toStdString());
        break;
    }
    case own::Exit:
        close();
        break;
    case own::Undo:
        Undo();
        break;
    case own::Redo:
        Redo();
        break;
    case own::Cut:
        if (code) code->Editor().cut();
        break;
    case own::Copy:
        if (code) code->Editor().copy();
        break;
    case own::Paste:
        if (code) code->Editor().paste();
        break;
    case own::AddInManager:
        ShowAddInManager();
        break;
    case own::ViewCode:
        if (auto* component = ProjectExplorer::ComponentOf(m_explorer->currentItem());
            component && component->Code())
            OpenCodeWindow(*component->Code());
        break;
    case own::ProjectExplorer:
    case own::ProjectExplorerMenu:
        if (auto* dock = findChild<QDockWidget*>(QStringLiteral("projectDock"))) dock->show();
        break;
    default:
        break;
    }
}

bool MainWindow::SaveProject() {
    // Changed, writable modules whose files were altered on disk are put to the user before
    // SaveAll runs. One unsettled answer stops the save with false; files settled before it stay
    // settled.
    for (ide::ComponentImpl* component : apps::CodeComponents(*m_ide))
        if (component->Changed() && !component->ReadOnly() && component->ChangedOnDisk() &&
            !ResolveDiskChange(*component)) {
            statusBar()->showMessage(QStringLiteral("Not saved"), 4000);
            return false;
        }
    // SaveAll reports its failures as a list, so one message can name them together; the result is
    // true only when the list is empty.
    const std::vector<ide::SaveFailure> failures = m_ide->SaveAll();
    std::string text;
    for (const ide::SaveFailure& failure : failures)
        text += apptext::DisplayText(failure.error.description) + "\n";
    if (!text.empty()) Tell(this, "Not saved:\n" + text);
    m_explorer->RefreshMarks();
    UpdateCaption();
    statusBar()->showMessage(
        failures.empty() ? QStringLiteral("Saved") : QStringLiteral("Some files were not saved"), 4000);
    return failures.empty();
}

// Asks what to do with one module whose file changed or vanished since it was loaded. True means
// the conflict is settled by writing, reloading or saving elsewhere; false means the user declined
// or an error was told, and SaveProject stops.
bool MainWindow::ResolveDiskChange(ide::ComponentImpl& component) {
    const std::filesystem::path path = component.SourcePath();
    const bool gone = !std::filesystem::exists(path);
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kTitle),
                    Shown(path) + (gone ? QStringLiteral(" is gone from disk since it was loaded.")
                                        : QStringLiteral(" was changed on disk since it was loaded.")),
                    QMessageBox::Cancel, this);
    box.setInformativeText(
        gone ? QStringLiteral("Write the code window's text there again, or save it to another file?")
             : QStringLiteral("Overwrite it with the code window's text, reload it from disk, or save the "
                              "code window's text to another file?"));
    QPushButton* overwrite = box.addButton(
        gone ? QStringLiteral("&Write Again") : QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload =
        gone ? nullptr : box.addButton(QStringLiteral("&Reload"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(QStringLiteral("Save &As..."), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Cancel);
    Ask(box);
    // This can be null, and reload is null when the file is gone. The reload branch therefore
    // tests answer first; otherwise null would equal null and Reload would run with no file to
    // read.
    QAbstractButton* answer = box.clickedButton();
    try {
        if (answer == overwrite) {
            // The second question comes only where something would be lost: a file that is gone is
            // written without it.
            if (!gone &&
                !Confirm(this, QStringLiteral("Overwrite %1? What the other program wrote there is lost.")
                                   .arg(Shown(path))))
                return false;
            component.SaveOverDisk();
        } else if (answer && answer == reload) {
            if (!Confirm(this, QStringLiteral("Reload %1 from disk? The changes in the code window are lost.")
                                   .arg(Shown(path))))
                return false;
            component.Reload();
            SyncFromModel();
        } else if (answer == saveAs) {
            const QString to = askSavePath(QStringLiteral("Save %1 As").arg(Shown(path.filename())),
                                           Shown(path), QString::fromLatin1(kModuleFilter));
            return !to.isEmpty() && SaveModuleAs(component, to.toStdString());
        } else {
            return false;
        }
    } catch (const vb::Error& e) {
        Tell(this, "Not saved:\n" + apptext::DisplayText(e.Description()));
        return false;
    }
    m_explorer->RefreshMarks();
    UpdateCaption();
    return true;
}

bool MainWindow::SaveModuleAs(ide::ComponentImpl& component, const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    // Read before SaveAs, which may give the component another path, since the project file's
    // entry is changed by way of the old one.
    const fs::path old = component.SourcePath();
    for (ide::ComponentImpl* other : apps::CodeComponents(*m_ide)) {
        std::error_code none;
        // equivalent compares the files, not the spelling of the paths. With an error code it
        // gives false instead of throwing, so a target that does not exist yet passes.
        if (other != &component && fs::equivalent(other->SourcePath(), path, none)) {
            Tell(this, path.string() + ": the file of " + other->Name() + "; not written");
            return false;
        }
    }
    try {
        component.SaveAs(path);
    } catch (const vb::Error& e) {
        Tell(this, "Not saved:\n" + apptext::DisplayText(e.Description()));
        return false;
    }
    m_explorer->Rebuild();
    UpdateCaption();
    ide::ProjectImpl& project = component.Project();
    if (project.FilePath().empty()) return true;
    return WriteProjectFile(project, project.FilePath(), {{old, path}});
}

// Writes the project file to the given path: as new text if the project has no file yet, else by
// rewriting the old text for the new folder. moved maps a module's old path to its new one. On
// false the user has been told and the project keeps its earlier path.
bool MainWindow::WriteProjectFile(ide::ProjectImpl& project, const std::filesystem::path& to,
                                  const std::map<std::filesystem::path, std::filesystem::path>& moved) {
    try {
        const std::string text =
            project.FilePath().empty()
                ? NewProjectText(project, to.parent_path())
                : RewriteProjectText(ide::ReadFileBytes(project.FilePath()), project.FilePath().parent_path(),
                                     to.parent_path(), moved);
        platform::AtomicWrites writes;
        writes.Commit(writes.Stage(to, text));
    } catch (const vb::Error& e) {
        Tell(this, "The project file is not written:\n" + apptext::DisplayText(e.Description()));
        return false;
    } catch (const std::exception& e) {
        Tell(this, to.string() + ": cannot write the file (" + e.what() + ")");
        return false;
    }
    // Set only after Commit has returned, so that a failed write does not leave the project
    // pointing at a file it never got.
    project.SetFilePath(to);
    m_explorer->Rebuild();
    UpdateCaption();
    return true;
}

// Plans the moves, refuses if a target exists, then writes the moved modules, the project file and
// last what is saved in place. For a changed module /a/Form1.frm and a project file /b/P.vbp the
// target is /b/Form1.frm.
bool MainWindow::SaveProjectAs(const std::filesystem::path& projectFile) {
    namespace fs = std::filesystem;
    auto* project = static_cast<ide::ProjectImpl*>(m_ide->ActiveVBProject());
    if (!project) return false;
    // A bare file name has no parent folder; absolute puts it in the current one.
    const fs::path folder = fs::absolute(projectFile).parent_path();
    // The changed modules go beside the new project file, under their own names.
    std::map<fs::path, fs::path> moved;
    std::string taken;
    ide::ComponentList& components = project->Components();
    for (int32_t i = 0; i < components.Count(); ++i) {
        ide::ComponentImpl& c = components.At(static_cast<size_t>(i));
        // An unchanged module stays where it is and gets no entry in moved.
        if (!c.Changed()) continue;
        const fs::path target = folder / c.SourcePath().filename();
        std::error_code none;
        if (fs::equivalent(target, c.SourcePath(), none)) continue; // saved in place
        // Taken names are gathered so that one message lists them, before a single file is
        // written.
        if (fs::exists(target)) taken += "\n" + target.string();
        moved[c.SourcePath()] = target;
    }
    if (!taken.empty()) {
        Tell(this, "Not saved: files of those names are there already:" + taken);
        return false;
    }
    for (int32_t i = 0; i < components.Count(); ++i) {
        ide::ComponentImpl& c = components.At(static_cast<size_t>(i));
        auto it = moved.find(c.SourcePath());
        if (it == moved.end()) continue;
        try {
            c.SaveAs(it->second);
        } catch (const vb::Error& e) {
            Tell(this, "Not saved:\n" + apptext::DisplayText(e.Description()));
            m_explorer->Rebuild();
            return false;
        }
    }
    // Those changed in place are saved as Save saves them.
    if (!WriteProjectFile(*project, projectFile, moved)) return false;
    return SaveProject();
}

void MainWindow::ShowAddInManager() {
    AddInManager manager(m_addIns, this);
    // exec returns when the dialog closes; add-ins loaded or unloaded in it may have changed the
    // model, so the views follow then.
    manager.exec();
    SyncFromModel();
}

void MainWindow::Undo() {
    // The editor's undo writes the text back to the module; the sync then lets the rest of the
    // window follow.
    if (CodeWindow* code = ActiveCodeWindow()) code->Undo();
    SyncFromModel();
}

void MainWindow::Redo() {
    if (CodeWindow* code = ActiveCodeWindow()) code->Redo();
    SyncFromModel();
}

// Discard closes without writing. Cancel, or a save that did not fully succeed, ignores the event,
// and the window stays open with its changes.
void MainWindow::closeEvent(QCloseEvent* event) {
    QStringList files;
    for (ide::ComponentImpl* component : apps::CodeComponents(*m_ide))
        if (component->Changed()) files << Shown(component->SourcePath());
    if (!files.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kTitle),
                        QStringLiteral("Save changes to the following files?"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setInformativeText(files.join(u'\n'));
        box.setDefaultButton(QMessageBox::Save);
        const int answer = Ask(box);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !SaveProject())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace desktop
