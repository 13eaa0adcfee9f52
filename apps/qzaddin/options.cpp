#include "options.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli_error.h"
#include "qz_version.h"

namespace cli {
namespace {

const char* const kExitCodes =
    "Exit codes: 0 done; 1 --check found routines to fix; 2 wrong usage; 3 bad input (a file missing,\n"
    "unreadable or malformed, an unknown module or routine; nothing written); 4 refused (a read-only\n"
    "module or a failure inside an operation; that module's file is left as it was).";

struct CommandSpec {
    Command command;
    const char* name;
    const char* summary;
    const char* example;
};

// The commands that change code, and what each does.
const CommandSpec kEditCommands[] = {
    {Command::AddErrorHandling, "add-error-handling",
     "Give the standard error handling to every routine that has none (with --routine: to those routines; "
     "with --line: to the routine at that line)",
     "qzaddin add-error-handling --module modMain examples/Example.vbp"},
    {Command::ReplaceErrorHandling, "replace-error-handling",
     "Remove the error handling of the chosen routines and give them a fresh standard block "
     "(routines with only some handling are left alone)",
     "qzaddin replace-error-handling --yes examples/Example.vbp"},
    {Command::RemoveErrorHandling, "remove-error-handling",
     "Remove the standard error handling; a handler holding code of its own is removed only when you say Yes",
     "qzaddin remove-error-handling --routine Main examples/modMain.bas"},
    {Command::AddLineNumbers, "add-line-numbers", "Number the lines of the chosen routines",
     "qzaddin add-line-numbers --dry-run examples/Example.vbp"},
    {Command::RemoveLineNumbers, "remove-line-numbers", "Take the line numbers off the chosen routines",
     "qzaddin remove-line-numbers --module modMain examples/Example.vbp"},
    {Command::Tidy, "tidy", "Re-indent the chosen routines (a whole module: its declarations too)",
     "qzaddin tidy --routine \"(Declarations)\" --routine m_oAccount_Changed examples/frmMain.frm"},
    {Command::DeleteRoutine, "delete-routine",
     "Delete the routines named by --routine, with the comments just above them (asks first)",
     "qzaddin delete-routine --yes --routine Elapsed examples/modMain.bas"},
    {Command::Comment, "comment", "Insert the dated, signed comment stamp above line N of a module file",
     "qzaddin comment --line 14 examples/modMain.bas"},
};

bool HasCodeWindowCommand(Command c) {
    return c == Command::AddErrorHandling || c == Command::AddLineNumbers || c == Command::Tidy ||
           c == Command::Comment;
}

std::string Footer(const char* example) {
    return std::string("\nExample:\n  ") + example + "\n\n" + kExitCodes + "\n";
}

void AddPaths(CLI::App& sub, Options& o) {
    sub.add_option("PATH", o.paths,
                   "A project (.vbp), a project group (.vbg) or module files (.bas .cls .frm .ctl .pag .dob); "
                   "module files without a project form one project \"Project1\"")
        ->required()
        ->type_name("PATH...");
}

void AddModuleOption(CLI::App& sub, Options& o) {
    sub.add_option("--module", o.modules, "Only this module (VB name, letter case ignored); repeatable")
        ->type_name("NAME")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
}

} // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    Options o;
    CLI::App app{"qzaddin applies the qzAddIn2 coding add-in to Visual Basic 6 projects on disk: standard error "
                 "handling, line numbers, indentation, an error-handling status report and line statistics.",
                 "qzaddin"};
    app.set_version_flag("--version", std::string("qzaddin ") + QZ_VERSION_TEXT);
    app.require_subcommand(1);
    app.fallthrough(false);
    // Options are "--name" on every platform: on Windows "/folder/x.vbp" stays a path.
    app.allow_windows_style_options(false);
    app.footer(std::string("\nRun 'qzaddin COMMAND --help' for a command's options and an example.\n\n") +
               kExitCodes + "\n");

    std::string format = "text";
    auto addFormat = [&](CLI::App& sub) {
        sub.add_option("--format", format, "Output as text (aligned tables) or json")
            ->check(CLI::IsMember({"text", "json"}))
            ->type_name("text|json");
    };

    CLI::App* status = app.add_subcommand("status", "Every module's Good/Some/Error/None counts and every "
                                                    "routine's error-handling status");
    AddPaths(*status, o);
    AddModuleOption(*status, o);
    addFormat(*status);
    status->add_flag("--check", o.check, "Exit with 1 when a routine is MISSING, IN ERROR or EXTRA CODE");
    status->footer(Footer("qzaddin status --check examples/Example.vbp"));
    status->callback([&] { o.command = Command::Status; });

    for (const CommandSpec& edit : kEditCommands) {
        CLI::App* sub = app.add_subcommand(edit.name, edit.summary);
        AddPaths(*sub, o);
        AddModuleOption(*sub, o);
        CLI::Option* routine = nullptr;
        if (edit.command != Command::Comment) {
            routine = sub->add_option("--routine", o.routines,
                                      "Only this routine of the chosen modules: Name, Name(Get), Name(Let), "
                                      "Name(Set), or \"(Declarations)\"; repeatable")
                          ->type_name("NAME")
                          ->expected(1)
                          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
            if (edit.command == Command::DeleteRoutine) routine->required();
        }
        if (HasCodeWindowCommand(edit.command)) {
            CLI::Option* line = sub->add_option("--line", o.line,
                                                "Act on the routine at line N of the one module file, as the "
                                                "code window's command does at the cursor (lines as an editor "
                                                "numbers them)")
                                    ->check(CLI::PositiveNumber)
                                    ->type_name("N");
            if (edit.command == Command::Comment) line->required();
            if (routine) line->excludes(routine);
        }
        sub->add_flag("--dry-run", o.dryRun, "Print a unified diff of what would change and write nothing");
        sub->add_flag("--yes", o.yes, "Answer Yes to the confirmation questions");
        sub->footer(Footer(edit.example));
        const Command command = edit.command;
        sub->callback([&o, command] { o.command = command; });
    }

    CLI::App* stats = app.add_subcommand("stats", "Line statistics of the active project: routines, total, "
                                                  "declaration, blank, comment and code lines per module, "
                                                  "with totals; with --module also per routine");
    AddPaths(*stats, o);
    AddModuleOption(*stats, o);
    addFormat(*stats);
    stats->footer(Footer("qzaddin stats --module clsAccount examples/Example.vbp"));
    stats->callback([&] { o.command = Command::Stats; });

    CLI::App* settings = app.add_subcommand("settings", "Show the add-in's settings; 'settings set KEY VALUE' "
                                                        "changes one, 'settings reset' restores the defaults");
    addFormat(*settings);
    settings->require_subcommand(0, 1);
    settings->footer(Footer("qzaddin settings set routine LogError"));
    settings->callback([&] { o.command = Command::Settings; });
    CLI::App* set = settings->add_subcommand("set", "Change one setting, as the options page's Save does");
    set->add_option("KEY", o.key, "routine, error, add, include, line, debug, print, menu, select, insert, "
                                  "comment, after or forms")
        ->required();
    set->add_option("VALUE", o.value, "The new value (0 or 1 for the yes/no settings, 0 to 3 for comment, "
                                      "sixteen 0s and 1s for forms)")
        ->required();
    set->footer(Footer("qzaddin settings set include 0"));
    set->callback([&] { o.settingsAction = SettingsAction::Set; });
    CLI::App* reset = settings->add_subcommand("reset", "Restore every setting's default, as the options page's "
                                                        "Defaults does");
    reset->footer(Footer("qzaddin settings reset"));
    reset->callback([&] { o.settingsAction = SettingsAction::Reset; });

    CLI::App* reg = app.add_subcommand("register", "Enter the add-in in the IDE's add-in list (vbaddin.ini)");
    reg->footer(Footer("qzaddin register"));
    reg->callback([&] { o.command = Command::Register; });

    CLI::App* example = app.add_subcommand("example-module", "Print the example error-logging module that the "
                                                             "generated handlers call");
    example->footer(Footer("qzaddin example-module > modErrorLog.bas"));
    example->callback([&] { o.command = Command::ExampleModule; });

    // A first word that names no command is the likeliest slip; say so plainly.
    if (argc > 1 && argv[1][0] != '-') {
        bool known = false;
        std::string names;
        for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
            known = known || sub->get_name() == argv[1];
            names += (names.empty() ? "" : ", ") + sub->get_name();
        }
        if (!known) {
            std::cerr << "qzaddin: " << argv[1] << " is not a command; the commands are: " << names
                      << "\nRun 'qzaddin --help'.\n";
            return {std::nullopt, exitcode::Usage};
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::CallForAllHelp& e) {
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::cerr << "qzaddin: " << e.what() << "\nRun 'qzaddin --help' or 'qzaddin COMMAND --help'.\n";
        return {std::nullopt, exitcode::Usage};
    }
    o.json = format == "json";
    return {o, exitcode::Done};
}

} // namespace cli
