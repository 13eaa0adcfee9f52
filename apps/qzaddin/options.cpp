/*
 * Turns the command line into an Options value, and makes the help, the manual page and the shell
 * completion scripts from the same model. Parser builds a CLI11 app whose options write into its
 * fields; the callbacks of the chosen subcommand record what to run, and Finish then checks what
 * the parser let through and converts the fields kept as text. ManPage and CompletionScript each
 * build a Parser that parses nothing and walk its subcommands, so an option given to a subcommand
 * shows up in help, manual and completion alike. A subcommand with an empty group is hidden from
 * all three.
 */
#include "options.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include <CLI/CLI.hpp>

#include "cli_error.h"
#include "help_text.h"
#include "qz_build_date.h"
#include "qz_version.h"
#include "settings/setting_table.h"
#include "terminal.h"

namespace cli {
namespace {

// What each exit code means for the commands that use it.
const char* const kExitUsage = "2 wrong usage";
const char* const kExitBadInput =
    "3 bad input (a file missing, unreadable or malformed, an unknown module or routine; nothing written)";
const char* const kExitRefused =
    "4 refused (a read-only module, or a failure inside an operation; that module's file is left as it was)";

// One row makes one subcommand: Parser loops over the table below, CommandName reads its names,
// and the example goes into both the help footer and the manual. `command` also decides which
// options the subcommand gets.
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
    {Command::AddLineNumbers, "add-line-numbers",
     "Number the lines of the chosen routines (tidying them first); a jump to a line number (GoTo 10, Resume "
     "10) "
     "follows its line to the new number",
     "qzaddin add-line-numbers --dry-run examples/Example.vbp"},
    {Command::RemoveLineNumbers, "remove-line-numbers", "Take the line numbers off the chosen routines",
     "qzaddin remove-line-numbers --module modMain examples/Example.vbp"},
    {Command::Tidy, "tidy",
     "Re-indent the chosen routines (a whole module: its declarations too); line numbers are taken off "
     "first, "
     "except in a routine that jumps to one (GoTo 10, Resume 10), which keeps them",
     "qzaddin tidy --routine \"(Declarations)\" --routine m_oAccount_Changed examples/frmMain.frm"},
    {Command::DeleteRoutine, "delete-routine",
     "Delete the routines named by --routine, with the comments just above them (asks first)",
     "qzaddin delete-routine --yes --routine Elapsed examples/modMain.bas"},
    {Command::Comment, "comment", "Insert the dated, signed comment stamp above line N of a module file",
     "qzaddin comment --line 14 examples/modMain.bas"},
};

// One long line without breaks, because it is folded in two ways: by WrapHelp to the terminal's
// width in the settings help, and by SourceLines in the manual.
const char* const kProjectSettingsHelp =
    "Project settings: a qzaddin.ini in the project's folder, or in a folder above it up to the "
    "repository's root, holds the same keys in its [ErrorHandling] section and wins over the user's "
    "settings for that run; --settings FILE names one. 'settings --effective PATH' shows what applies. "
    "A qzaddin.ini found so is used only when it and its folder belong to you (or root) and no other "
    "user or group may write them; otherwise it is skipped with a warning. Its values are checked as "
    "'settings set' checks them (exit 3 naming the line); a Version line is left to your own store.";

// Takes the keys from the setting table, so that a new setting appears in this help without a
// change here.
std::string SettingKeysHelp() {
    std::string text = "Settings (KEY for 'settings set'; 1 is yes, 0 is no):\n";
    for (const AddIn::SettingSpec& s : AddIn::SettingTable()) {
        // Pads the key to nine columns: "routine" has 7 letters and gets 2 blanks, so its help
        // starts after 11 columns. WrapHelp finds the description by a run of two blanks, so a key
        // should have 7 letters at most; the subtraction is unsigned and needs a key of no more
        // than 9.
        text +=
            "  " + std::string(s.key) + std::string(9 - std::string_view(s.key).size(), ' ') + s.help + "\n";
    }
    return text + "\n" + kProjectSettingsHelp;
}

// Joins the codes into one sentence after the "0 done" that they share: for kExitUsage alone the
// result is "Exit codes: 0 done; 2 wrong usage."
std::string ExitCodes(std::initializer_list<const char*> codes) {
    std::string text = "Exit codes: 0 done";
    for (const char* code : codes)
        text += std::string("; ") + code;
    return text + ".";
}

// Sets the example, the exit codes and the optional notes apart by empty lines. The exit codes
// stay on one line here, since WrapHelp folds them when the help is shown.
std::string Footer(const char* example, const std::string& exitCodes, const std::string& more = {}) {
    std::string text = std::string("\nExample:\n  ") + example + "\n\n" + exitCodes + "\n";
    if (!more.empty()) text += "\n" + more + "\n";
    return text;
}

// Decides which subcommands get --line. On the other editing commands the parser refuses it as an
// unknown option.
bool HasCodeWindowCommand(Command c) {
    return c == Command::AddErrorHandling || c == Command::AddLineNumbers || c == Command::Tidy ||
           c == Command::Comment;
}

// The help without the parser's own notation: an option shows the word for its value, nothing more.
class PlainFormatter : public CLI::Formatter {
public:
    // The option text wins over the type name: "..." gives "PATH ...", and a blank leaves a bare
    // KEY or VALUE. A flag has type size 0 and shows nothing after its name. CLI11's own version
    // would add marks such as REQUIRED and the options excluded.
    std::string make_option_opts(const CLI::Option* opt) const override {
        if (!opt->get_option_text().empty()) return " " + opt->get_option_text();
        if (opt->get_type_size() == 0 || opt->get_type_name().empty()) return {};
        return " " + opt->get_type_name();
    }
};

// The command line's model: every command with its options, bound to `o`.
struct Parser {
    // CLI11 binds the options to these members by reference, and the callbacks capture `this`, so
    // a Parser has to stay where it was built for as long as `app` is used.
    Options o;
    // `format` and `color` stay text until Finish checks them and sets o.json and o.color. What
    // the user leaves out keeps the value given here, so these defaults have to be words that
    // Finish accepts.
    std::string format = "text";
    std::string color = "auto";
    bool jsonFlag = false; // --json
    std::string line;      // checked by hand: the parser's own range message is unreadable
    CLI::App app{
        "qzaddin applies the qzAddIn2 coding add-in to Visual Basic 6 projects on disk: standard error "
        "handling, line numbers, indentation, an error-handling status report and line statistics.",
        "qzaddin"};

    // Each command's example and notes, for the manual.
    struct Notes {
        // Points to a subcommand that `app` owns, so it is valid only while the Parser lives.
        // ManPage compares this pointer to find the notes of a command.
        const CLI::App* command;
        std::string example, more;
    };
    std::vector<Notes> notes;
    // Sets the help footer and keeps the same example for the manual. The manual's EXAMPLES
    // section follows the order of these calls, and a subcommand that never calls Foot, such as
    // man-page, has no entry there.
    void Foot(CLI::App* sub, const char* example, const std::string& exitCodes,
              const std::string& more = {}) {
        sub->footer(Footer(example, exitCodes, more));
        notes.push_back({sub, example, more});
    }

    // `more` is added to the description of PATH; the editing commands use it to explain "-",
    // which Finish refuses for status and stats.
    void AddPaths(CLI::App& sub, const char* more = "") {
        sub.add_option(
               "PATH", o.paths,
               std::string("A project (.vbp), a project group (.vbg) or module files (.bas .cls .frm .ctl "
                           ".pag .dob); module files without a project form one project \"Project1\"") +
                   more)
            ->required()
            ->type_name("PATH...")
            ->option_text("...");
        sub.add_flag("--strict", o.strict,
                     "Fail (exit 3, nothing written) when a project names a module file that is missing, "
                     "instead of leaving it out with a warning");
    }
    void AddModuleOption(CLI::App& sub) {
        // One value for each --module: without expected(1) and allow_extra_args(false) an option
        // bound to a vector would go on taking words, and in "--module modMain a.vbp" the project
        // would become a module name. TakeAll lets the option be repeated, and each use adds to
        // o.modules.
        sub.add_option("--module", o.modules, "Only this module (VB name, letter case ignored); repeatable")
            ->type_name("NAME")
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->allow_extra_args(false);
    }
    void AddFormat(CLI::App& sub) {
        // The bar in the type name has a second use: CompletionScript takes "text|json" apart and
        // offers the two words after --format.
        CLI::Option* full = sub.add_option("--format", format, "Output as text (aligned tables) or json")
                                ->type_name("text|json");
        // Giving both --json and --format is wrong usage, even when they agree.
        sub.add_flag("--json", jsonFlag, "Short for --format json")->excludes(full);
    }
    void AddSettingsFile(CLI::App& sub) {
        sub.add_option("--settings", o.settingsFile,
                       "Use these project settings instead of the qzaddin.ini found beside the project")
            ->type_name("FILE");
        sub.add_flag("--verbose", o.verbose, "Say which settings files are in force");
    }
    // `withCheck` changes nothing but the text of --quiet. The manual then finds two descriptions
    // for that option and lists each with its commands.
    void AddOutput(CLI::App& sub, bool withCheck = false) {
        sub.add_flag("-q,--quiet", o.quiet,
                     withCheck ? "Print only errors and what --check reports" : "Print only errors");
        sub.add_option("--color", color,
                       "Colour in tables and messages: auto (on a terminal), always or never")
            ->type_name("auto|always|never");
    }

    void AddJobs(CLI::App& sub) {
        sub.add_option(
               "-j,--jobs", o.jobs,
               "Work on the modules in N processes at once (default: QZADDIN_JOBS, else the number of "
               "processors; 1 works on one module after another)")
            ->type_name("N")
            ->check(CLI::Validator(
                [](std::string& value) {
                    // The order of the tests matters: std::stoi is reached only by text of one to
                    // six digits, so it can neither throw nor overflow. "8" and "999999" pass;
                    // "0", "-2", "1.5" and "1000000" are refused. CLI11 takes an empty result as
                    // valid and any other text as the error message.
                    const bool count = !value.empty() && value.size() <= 6 &&
                                       value.find_first_not_of("0123456789") == std::string::npos &&
                                       std::stoi(value) > 0;
                    return count ? std::string() : "a number of processes, 1 or more, is wanted";
                },
                ""));
    }

    Parser() {
        // These settings come before the first add_subcommand because CLI11 copies several of
        // them, among them the formatter and the help flag, from the parent when a subcommand is
        // made. Set later, they would not reach the commands.
        app.formatter(std::make_shared<PlainFormatter>());
        app.get_formatter()->column_width(26);
        app.get_formatter()->label("Subcommands", "Commands");
        app.get_formatter()->label("SUBCOMMAND", "COMMAND");
        app.get_formatter()->label("Positionals", "Arguments");
        app.set_version_flag("-V,--version", std::string("qzaddin ") + QZ_VERSION_TEXT);
        app.set_help_flag("-h,--help", "Show this help and exit");
        // Exactly one command: a run without any is a parse error, which ParseCommandLine turns
        // into exit code 2.
        app.require_subcommand(1);
        // An option that a subcommand does not know is refused there and not tried on the parent.
        app.fallthrough(false);
        // Options are "--name" on every platform: on Windows "/folder/x.vbp" stays a path.
        app.allow_windows_style_options(false);
        app.footer(std::string("\nRun 'qzaddin COMMAND --help' for a command's options, exit codes and an "
                               "example.\n\n") +
                   ExitCodes({"1 --check found something to fix", kExitUsage, kExitBadInput, kExitRefused}) +
                   "\n");

        CLI::App* status =
            app.add_subcommand("status", "Every module's Good/Some/Error/None counts and every "
                                         "routine's error-handling status and first line");
        AddPaths(*status);
        AddModuleOption(*status);
        AddFormat(*status);
        AddSettingsFile(*status);
        AddOutput(*status, true);
        AddJobs(*status);
        status->add_flag("--check", o.check,
                         "Exit with 1 when a routine is MISSING, IN ERROR or EXTRA CODE, or a module was "
                         "left out, and list "
                         "those routines "
                         "as FILE:LINE after the table");
        // The notes on the status words are given here once; ManPage prints them under the status
        // command as well.
        Foot(status, "qzaddin status --check examples/Example.vbp",
             ExitCodes({"1 (--check) a routine is MISSING, IN ERROR or EXTRA CODE", kExitUsage, kExitBadInput,
                        "4 the add-in failed on a module"}),
             "Status: OK the standard handling is complete; SOME the routine handles errors in a "
             "way of its own;\nMISSING no handling; IN ERROR the standard handling is "
             "incomplete or damaged; EXTRA CODE the\nstandard handling with code of the user's "
             "own after its Exit_Routine label;\nONE LINE a routine written on one line, which is "
             "given no error handling "
             "(--check does not count it).");
        // CLI11 calls this only when the subcommand was given. Finish and the code that runs the
        // command go by o.command, so a new subcommand needs such a callback too.
        status->callback([this] { o.command = Command::Status; });

        for (const CommandSpec& edit : kEditCommands) {
            CLI::App* sub = app.add_subcommand(edit.name, edit.summary);
            AddPaths(*sub, "; \"-\" reads one module from stdin and writes the result to stdout");
            AddModuleOption(*sub);
            // Stays null for the comment command, which has no --routine; the code for --line
            // tests it before use.
            CLI::Option* routine = nullptr;
            if (edit.command != Command::Comment) {
                routine =
                    sub->add_option("--routine", o.routines,
                                    "Only this routine of the chosen modules: Name, Name(Get), Name(Let), "
                                    "Name(Set), or \"(Declarations)\"; repeatable")
                        ->type_name("NAME")
                        ->expected(1)
                        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                        ->allow_extra_args(false);
                // This command acts only on routines that were named, so a command line without
                // --routine is refused while parsing.
                if (edit.command == Command::DeleteRoutine) routine->required();
            }
            if (HasCodeWindowCommand(edit.command)) {
                CLI::Option* lineOption =
                    sub->add_option(
                           "--line", line,
                           "Act on the routine at line N of the one module file, as the code window's "
                           "command does at the cursor (lines as an editor numbers them, from 1)")
                        ->type_name("N");
                // The comment command needs its line and has no --routine to shut out. For the
                // other three commands with --line, a routine is chosen either by line or by name,
                // and giving both is wrong usage.
                if (edit.command == Command::Comment) lineOption->required();
                if (routine) lineOption->excludes(routine);
            }
            if (edit.command == Command::Tidy)
                sub->add_flag("--keep-line-numbers", o.keepLineNumbers,
                              "Number again the routines that had line numbers (tidy takes them off), so "
                              "that a team whose error reports give Erl can tidy on every commit");
            sub->add_flag("--check", o.check,
                          "Write nothing; list each file that would change, and exit with 1 when one would");
            sub->add_flag(
                "--dry-run", o.dryRun,
                "Print a unified diff of what would change and write nothing (questions are answered "
                "Yes, since nothing is lost)");
            sub->add_flag("--yes", o.yes, "Answer Yes to the confirmation questions");
            sub->add_flag(
                "--allow-outside", o.allowOutside,
                "Write the modules outside the project's repository too (the nearest folder above "
                "the project or group file that holds .git, else that file's folder; a link counts "
                "by its target); without it they are read, not written, with a warning naming each");
            sub->add_flag("--no-wait", o.noWait,
                          "When another qzaddin run is writing into the same folder, stop at once (exit 4) "
                          "instead of waiting for it to finish");
            AddJobs(*sub);
            sub->add_option(
                   "--stdin-filename", o.stdinFilename,
                   "With PATH \"-\": the module's file name, which tells its type (default stdin.bas)")
                ->type_name("NAME");
            AddSettingsFile(*sub);
            AddOutput(*sub, true);
            Foot(sub, edit.example,
                 ExitCodes({"1 (--check) a file would change", kExitUsage, kExitBadInput, kExitRefused}));
            // Captured by value, because the callback runs inside app.parse, long after this loop
            // has moved on to other rows.
            const Command command = edit.command;
            sub->callback([this, command] { o.command = command; });
        }

        CLI::App* stats =
            app.add_subcommand("stats", "Line statistics of every project named: routines, total, "
                                        "declaration, blank, comment and code lines per module, "
                                        "with totals; with --module only those modules, and per "
                                        "routine");
        AddPaths(*stats);
        AddModuleOption(*stats);
        AddFormat(*stats);
        AddSettingsFile(*stats);
        AddOutput(*stats);
        // With no --check on this command, exit code 1 is absent from its list, and AddOutput was
        // called with its plain text for --quiet.
        Foot(stats, "qzaddin stats --module clsAccount examples/Example.vbp",
             ExitCodes({kExitUsage, kExitBadInput, "4 the add-in failed on a module"}));
        stats->callback([this] { o.command = Command::Stats; });

        CLI::App* settings =
            app.add_subcommand("settings", "Show the add-in's settings; 'settings set KEY VALUE' "
                                           "changes one, 'settings reset' restores the defaults");
        AddFormat(*settings);
        AddOutput(*settings);
        settings
            ->add_option(
                "--effective", o.effectivePath,
                "Show the settings that apply to the project (or folder) at PATH, and where each comes from")
            ->type_name("PATH");
        AddSettingsFile(*settings);
        // Zero or one inner command: plain "settings" shows the settings, while "settings set" and
        // "settings reset" change them.
        settings->require_subcommand(0, 1);
        const std::string settingsExits =
            ExitCodes({kExitUsage, "3 the settings store is damaged, or a file named is missing or malformed",
                       "4 the add-in failed"});
        Foot(settings, "qzaddin settings set routine LogError", settingsExits, SettingKeysHelp());
        // CLI11 runs the callback of an inner command before that of its parent. If set or reset
        // was given, settingsAction is therefore no longer Show at this point, and --effective
        // does not override it.
        settings->callback([this] {
            o.command = Command::Settings;
            if (!o.effectivePath.empty() && o.settingsAction == SettingsAction::Show)
                o.settingsAction = SettingsAction::Effective;
        });
        CLI::App* set =
            settings->add_subcommand("set", "Change one setting, as the options page's Save does");
        AddOutput(*set);
        // The key names in this text are written by hand, while SettingKeysHelp, the manual and
        // the completion take them from the setting table; a new setting has to be added here as
        // well.
        set->add_option("KEY", o.key,
                        "The setting: routine, error, add, include, line, debug, print, menu, "
                        "select, insert, comment, after or forms (see 'qzaddin settings --help')")
            ->required()
            ->option_text(" ");
        set->add_option("VALUE", o.value,
                        "The new value (0 or 1 for the yes/no settings, 0 to 3 for comment, "
                        "sixteen 0s and 1s for forms)")
            ->required()
            ->option_text(" ");
        Foot(set, "qzaddin settings set include 0", settingsExits, SettingKeysHelp());
        set->callback([this] { o.settingsAction = SettingsAction::Set; });
        CLI::App* reset = settings->add_subcommand("reset", "Restore every setting's default, as the options "
                                                            "page's Defaults does");
        AddOutput(*reset);
        reset->add_flag(
            "--force", o.force,
            "Replace a damaged settings store, keeping a copy of it beside it (settings.ini.damaged)");
        Foot(reset, "qzaddin settings reset", settingsExits);
        reset->callback([this] { o.settingsAction = SettingsAction::Reset; });

        CLI::App* reg =
            app.add_subcommand("register", "Enter the add-in in the IDE's add-in list (vbaddin.ini)");
        AddOutput(*reg);
        Foot(reg, "qzaddin register", ExitCodes({kExitUsage, "4 the list could not be written"}));
        reg->callback([this] { o.command = Command::Register; });

        CLI::App* example =
            app.add_subcommand("example-module", "Print the example error-logging module that "
                                                 "the generated handlers call, as a module file "
                                                 "to add to a project");
        Foot(example, "qzaddin example-module > modErrorLog.bas", ExitCodes({kExitUsage}));
        example->callback([this] { o.command = Command::ExampleModule; });

        CLI::App* completion =
            app.add_subcommand("completion", "Print a shell completion script (bash or zsh)");
        // Takes any word at first; Finish refuses a shell other than bash and zsh, so a run gets
        // as far as CompletionScript with one of these two.
        completion->add_option("SHELL", o.shell, "bash or zsh")->required()->option_text(" ");
        Foot(completion, "qzaddin completion bash > ~/.local/share/bash-completion/completions/qzaddin",
             ExitCodes({kExitUsage}));
        completion->callback([this] { o.command = Command::Completion; });

        // Used when installing: the man page is made from this help (hidden: no group).
        CLI::App* man = app.add_subcommand("man-page", "Print the manual page made from this help");
        // CLI11 leaves a subcommand with an empty group out of the help. ParseCommandLine, ManPage
        // and CompletionScript test the group in the same way, so this one line hides the command
        // everywhere, though it can still be run.
        man->group("");
        man->callback([this] { o.command = Command::ManPage; });

        // Runs last, when every subcommand exists, and puts them under one "Commands" heading. The
        // hidden one must keep its empty group, hence the test. The filter that accepts everything
        // is needed: called without one, get_subcommands returns the subcommands that were parsed,
        // and there are none yet.
        for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
            for (CLI::App* inner : sub->get_subcommands([](CLI::App*) { return true; }))
                inner->group("Commands");
            if (!sub->get_group().empty()) sub->group("Commands");
        }
    }

    // What the parser leaves to us; a message on stderr and false for wrong usage.
    bool Finish() {
        // Finish has to run after app.parse, whose callbacks have set o.command and
        // o.settingsAction by then. This helper lets each check print its message and give up in
        // one statement.
        auto wrong = [](const std::string& text) {
            std::cerr << "qzaddin: " << text << "\n";
            return false;
        };
        if (format != "text" && format != "json") return wrong("--format is text or json, not " + format);
        // With --json alone `format` still holds its default "text", so the flag has to count by
        // itself.
        o.json = format == "json" || jsonFlag;
        if (color == "auto")
            o.color = ColorMode::Auto;
        else if (color == "always")
            o.color = ColorMode::Always;
        else if (color == "never")
            o.color = ColorMode::Never;
        else
            return wrong("--color is auto, always or never, not " + color);
        // Without --line the text is empty and o.line keeps the value it starts with.
        if (!line.empty()) {
            size_t used = 0;
            long value = 0;
            try {
                // `used` receives the number of characters read: for "12x" it is 2 while the text
                // has 3, so the test below refuses what std::stol alone would accept as 12.
                value = std::stol(line, &used);
            } catch (const std::exception&) {
                // Text that is no number, or one too large for long, ends here. The 0 cannot equal
                // the size of a text that is not empty, so the test below refuses it with the same
                // message.
                used = 0;
            }
            if (used != line.size() || value < 1 || value > 1'000'000'000)
                return wrong("--line needs a line number from 1 (not " + line + ")");
            // The upper bound of 1,000,000,000 lies below 2,147,483,647, the largest 32-bit int,
            // so the cast loses nothing where long is wider.
            o.line = static_cast<int>(value);
        }
        // Searches the whole list, so "-" is refused beside other paths wherever it stands, in
        // "a.bas -" as in "- a.bas".
        const bool stdinPath = std::find(o.paths.begin(), o.paths.end(), "-") != o.paths.end();
        if (stdinPath && o.paths.size() != 1)
            return wrong("\"-\" (a module on stdin) is the only PATH when it is given");
        o.fromStdin = stdinPath;
        if (stdinPath && (o.command == Command::Status || o.command == Command::Stats))
            return wrong("\"-\" (a module on stdin) goes with the commands that change code");
        if (!o.stdinFilename.empty() && !stdinPath) return wrong("--stdin-filename goes with the PATH \"-\"");
        if (o.command == Command::Completion && o.shell != "bash" && o.shell != "zsh")
            return wrong("completion: the shells are bash and zsh, not " + o.shell);
        if (o.force && o.settingsAction != SettingsAction::Reset)
            return wrong("--force goes with settings reset");
        // The options page saves every value it shows: a project's would become the user's own.
        if (!o.settingsFile.empty() &&
            (o.settingsAction == SettingsAction::Set || o.settingsAction == SettingsAction::Reset))
            return wrong("--settings goes with showing the settings; settings set and reset change your own");
        return true;
    }
};

// Writes text so that roff prints it as it stands. A backslash becomes \e, and a minus becomes \-
// so that it is not set as a hyphen: "--check" turns into "\-\-check". A full stop or apostrophe
// at the start of a line gets the zero-width \& in front, since roff would otherwise read the line
// as a request.
std::string Escaped(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else if (lineStart && (c == '.' || c == '\''))
            out += std::string("\\&") + c;
        else
            out += c;
        // Only a line break just copied makes the next character the first of a line, so the full
        // stop in "a.bas" stays as it is.
        lineStart = c == '\n';
    }
    return out;
}

} // namespace

// Gives either the options to run with, or none and the exit code to end with. In the second case
// what there was to say has been printed already: help and version on stdout, wrong usage on
// stderr.
ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    auto parser = std::make_unique<Parser>();
    CLI::App& app = parser->app;
    // A first word that names no command is the likeliest slip; say so plainly.
    if (argc > 1 && argv[1][0] != '-') {
        bool known = false;
        std::string names;
        for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
            // A hidden command counts as known and can be run, but the list of names in the
            // message leaves it out.
            known = known || sub->get_name() == argv[1];
            if (!sub->get_group().empty()) names += (names.empty() ? "" : ", ") + sub->get_name();
        }
        if (!known) {
            std::cerr << "qzaddin: " << argv[1] << " is not a command; the commands are: " << names
                      << "\nRun 'qzaddin --help'.\n";
            return {std::nullopt, exitcode::Usage};
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // When a subcommand was parsed, CLI11 passes this call on to it, so "qzaddin tidy --help"
        // shows the help of tidy and not that of the whole tool.
        std::cout << WrapHelp(app.help(), TerminalColumns());
        return {std::nullopt, exitcode::Done};
    } catch (const CLI::CallForAllHelp&) {
        std::cout << WrapHelp(app.help("", CLI::AppFormatMode::All), TerminalColumns());
        return {std::nullopt, exitcode::Done};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::ParseError& e) {
        // The requests for help and version are ParseErrors too in CLI11. Their handlers have to
        // stand before this one, or asking for help would end as wrong usage.
        std::cerr << "qzaddin: " << e.what() << "\nRun 'qzaddin --help' or 'qzaddin COMMAND --help'.\n";
        return {std::nullopt, exitcode::Usage};
    }
    if (!parser->Finish()) return {std::nullopt, exitcode::Usage};
    // The options are copied out, because the parser and everything bound to it end with this
    // function.
    return {parser->o, exitcode::Done};
}

// Editing commands are named from their table, the others by the switch. The default stands for
// ManPage, so a new command outside the table needs a case of its own or it would be called
// man-page.
const char* CommandName(Command command) {
    for (const CommandSpec& edit : kEditCommands)
        if (edit.command == command) return edit.name;
    switch (command) {
    case Command::Status:
        return "status";
    case Command::Stats:
        return "stats";
    case Command::Settings:
        return "settings";
    case Command::Register:
        return "register";
    case Command::ExampleModule:
        return "example-module";
    case Command::Completion:
        return "completion";
    default:
        return "man-page";
    }
}

namespace {

// A line of the manual's source that roff fills: no line starts with a control character.
// Roff text (escaped already) on source lines of at most 80 columns, which roff fills again.
std::string SourceLines(const std::string& roff) {
    constexpr size_t kWidth = 78; // and "\&" before a line that would start like a request
    std::string out, line;
    std::istringstream words(roff);
    // Reading word by word drops the line breaks and runs of blanks in the text, which roff would
    // otherwise keep as extra space. A single word longer than kWidth is not split and gets a line
    // of its own.
    for (std::string word; words >> word;) {
        // The 1 is the blank before the word: a line of 70 characters takes a word of 7, which
        // makes 78, while a word of 8 starts the next line.
        if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line.clear();
        }
        // Breaking the text anew can bring a word such as ".vbp" to the start of a line, which
        // Escaped could not foresee. A word that Escaped has guarded already begins with a
        // backslash, so it is not guarded twice.
        if (line.empty() && (word[0] == '.' || word[0] == '\'')) line = "\\&";
        // Words are parted by a blank, but none follows a lone "\&", which has to touch the word
        // it guards.
        line += (line.empty() || line == "\\&" ? "" : " ") + word;
    }
    // The closing line break lets a caller put a roff request right behind the text.
    return out + line + "\n";
}

// A summary as the manual's sentence: with its full stop.
std::string Sentence(std::string text) {
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

// The order matters: Escaped guards the line starts that the text has, then SourceLines makes new
// ones and guards those. Text that holds roff markup already goes to SourceLines alone, since
// Escaped would turn its backslashes into printed ones.
std::string Filled(const std::string& text) {
    return SourceLines(Escaped(text));
}

// The font changes go round the word after it is escaped; escaped together with it, they would be
// printed as text.
std::string Bold(const std::string& word) {
    return "\\fB" + Escaped(word) + "\\fR";
}

// An option as the manual names it: "-q, --quiet", "--module NAME".
std::string OptionHead(const CLI::Option& opt) {
    std::string head;
    // CLI11 keeps these names without their dashes, so they are put back here, the short names
    // before the long ones.
    for (const std::string& name : opt.get_snames())
        head += (head.empty() ? "" : ", ") + Bold("-" + name);
    for (const std::string& name : opt.get_lnames())
        head += (head.empty() ? "" : ", ") + Bold("--" + name);
    // The same choice as in PlainFormatter: the option text wins over the type name, and a flag,
    // whose type size is 0, shows no value. Help and manual thus name an option alike.
    std::string value = opt.get_option_text().empty() ? opt.get_type_name() : opt.get_option_text();
    if (opt.get_type_size() != 0 && !value.empty()) head += " \\fI" + Escaped(value) + "\\fR";
    return head;
}

// An example on lines the manual's 80 columns hold (its text starts at column 12).
std::string ExampleLines(const std::string& example) {
    // The sum behind the number: 66 characters, then a blank and the backslash make 68, and with
    // the 12 columns in front of them the line fills 80.
    constexpr size_t kRoom = 66; // and room for the backslash that continues the line
    std::string out, rest = example;
    while (rest.size() > kRoom) {
        const size_t cut = rest.rfind(' ', kRoom);
        if (cut == std::string::npos || cut == 0) break;
        // roff prints \e as a backslash, so the reader sees a command that the shell continues on
        // the next line and can copy it as it stands.
        out += Escaped(rest.substr(0, cut)) + " \\e\n";
        rest = "    " + rest.substr(cut + 1);
    }
    return out + Escaped(rest) + "\n";
}

// The manual's longer wording of the codes that the commands list through ExitCodes. The two are
// kept apart by hand, so a change in what a code means belongs in both.
const char* const kExitStatus[][2] = {
    {"0", "Done."},
    {"1", "--check found something to fix: with status, a routine is MISSING, IN ERROR or EXTRA CODE, or a "
          "module the project names was left out; with a command that changes code, a file would change."},
    {"2", "Wrong usage: an unknown command or option, or a value it does not take."},
    {"3", "Bad input: a file missing, unreadable or malformed, an unknown module or routine, or nothing to "
          "work on. Nothing is written."},
    {"4", "Refused: a read-only module, a failure inside an operation, or the machine (memory, a full "
          "disk). That module's file is left as it was."},
};

} // namespace

// Builds the page as roff source, section by section in the order it is printed. The Parser here
// parses nothing: only its commands, options and descriptions are read, and its Options stay
// unused.
std::string ManPage() {
    Parser parser;
    CLI::App& app = parser.app;
    auto visible = [](CLI::App* s) { return !s->get_group().empty(); };
    // The date and the version are string literals that the preprocessor puts in, joined with
    // their neighbours when compiling. A page therefore changes only with a new build.
    std::string page = ".TH QZADDIN 1 " QZ_BUILD_DATE " \"qzaddin " QZ_VERSION_TEXT "\" \"User Commands\"\n"
                       ".nh\n.ad l\n"; // no hyphens in option names, no stretched blanks
    page += ".SH NAME\nqzaddin \\- standard error handling, line numbers and tidy code for VB6 projects\n";
    // The synopsis is written by hand, so a new command of a different shape has to be added here.
    // Requests such as .RI and .BR set their arguments in two fonts in turn: ".RI [ OPTIONS ]"
    // prints an italic word between upright brackets.
    page += ".SH SYNOPSIS\n.B qzaddin\n.I COMMAND\n.RI [ OPTIONS ]\n.IR PATH ...\n.br\n"
            ".B qzaddin settings\n.RB [ set\n.IR KEY \" \" VALUE\n.RB | \" reset\" ]\n.RI [ OPTIONS ]\n.br\n"
            ".B qzaddin\n.BR register \" | \" example\\-module \" | \" completion\n.I SHELL\n.br\n"
            ".B qzaddin\n.BR \\-\\-help \" | \" \\-\\-version\n";
    page +=
        ".SH DESCRIPTION\n" + Filled(app.get_description()) + ".PP\n" +
        Filled("PATH is a project (.vbp), a project group (.vbg) or module files (.bas .cls .frm .ctl .pag "
               ".dob); module files given without a project form one Standard EXE project named "
               "\"Project1\". The first project named is the active one. A module file that a project "
               "names but that is missing is left out with a warning, as VB6 does, unless --strict is "
               "given. With the PATH \"-\" a command that changes code reads one module from standard "
               "input and writes the result to standard output.") +
        ".PP\n" +
        Filled("The commands act as the add-in's own window does: a whole module as its module toolbar, "
               "--routine as its routine toolbar, --line as the code window's command at the cursor. "
               "Files are written only when they change, atomically, keeping their encoding, line ends "
               "and hidden attribute lines. A module that lies outside the repository of the project or "
               "group named (the nearest folder above its file that holds .git, or that file's own "
               "folder) is read but not written, with a warning naming it, unless --allow-outside is "
               "given.");

    page += ".SH COMMANDS\n";
    // Each visible command is followed at once by its inner ones, so "settings set" and "settings
    // reset" come right after "settings". The COMMANDS and OPTIONS sections both walk this list.
    std::vector<CLI::App*> commands;
    for (CLI::App* sub : app.get_subcommands(visible)) {
        commands.push_back(sub);
        for (CLI::App* inner : sub->get_subcommands([](CLI::App*) { return true; }))
            commands.push_back(inner);
    }
    // The parent of a top command is the app, which has no parent itself. Only an inner command
    // therefore gets its parent's name in front: "tidy" stays "tidy", while "set" becomes
    // "settings set".
    auto nameOf = [](const CLI::App* sub) {
        const CLI::App* parent = sub->get_parent();
        return parent && parent->get_parent() ? parent->get_name() + " " + sub->get_name() : sub->get_name();
    };
    for (CLI::App* sub : commands) {
        page += ".TP\n" + Bold(nameOf(sub));
        // Arguments come right after the command's name, on the same line. One that may take
        // several values, as PATH does, is followed by "...".
        for (const CLI::Option* opt : sub->get_options())
            if (opt->get_positional())
                page +=
                    " \\fI" + Escaped(opt->get_name()) + "\\fR" + (opt->get_expected_max() > 1 ? "..." : "");
        page += "\n" + Filled(Sentence(sub->get_description()));
        std::string options;
        // --help is left out of each command's list because the OPTIONS section explains it once
        // for all of them.
        for (const CLI::Option* opt : sub->get_options())
            if (!opt->get_positional() && opt->get_name() != "--help")
                options += (options.empty() ? "" : ", ") + OptionHead(*opt);
        // Calls SourceLines and not Filled, because OptionHead has escaped its parts and added
        // font changes that must stay as they are.
        if (!options.empty()) page += ".br\n" + SourceLines("Options: " + options + ".");
        // Notes are printed for status only. Those of settings and settings set hold the list of
        // keys, which the Settings section below gives in its own form.
        for (const Parser::Notes& n : parser.notes)
            if (n.command == sub && !n.more.empty() && sub->get_name() == "status")
                page += ".IP\n" + Filled(n.more);
    }
    page += ".SS Settings\n" + Filled("The keys of settings set, with their defaults; 1 is yes, 0 is no.");
    for (const AddIn::SettingSpec& s : AddIn::SettingTable())
        page += ".TP\n" + Bold(s.key) + "\n" + Filled(Sentence(s.help));
    page += ".PP\n" + Filled(kProjectSettingsHelp);

    page += ".SH OPTIONS\n";
    // Each option once, with each of its meanings and the commands it has that meaning for.
    struct Meaning {
        std::string text, commands;
    };
    // A vector and not a map, so that the options keep the order in which the commands first show
    // them. A command adds few of them, and a linear search is enough.
    std::vector<std::pair<const CLI::Option*, std::vector<Meaning>>> options;
    for (CLI::App* sub : commands) {
        for (const CLI::Option* opt : sub->get_options()) {
            if (opt->get_positional()) continue;
            // Each subcommand has Option objects of its own, so the same option is recognised by
            // its name and not by its address. The object met first is the one whose head is
            // printed later.
            auto known = std::find_if(options.begin(), options.end(),
                                      [&](const auto& o) { return o.first->get_name() == opt->get_name(); });
            if (known == options.end()) known = options.insert(options.end(), {opt, {}});
            // Equal descriptions count as one meaning, and the command is added to it. --quiet has
            // two texts, one for commands with --check and one for the rest, so it ends up with
            // two meanings; --module has one text and a single meaning.
            auto meaning = std::find_if(known->second.begin(), known->second.end(),
                                        [&](const Meaning& m) { return m.text == opt->get_description(); });
            if (meaning == known->second.end())
                known->second.push_back({opt->get_description(), nameOf(sub)});
            else
                meaning->commands += ", " + nameOf(sub);
        }
    }
    // These two are written by hand, and the loop below passes over their names so that they do
    // not appear twice.
    page += ".TP\n" + Bold("-h") + ", " + Bold("--help") + "\n" +
            Filled("Show the help of the tool, or of the command it follows, folded to the terminal's width, "
                   "and exit.") +
            ".TP\n" + Bold("-V") + ", " + Bold("--version") + "\n" + Filled("Show the version and exit.");
    for (const auto& [opt, meanings] : options) {
        if (opt->get_name() == "--help" || opt->get_name() == "--version") continue;
        page += ".TP\n" + OptionHead(*opt) + "\n";
        for (size_t i = 0; i < meanings.size(); ++i) {
            if (i > 0) page += ".br\n";
            // The commands are named only where an option means different things in them. For
            // --module the text stands alone; each text of --quiet begins with "With" and the
            // names of its commands.
            page += Filled((meanings.size() > 1 ? "With " + meanings[i].commands + ": " : std::string()) +
                           meanings[i].text + ".");
        }
    }

    page += ".SH EXIT STATUS\n";
    for (const auto& [code, text] : kExitStatus)
        page += ".TP\n.B " + std::string(code) + "\n" + Filled(text);

    page +=
        ".SH FILES\n.TP\n.I $XDG_CONFIG_HOME/qzAddIn2/settings.ini\n" +
        Filled("The user's settings (default ~/.config/qzAddIn2/settings.ini), section [ErrorHandling]; the "
               "same store whichever program hosts the add-in. Written by settings set and settings reset "
               "only; every other command reads it.") +
        ".TP\n.I $XDG_CONFIG_HOME/vbaddin.ini\n" + Filled("The IDE's add-in list, which register writes.") +
        ".TP\n.I qzaddin.ini\n" +
        Filled(
            "Project settings, in the project's folder or in a folder above it up to the repository's "
            "root; never written. Used only when it and its folder belong to you (or root) and no other user "
            "or group may write them.");
    page += ".SH ENVIRONMENT\n.TP\n.B XDG_CONFIG_HOME\n" +
            Filled("Where the settings and the add-in list live (default ~/.config).") +
            ".TP\n.B NO_COLOR\n" +
            Filled("When set and not empty, no colour (as --color never, unless --color always).") +
            ".TP\n.B TERM\n" + Filled("dumb: no colour, and no progress line.") + ".TP\n.B COLUMNS\n" +
            Filled("The width --help folds to when standard output is not a terminal (default 80).");

    page += ".SH EXAMPLES\n";
    for (const Parser::Notes& n : parser.notes) {
        // Comparing addresses tells the first entry, which follows the section heading directly;
        // the others need a new paragraph before them.
        if (&n != &parser.notes.front()) page += ".PP\n";
        // Between .EX and .EE roff keeps the line breaks as written, which is why the example goes
        // through ExampleLines and is not filled like the sentence above it.
        page += Filled(Sentence(n.command->get_description())) + ".PP\n.RS 4\n.EX\n" +
                ExampleLines(n.example) + ".EE\n.RE\n";
    }
    return page;
}

namespace {

// The names of the modules the project and module files on the command line
// hold: a .vbp's Module= and Class= names, and the VB_Name of each module file.
const char* const kBashModules = R"sh(_qzaddin_vbname() {
    sed -n 's/^Attribute VB_Name = "\([^"]*\)".*/\1/p' "$1" 2>/dev/null | head -n 1
}
_qzaddin_modules() {
    local w f line
    for w in "${COMP_WORDS[@]}"; do
        case ${w,,} in
        *.vbp)
            while IFS= read -r line; do
                line=${line%$'\r'}
                case $line in
                Module=*|Class=*) line=${line#*=}; echo "${line%%;*}" ;;
                Form=*|UserControl=*|PropertyPage=*|UserDocument=*)
                    f=${line#*=}; _qzaddin_vbname "$(dirname -- "$w")/${f//\\//}" ;;
                esac
            done < "$w" 2>/dev/null ;;
        *.bas|*.cls|*.frm|*.ctl|*.pag|*.dob) _qzaddin_vbname "$w" ;;
        esac
    done
}
)sh";

// The same two functions as for bash, in zsh's terms: $words for COMP_WORDS, ${(L)w} for lower
// case and print -r for echo. "Module=modMain; modMain.bas" is cut at the semicolon and gives
// modMain without opening the file; a Form= line holds only a file, whose backslashes become
// slashes before its VB_Name is read. A change to the rules belongs in both scripts.
const char* const kZshModules = R"sh(_qzaddin_vbname() {
    sed -n 's/^Attribute VB_Name = "\([^"]*\)".*/\1/p' "$1" 2>/dev/null | head -n 1
}
_qzaddin_modules() {
    local w f line
    for w in $words; do
        case ${(L)w} in
        (*.vbp)
            while IFS= read -r line; do
                line=${line%$'\r'}
                case $line in
                (Module=*|Class=*) line=${line#*=}; print -r -- "${line%%;*}" ;;
                (Form=*|UserControl=*|PropertyPage=*|UserDocument=*)
                    f=${line#*=}; _qzaddin_vbname "$(dirname -- "$w")/${f//\\//}" ;;
                esac
            done < "$w" 2>/dev/null ;;
        (*.bas|*.cls|*.frm|*.ctl|*.pag|*.dob) _qzaddin_vbname "$w" ;;
        esac
    done
}
)sh";

} // namespace

// Collects the commands, their options and the fixed values from an unused Parser, then writes
// them into the script of the shell named. Any shell other than bash and zsh gives an empty text.
std::string CompletionScript(const std::string& shell) {
    Parser parser;
    CLI::App& app = parser.app;
    std::vector<std::pair<std::string, std::string>> commands; // name, its options
    std::map<std::string, std::string> values;                 // an option with a fixed set of values: them
    for (CLI::App* sub : app.get_subcommands([](CLI::App* s) { return !s->get_group().empty(); })) {
        std::string options;
        for (const CLI::Option* opt : sub->get_options()) {
            for (const std::string& name : opt->get_lnames())
                options += (options.empty() ? "--" : " --") + name;
            for (const std::string& name : opt->get_snames())
                options += (options.empty() ? "-" : " -") + name;
            // "text|json": the words the option takes.
            std::string words = opt->get_type_name();
            // A bar in the type name marks a fixed set of words: "auto|always|never" becomes "auto
            // always never" under --color. Options with free values have no bar and are passed
            // over.
            if (opt->get_positional() || words.find('|') == std::string::npos) continue;
            std::replace(words.begin(), words.end(), '|', ' ');
            // An option that several commands share is stored again for each of them; its words
            // are the same, so one entry per name is enough.
            values[opt->get_name()] = words;
        }
        // Inner commands go into the same list as the options, told apart only by having no dash
        // in front. Both scripts rely on that when they sort the words again.
        for (CLI::App* inner : sub->get_subcommands([](CLI::App*) { return true; }))
            options += " " + inner->get_name();
        commands.emplace_back(sub->get_name(), options);
    }
    std::string names, keys;
    for (const auto& [name, options] : commands)
        names += (names.empty() ? "" : " ") + name;
    for (const AddIn::SettingSpec& setting : AddIn::SettingTable())
        keys += (keys.empty() ? "" : " ") + std::string(setting.key);
    std::ostringstream out;
    if (shell == "bash") {
        // The quotes and line breaks are escaped for C++, while the dollar signs belong to the
        // script and are worked out by the shell when Tab is pressed. Word 1 is the command
        // itself, so the names of the commands are offered there.
        out << "# bash completion for qzaddin\n"
            << kBashModules
            << "_qzaddin() {\n"
               "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} words\n"
               "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
               "        COMPREPLY=($(compgen -W \""
            << names
            << " --help --version\" -- \"$cur\"))\n"
               "        return\n    fi\n"
               "    case $prev in\n";
        // Goes by the word before the cursor: after --color the script offers auto, always and
        // never, and returns before it looks at the command.
        for (const auto& [option, words] : values)
            out << "    " << option << ") COMPREPLY=($(compgen -W \"" << words
                << "\" -- \"$cur\")); return ;;\n";
        // Module names are read from the files on the command line at the moment of completing, so
        // they follow the project. Routines, line numbers and the stdin name get an empty list,
        // which keeps file names from being offered in their place.
        out << "    --module) COMPREPLY=($(compgen -W \"$(_qzaddin_modules)\" -- \"$cur\")); return ;;\n"
               "    --routine|--line|--stdin-filename) COMPREPLY=(); return ;;\n"
               "    esac\n"
               "    if [ \"${COMP_WORDS[1]}\" = settings ] && [ \"${COMP_WORDS[2]}\" = set ] && "
               "[ \"$COMP_CWORD\" -eq 3 ]; then\n"
               "        COMPREPLY=($(compgen -W \""
            << keys
            << "\" -- \"$cur\"))\n"
               "        return\n    fi\n"
               "    case ${COMP_WORDS[1]} in\n";
        for (const auto& [name, options] : commands)
            out << "    " << name << ") words=\"" << options << "\" ;;\n";
        // A word that starts with a dash is completed from the options. Otherwise the words
        // without a dash are offered, which are the inner commands of settings, together with file
        // names.
        out << "    esac\n"
               "    if [[ $cur == -* ]]; then\n"
               "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
               "    else\n"
               "        local w subs=\"\"\n"
               "        for w in $words; do [[ $w == -* ]] || subs+=\" $w\"; done\n"
               "        COMPREPLY=($(compgen -W \"$subs\" -- \"$cur\") $(compgen -f -- \"$cur\"))\n"
               "    fi\n}\ncomplete -o filenames -F _qzaddin qzaddin\n";
    } else if (shell == "zsh") {
        // The #compdef line has to be the first of the script: zsh's completion system reads it
        // there to learn which command the function serves.
        out << "#compdef qzaddin\n# zsh completion for qzaddin\n"
            << kZshModules
            << "_qzaddin() {\n"
               "    if (( CURRENT == 2 )); then\n"
               "        compadd -- "
            << names
            << "\n"
               "        return\n    fi\n"
               "    case $words[CURRENT-1] in\n";
        for (const auto& [option, words] : values)
            out << "    (" << option << ") compadd -- " << words << "; return ;;\n";
        // zsh counts words from 1 with the program itself as the first, so CURRENT is 4 at the KEY
        // of "settings set KEY", where bash's COMP_CWORD is 3.
        out << "    (--module) compadd -- $(_qzaddin_modules); return ;;\n"
               "    (--routine|--line|--stdin-filename) return ;;\n"
               "    esac\n"
               "    if [[ $words[2] == settings && $words[3] == set && CURRENT -eq 4 ]]; then\n"
               "        compadd -- "
            << keys
            << "\n        return\n    fi\n"
               "    local -a opts\n    case $words[2] in\n";
        for (const auto& [name, options] : commands)
            out << "    " << name << ") opts=(" << options << ") ;;\n";
        // ${opts:#-*} drops the elements that start with a dash, leaving the inner commands;
        // _files then adds the file names.
        out << "    esac\n"
               "    if [[ $PREFIX == -* ]]; then\n        compadd -- $opts\n    else\n"
               "        compadd -- ${opts:#-*}\n        _files\n    fi\n}\n"
               "_qzaddin \"$@\"\n";
    }
    return out.str();
}

} // namespace cli
