#include "actions.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "cli_error.h"
#include "host/vbe_events.h"
#include "session.h"
#include "structure.h"
#include "targets.h"
#include "text_encoding.h"
#include "window_driver.h"
#include "write_locks.h"
#include "writes.h"

namespace cli {
namespace {

struct EditSpec {
    Command command;
    int moduleButton;              // 0: none
    int routineButton;             // 0: none
    const char* codeWindowCommand; // the code window button's parameter word, or nullptr
};

constexpr EditSpec kEdits[] = {
    {Command::AddErrorHandling, button::AddErrorHandling, button::AddErrorHandling, cmd::CodeAdd},
    {Command::ReplaceErrorHandling, button::ReplaceErrorHandling, button::ReplaceErrorHandling, nullptr},
    {Command::RemoveErrorHandling, button::RemoveErrorHandling, button::RemoveErrorHandling, nullptr},
    {Command::AddLineNumbers, button::AddLineNumbers, button::AddLineNumbers, cmd::CodeLine},
    {Command::RemoveLineNumbers, button::RemoveLineNumbers, button::RemoveLineNumbers, nullptr},
    {Command::Tidy, button::Indent, button::Indent, cmd::CodeTidy},
    {Command::DeleteRoutine, 0, button::DeleteRoutine, nullptr},
    {Command::Comment, 0, 0, cmd::CodeComment},
};

const EditSpec& SpecOf(Command command) {
    for (const EditSpec& edit : kEdits)
        if (edit.command == command) return edit;
    Fail(exitcode::Usage, "not a command that changes code");
}

// The code window's command at line `line` of the one module's file.
int AtLine(Session& session, const Options& options, const EditSpec& edit) {
    const std::vector<ide::ComponentImpl*> modules = ChooseModules(session, options.modules);
    if (modules.size() != 1)
        Fail(exitcode::Usage, "--line needs exactly one module: name one module file, or one module with --module");
    ide::ComponentImpl& component = *modules.front();
    const std::string label = Session::FileLabel(component);
    if (label.empty()) Fail(exitcode::BadInput, DisplayText(component.Name()) + " has no file to number lines by");
    const size_t lines = component.OriginalLineCount();
    if (static_cast<size_t>(options.line) > lines)
        Fail(exitcode::BadInput, label + ": has no line " + std::to_string(options.line) + " (it has " +
                                     std::to_string(lines) + "); nothing written");
    const int32_t codeLine = component.CodeLineOf(options.line);
    if (codeLine == 0)
        Fail(exitcode::BadInput, label + ": line " + std::to_string(options.line) +
                                     " is not code (it belongs to the file's header or attributes, which the code "
                                     "window does not show); nothing written");
    session.Connect();

    // The cursor at the start of that line of the module's code pane.
    ide::Ide& ide = session.Ide();
    ide.SetActiveProject(&component.Project());
    ide.SetSelectedComponent(&component);
    ide.SetActiveCodePane(component.Code());
    ide.ActiveCodePane()->SetSelection(codeLine, 1, codeLine, 1);

    vbide::CommandBarControl& control = AddInButton(ide, {"Code Window"}, edit.codeWindowCommand);
    session.Box().BeginModule(label);
    ide.ClickControl(control);
    Outcomes outcomes;
    outcomes[&component] = session.Box().EndModule();
    return FinishWrites(session, modules, outcomes, options.dryRun);
}

// The main window's toolbars over every chosen module.
int InWindow(Session& session, const Options& options, const EditSpec& edit) {
    const std::vector<ide::ComponentImpl*> modules = ChooseModules(session, options.modules);
    const std::vector<RoutineSpec> routines = ChooseRoutines(modules, options.routines);
    session.Connect();
    const bool byRoutine = !routines.empty();
    const int image = byRoutine ? edit.routineButton : edit.moduleButton;
    const std::set<const ide::ComponentImpl*> chosen(modules.begin(), modules.end());
    auto wanted = [&](const ui::ListItem& row) {
        return std::any_of(routines.begin(), routines.end(), [&](const RoutineSpec& r) { return r.Matches(row); });
    };

    Outcomes outcomes;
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
                for (ide::ComponentImpl* c : inProject) outcomes[c].failed = true;
                continue;
            }
            ui::ListView& rows = window.Modules();
            for (int32_t i = 1; i <= rows.ItemCount(); ++i) {
                ui::ListItem& row = rows.Item(i);
                ide::ComponentImpl* component = ComponentOfRow(session.Ide(), p, row.Text());
                if (!component || !chosen.count(component)) continue;
                const std::string label = Session::FileLabel(*component);
                session.Progress().Step(DisplayText(component->Name()), ++done, static_cast<int>(modules.size()));
                session.Box().BeginModule(label.empty() ? component->Name() : label);
                const int failuresBeforeListing = session.Box().Failures();
                window.ClickModule(row);
                // A module whose listing failed is not acted on; one without a chosen routine has nothing to do.
                const bool listed = session.Box().Failures() == failuresBeforeListing;
                if (listed && !byRoutine) window.PressModuleButton(image);
                else if (listed && window.MarkRoutines(wanted)) window.PressRoutineButton(image);
                outcomes[component] = session.Box().EndModule();
            }
        }
    });
    // A module the window never listed was not worked on.
    for (ide::ComponentImpl* c : modules) {
        if (outcomes.count(c)) continue;
        std::fprintf(stderr, "qzaddin: %s: the add-in's window did not list this module\n",
                     DisplayText(c->Name()).c_str());
        outcomes[c].failed = true;
    }
    return FinishWrites(session, modules, outcomes, options.dryRun);
}

} // namespace

int RunEditCommand(const Options& options, const Terminal& terminal) {
    const EditSpec& edit = SpecOf(options.command);
    // A run that writes locks the folders it writes into before it reads the files there.
    std::optional<WriteLocks> locks;
    if (!options.dryRun) {
        locks.emplace(terminal, !options.noWait);
        locks->LockFoldersOf(options.paths);
    }
    for (;;) {
        Session session(terminal, options.yes);
        session.Load(options.paths, options.strict);
        const std::vector<ide::ComponentImpl*> modules = ChooseModules(session, options.modules);
        // A module outside the folders named may have been written by another run before we held its folder.
        if (locks && !locks->Cover(modules)) continue;
        RefuseMalformed(modules);
        // Every name is checked before the add-in starts, so that a slip changes nothing at all.
        if (options.line > 0) return AtLine(session, options, edit);
        return InWindow(session, options, edit);
    }
}

} // namespace cli
