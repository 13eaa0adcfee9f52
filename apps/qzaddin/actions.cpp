#include "actions.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "cli_error.h"
#include "codemodel/enumeration.h"
#include "codemodel/error_routine_calls.h"
#include "host/vbe_events.h"
#include "kept_numbers.h"
#include "platform/interruptions.h"
#include "session.h"
#include "settings/globals.h"
#include "structure.h"
#include "targets.h"
#include "text_encoding.h"
#include "ui/browser_rows.h"
#include "ui/controls/list_view.h"
#include "util/vbstring.h"
#include "window_driver.h"
#include "workers.h"
#include "write_locks.h"
#include "writes.h"

namespace cli {
namespace {

// How one command is reached in the add-in. An empty button means the main window cannot run the
// command on that kind of target, which InWindow turns into a refusal.
struct EditSpec {
    Command command;
    std::optional<ToolbarAction> moduleButton;
    std::optional<ToolbarAction> routineButton;
    const char* codeWindowCommand; // the code window button's parameter word, or nullptr
};

// SpecOf looks commands up here, so a command without a row is a usage error. DeleteRoutine has no
// module button: run without --routine it is refused rather than applied to a whole module.
// Comment has no window button at all and works only at a line.
constexpr EditSpec kEdits[] = {
    {Command::AddErrorHandling, ToolbarAction::AddErrorHandling, ToolbarAction::AddErrorHandling,
     cmd::CodeAdd},
    {Command::ReplaceErrorHandling, ToolbarAction::ReplaceErrorHandling, ToolbarAction::ReplaceErrorHandling,
     nullptr},
    {Command::RemoveErrorHandling, ToolbarAction::RemoveErrorHandling, ToolbarAction::RemoveErrorHandling,
     nullptr},
    {Command::AddLineNumbers, ToolbarAction::AddLineNumbers, ToolbarAction::AddLineNumbers, cmd::CodeLine},
    {Command::RemoveLineNumbers, ToolbarAction::RemoveLineNumbers, ToolbarAction::RemoveLineNumbers, nullptr},
    {Command::Tidy, ToolbarAction::Indent, ToolbarAction::Indent, cmd::CodeTidy},
    {Command::DeleteRoutine, std::nullopt, ToolbarAction::DeleteRoutine, nullptr},
    {Command::Comment, std::nullopt, std::nullopt, cmd::CodeComment},
};

// The reference points into the constant table, so callers may keep it for the whole run.
const EditSpec& SpecOf(Command command) {
    for (const EditSpec& edit : kEdits)
        if (edit.command == command) return edit;
    Fail(exitcode::Usage, "not a command that changes code");
}

// The routines the questions of a press will be about, in the order the window asks them.
std::deque<CliMessageBox::Subject> QuestionSubjects(const ide::ComponentImpl& component, ui::ListView& rows,
                                                    const EditSpec& edit, bool byRoutine) {
    std::deque<CliMessageBox::Subject> subjects;
    const bool removes =
        edit.command == Command::ReplaceErrorHandling || edit.command == Command::RemoveErrorHandling;
    for (int32_t i = 1; i <= rows.ItemCount(); ++i) {
        const ui::ListItem& row = rows.Item(i);
        if (byRoutine && !row.Selected()) continue;
        if (row.Text() == AddIn::kDeclarationsEntry) continue;
        // Removing asks about the routines whose handler holds code of their own; deleting asks once about
        // all.
        if (removes ? RoutineOf(row).status != AddIn::RoutineStatus::ExtraCode
                    : edit.command != Command::DeleteRoutine)
            continue;
        subjects.push_back({RoutineLabel(row), RoutineFileLine(component, row)});
    }
    return subjects;
}

// The modules the run may write, of those chosen.
std::vector<ide::ComponentImpl*> Writable(const Session& session, std::vector<ide::ComponentImpl*> modules) {
    if (const WriteBoundary* boundary = session.Boundary())
        std::erase_if(modules, [&](const ide::ComponentImpl* m) {
            return m->File() && !boundary->OutsideOf(m->SourcePath()).empty();
        });
    return modules;
}

// The marked routines that adding error handling passes over, and why: named
// on the command line, each is owed a word.
void TellRoutinesLeftAlone(Session& session, ide::ComponentImpl& component, ui::ListView& rows) {
    for (int32_t i = 1; i <= rows.ItemCount(); ++i) {
        const ui::ListItem& row = rows.Item(i);
        if (!row.Selected() || RoutineOf(row).declarations) continue;
        const char* why = nullptr;
        if (RoutineOf(row).status == AddIn::RoutineStatus::Some)
            why = "it handles errors in a way of its own (status SOME); remove that handling first";
        else if (IsOnOneLine(component, row))
            why = kOneLineRefusal;
        if (!why) continue;
        session.Progress().Clear();
        std::fprintf(stderr, "qzaddin: %s:%d: %s: %s\n", Session::FileLabel(component).c_str(),
                     RoutineFileLine(component, row), RoutineLabel(row).c_str(), why);
    }
}

// tidy --keep-line-numbers: the routines that had numbers before the press are numbered again,
// unless the press failed (the module is then not written at all).
void NumberAgain(Session& session, WindowDriver& window, const std::vector<NumberedRoutine>& numbered,
                 int failuresBefore) {
    if (numbered.empty() || session.Box().Failures() != failuresBefore) return;
    const bool marked = window.MarkRoutines([&](const ui::ListItem& row) {
        return std::any_of(numbered.begin(), numbered.end(),
                           [&](const NumberedRoutine& r) { return r.Is(row); });
    });
    if (marked) window.PressRoutineButton(ToolbarAction::AddLineNumbers);
}

// A module read from stdin, in a temporary folder of its own for the run, only
// the user's, and gone when the run ends: an interruption takes it away too.
class StdinModule {
public:
    explicit StdinModule(const std::string& name) {
        m_name = name.empty() ? "stdin.bas" : name;
        const std::string leaf = std::filesystem::path(m_name).filename().string();
        if (leaf.empty() || leaf == "." || leaf == "..")
            Fail(exitcode::Usage, "--stdin-filename " + m_name + ": not a module file name");
        // Read first, so that the copy is on disk no longer than the run needs it.
        const std::string bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        // A folder of our own, made afresh (creating one that exists fails), so no other process shares it.
        std::error_code ec;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_folder.path.empty(); ++attempt) {
            const std::filesystem::path folder = temporary / ("qzaddin-stdin-" + std::to_string(random()));
            if (std::filesystem::create_directory(folder, ec)) m_folder.path = folder;
        }
        if (m_folder.path.empty())
            Fail(exitcode::Refused, "no temporary folder for the module on stdin in " + temporary.string());
        m_folderGone.emplace(m_folder.path);
        // Closed to others before anything is put in it.
        std::filesystem::permissions(m_folder.path, std::filesystem::perms::owner_all, ec);
        m_path = m_folder.path / leaf;
        m_fileGone.emplace(m_path);
        std::ofstream copy(m_path, std::ios::binary);
        if (!copy.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !copy.flush())
            Fail(exitcode::Refused, "cannot keep the module on stdin in " + m_folder.path.string());
        Session::LabelStdin(m_path, m_name);
    }
    StdinModule(const StdinModule&) = delete;
    StdinModule& operator=(const StdinModule&) = delete;
    std::string Path() const { return m_path.string(); }
    // The name the user gave, where project settings are looked for.
    const std::string& Name() const { return m_name; }

private:
    // Removed with what it holds when the module ends, or when its constructor fails.
    struct OwnFolder {
        std::filesystem::path path;
        ~OwnFolder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    };
    std::string m_name;
    // Before the folder, so that an interruption takes them away until the folder is gone.
    std::optional<platform::RemovedIfInterrupted> m_folderGone, m_fileGone;
    OwnFolder m_folder;
    std::filesystem::path m_path;
};

// The code window's command at line `line` of the one module's file.
int AtLine(Session& session, const Options& options, const EditSpec& edit) {
    const std::vector<ide::ComponentImpl*> modules = ChooseModules(session, options.modules);
    if (modules.size() != 1)
        Fail(exitcode::Usage,
             "--line needs exactly one module: name one module file, or one module with --module");
    ide::ComponentImpl& component = *modules.front();
    const std::string label = Session::FileLabel(component);
    if (label.empty())
        Fail(exitcode::BadInput, DisplayText(component.Name()) + " has no file to number lines by");
    const size_t lines = component.OriginalLineCount();
    if (static_cast<size_t>(options.line) > lines)
        Fail(exitcode::BadInput, label + ": has no line " + std::to_string(options.line) + " (it has " +
                                     std::to_string(lines) + "); nothing written");
    const int32_t codeLine = component.CodeLineOf(options.line);
    if (codeLine == 0)
        Fail(exitcode::BadInput,
             label + ":" + std::to_string(options.line) +
                 ": this line is not code (it belongs to the file's header or attributes, which the code "
                 "window does not show); nothing written");
    // The code window's commands act on the routine at the cursor; outside every routine they do nothing.
    const bool needsRoutine =
        edit.command == Command::AddErrorHandling || edit.command == Command::AddLineNumbers;
    int32_t kind = 0;
    const std::string routine = component.Code()->ProcOfLine(codeLine, kind);
    const std::string where = label + ":" + std::to_string(options.line) + ": ";
    if (needsRoutine && routine.empty()) {
        std::fprintf(stderr,
                     "qzaddin: %sthis line is in the module's declarations section, outside every routine; "
                     "%s works on the routine at the line, so nothing was changed\n",
                     where.c_str(), CommandName(edit.command));
        return exitcode::Done;
    }
    session.Connect();

    // The cursor at the start of that line of the module's code pane.
    ide::Ide& ide = session.Ide();
    ide.SetActiveProject(&component.Project());
    ide.SetSelectedComponent(&component);
    ide.SetActiveCodePane(component.Code());
    ide.ActiveCodePane()->SetSelection(codeLine, 1, codeLine, 1);

    vbide::CommandBarControl& control = AddInButton(ide, {"Code Window"}, edit.codeWindowCommand);
    const bool renumber =
        options.keepLineNumbers && !routine.empty() && HasLineNumbers(component, routine, kind);
    session.Box().BeginModule(label);
    ide.ClickControl(control);
    if (renumber && session.Box().Failures() == 0) { // the run's only module
        ide.ActiveCodePane()->SetSelection(codeLine, 1, codeLine, 1);
        ide.ClickControl(AddInButton(ide, {"Code Window"}, cmd::CodeLine));
    }
    if (edit.command == Command::AddErrorHandling && IsOnOneLine(component, routine, kind))
        std::fprintf(stderr, "qzaddin: %s%s: %s\n", where.c_str(), DisplayText(routine).c_str(),
                     kOneLineRefusal);
    Outcomes outcomes;
    outcomes[&component] = session.Box().EndModule();
    return FinishWrites(session, modules, outcomes, options);
}

// The main window's toolbars over every chosen module.
int InWindow(Session& session, const Options& options, const EditSpec& edit) {
    const std::vector<ide::ComponentImpl*> modules = ChooseModules(session, options.modules);
    const std::vector<RoutineSpec> routines = ChooseRoutines(modules, options.routines);
    session.Connect();
    const bool byRoutine = !routines.empty();
    const std::optional<ToolbarAction> button = byRoutine ? edit.routineButton : edit.moduleButton;
    const std::set<const ide::ComponentImpl*> chosen(modules.begin(), modules.end());
    auto wanted = [&](const ui::ListItem& row) {
        return std::any_of(routines.begin(), routines.end(),
                           [&](const RoutineSpec& r) { return r.Matches(row); });
    };

    Outcomes outcomes;
    ModuleShares::Wants wants;
    wants.errorRoutineUse =
        edit.command == Command::AddErrorHandling || edit.command == Command::ReplaceErrorHandling;
    wants.diffs = options.dryRun;
    ModuleShares shares(session, modules, JobsFor(options, session.Box().Settings(), modules.size()), wants);
    // While the workers go on, the run writes what they sent.
    WritesAhead ahead(session, modules, shares.Shared() && !options.WritesNothing() && !options.FromStdin());
    WindowDriver window(session);
    window.Run([&] {
        int done = 0;
        for (int p = 0; p < window.ProjectCount(); ++p) {
            std::vector<ide::ComponentImpl*> inProject;
            for (ide::ComponentImpl* c : modules)
                if (&c->Project() == &session.Ide().Project(static_cast<size_t>(p))) inProject.push_back(c);
            if (inProject.empty()) continue;

            const int failuresBefore = session.Box().Failures();
            window.ChooseProject(p);
            if (session.Box().Failures() != failuresBefore) {
                for (ide::ComponentImpl* c : inProject)
                    outcomes[c].failed = true;
                continue;
            }
            ui::ListView& rows = window.Modules();
            for (int32_t i = 1; i <= rows.ItemCount(); ++i) {
                ui::ListItem& row = rows.Item(i);
                ide::ComponentImpl* component = ComponentOfRow(session.Ide(), p, row.Text());
                if (!component || !chosen.count(component)) continue;
                const std::string label = Session::FileLabel(*component);
                ahead.EndIfInterrupted(session);
                session.Progress().Step(DisplayText(component->Name()), ++done,
                                        static_cast<int>(modules.size()));
                if (shares.Elsewhere(*component, outcomes[component])) {
                    ahead.Worked(*component, outcomes);
                    continue;
                }
                session.Box().BeginModule(label.empty() ? component->Name() : label);
                const int failuresBeforeListing = session.Box().Failures();
                window.ClickModule(row);
                // A module whose listing failed is not acted on; one without a chosen routine has nothing to
                // do.
                const bool listed = session.Box().Failures() == failuresBeforeListing;
                if (!button) {
                    Fail(exitcode::Refused, "the window has no button for this command");
                } else if (listed && !byRoutine) {
                    const std::vector<NumberedRoutine> numbered =
                        options.keepLineNumbers ? NumberedRoutines(*component, window.Routines(), false)
                                                : std::vector<NumberedRoutine>{};
                    session.Box().ExpectQuestions(
                        QuestionSubjects(*component, window.Routines(), edit, false));
                    window.PressModuleButton(*button);
                    NumberAgain(session, window, numbered, failuresBeforeListing);
                } else if (listed && window.MarkRoutines(wanted)) {
                    if (edit.command == Command::AddErrorHandling)
                        TellRoutinesLeftAlone(session, *component, window.Routines());
                    const std::vector<NumberedRoutine> numbered =
                        options.keepLineNumbers ? NumberedRoutines(*component, window.Routines(), true)
                                                : std::vector<NumberedRoutine>{};
                    session.Box().ExpectQuestions(
                        QuestionSubjects(*component, window.Routines(), edit, true));
                    window.PressRoutineButton(*button);
                    NumberAgain(session, window, numbered, failuresBeforeListing);
                }
                outcomes[component] = session.Box().EndModule();
                shares.Worked(*component, outcomes[component]);
                ahead.Worked(*component, outcomes);
            }
        }
    });
    shares.EndOfWork();
    // A module the window never listed was not worked on.
    for (ide::ComponentImpl* c : modules) {
        if (outcomes.count(c)) continue;
        std::fprintf(stderr, "qzaddin: %s: the add-in's window did not list this module\n",
                     DisplayText(c->Name()).c_str());
        outcomes[c].failed = true;
    }
    return FinishWrites(session, modules, outcomes, options, &ahead);
}

// The handling calls routines of the user's own project: said once a run, for
// every project worked on that lacks one, since its code no longer compiles.
void WarnOfUndefinedErrorRoutines(Session& session, const std::vector<ide::ComponentImpl*>& modules) {
    std::set<const ide::ProjectImpl*> seen;
    std::string lacking;
    for (ide::ComponentImpl* component : modules) {
        ide::ProjectImpl& project = component->Project();
        if (!seen.insert(&project).second) continue;
        const std::vector<std::string> names = AddIn::UndefinedErrorRoutines(project, g_sRoutine, WorkedUse);
        if (names.empty()) continue;
        lacking += (lacking.empty() ? "" : "; ") + DisplayText(project.Name()) + ":";
        for (size_t i = 0; i < names.size(); ++i)
            lacking += (i ? ", " : " ") + DisplayText(names[i]);
    }
    if (lacking.empty()) return;
    session.Progress().Clear();
    std::fprintf(
        stderr,
        "qzaddin: warning: the error handling calls routines that no module defines (%s), so the code "
        "will not compile; `qzaddin example-module > modErrorLog.bas` writes a module that defines "
        "them, to add to the project\n",
        lacking.c_str());
}

} // namespace

int RunEditCommand(const Options& given, const Terminal& terminal) {
    const EditSpec& edit = SpecOf(given.command);
    Options options = given;
    std::optional<StdinModule> fromStdin;
    std::vector<std::string> settingsPaths = options.paths;
    if (options.FromStdin()) {
        fromStdin.emplace(options.stdinFilename);
        options.paths = {fromStdin->Path()};
        settingsPaths = {fromStdin->Name()};
    }
    // A run that writes locks the folders it writes into before it reads the files there.
    std::optional<WriteLocks> locks;
    if (!options.WritesNothing() && !options.FromStdin()) {
        locks.emplace(terminal, !options.noWait);
        locks->LockFoldersOf(options.paths);
    }
    for (;;) {
        Session session(terminal, options.yes, 1, options.quiet, options.WritesNothing());
        session.UseProjectSettings(settingsPaths, options.settingsFile);
        if (options.verbose) session.TellSettingsInForce();
        if (options.WritesNothing() || options.FromStdin()) session.KeepSettingsInMemory();
        if (options.allowOutside) session.AllowWritesOutside();
        session.Ide().ReadWith(JobsWanted(options));
        session.Load(options.paths, options.strict);
        const std::vector<ide::ComponentImpl*> modules = ChooseModules(session, options.modules);
        // A module outside the folders named may have been written by another run before we held its folder.
        // A folder the run may not write is not locked either.
        if (locks && !locks->Cover(Writable(session, modules))) continue;
        RefuseMalformed(modules, JobsWanted(options));
        // A run that writes nothing works on read-only modules too, to show what the real run would refuse.
        if (options.WritesNothing()) session.WorkOnReadOnlyModules();
        const bool declarations =
            std::any_of(options.routines.begin(), options.routines.end(), [](const std::string& r) {
                return vb::TextEqual(ArgumentText(vb::Trim(r)), AddIn::kDeclarationsEntry);
            });
        if (declarations && edit.command != Command::Tidy)
            std::fprintf(
                stderr,
                "qzaddin: --routine (Declarations): %s has nothing to do in the declarations section "
                "(only tidy works there); it is left as it is\n",
                CommandName(edit.command));
        // Every name is checked before the add-in starts, so that a slip changes nothing at all.
        const int code = options.line > 0 ? AtLine(session, options, edit) : InWindow(session, options, edit);
        if (edit.command == Command::AddErrorHandling || edit.command == Command::ReplaceErrorHandling)
            WarnOfUndefinedErrorRoutines(session, modules);
        return code;
    }
}

} // namespace cli
