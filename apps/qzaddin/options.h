#pragma once
// The command line: commands, their options and their help.
#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class Command {
    Status,
    AddErrorHandling,
    ReplaceErrorHandling,
    RemoveErrorHandling,
    AddLineNumbers,
    RemoveLineNumbers,
    Tidy,
    DeleteRoutine,
    Comment,
    Stats,
    Settings,
    Register,
    ExampleModule,
    Completion,
    ManPage,
};

enum class SettingsAction { Show, Set, Reset, Effective };

// --color: auto follows the terminal (and NO_COLOR, TERM=dumb).
enum class ColorMode { Auto, Always, Never };

struct Options {
    Command command = Command::Status;
    std::vector<std::string> paths;
    std::vector<std::string> modules;  // --module
    std::vector<std::string> routines; // --routine
    int line = 0;                      // --line; 0 when not given
    bool dryRun = false;
    bool yes = false;
    bool noWait = false; // --no-wait: refuse at once when another run writes into the same folder
    int jobs = 0;        // -j N: processes working on the modules; 0: QZADDIN_JOBS, else the processors
    bool check = false;
    bool strict = false;          // --strict: a module a project names must be there
    bool allowOutside = false;    // --allow-outside: write modules outside the project's repository too
    bool verbose = false;         // --verbose: say which settings files are in force
    bool json = false;            // --format json
    bool quiet = false;           // --quiet: only errors and what --check reports
    bool keepLineNumbers = false; // tidy --keep-line-numbers: number again the routines that were numbered
    ColorMode color = ColorMode::Auto;
    std::string settingsFile;  // --settings FILE: the project settings to use
    std::string stdinFilename; // --stdin-filename: the name (and so the type) of the module read from stdin
    SettingsAction settingsAction = SettingsAction::Show;
    std::string key, value;    // settings set KEY VALUE
    std::string effectivePath; // settings --effective PATH
    bool force = false;        // settings reset --force
    std::string shell;         // completion SHELL

    // The one PATH was "-": the module comes from stdin and its result goes to stdout.
    bool fromStdin = false;
    bool FromStdin() const { return fromStdin; }
    // Nothing is written: --dry-run or --check.
    bool WritesNothing() const { return dryRun || check; }
};

// The parsed options, or the exit code when parsing ends the run (0 after
// --help or --version, 2 for wrong usage, with the message already printed).
struct ParsedCommandLine {
    std::optional<Options> options;
    int exitCode = 0;
};
ParsedCommandLine ParseCommandLine(int argc, char** argv);

// The command's name on the command line ("add-error-handling").
const char* CommandName(Command command);

// The help of the tool and of every command, as a man page (roff).
std::string ManPage();
// A completion script for `shell` ("bash" or "zsh"); "" for another shell.
std::string CompletionScript(const std::string& shell);

} // namespace cli
