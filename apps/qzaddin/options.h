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
};

enum class SettingsAction { Show, Set, Reset };

struct Options {
    Command command = Command::Status;
    std::vector<std::string> paths;
    std::vector<std::string> modules;  // --module
    std::vector<std::string> routines; // --routine
    int line = 0;                      // --line; 0 when not given
    bool dryRun = false;
    bool yes = false;
    bool noWait = false; // --no-wait: refuse at once when another run writes into the same folder
    bool check = false;
    bool strict = false; // --strict: a module a project names must be there
    bool json = false; // --format json
    SettingsAction settingsAction = SettingsAction::Show;
    std::string key, value; // settings set KEY VALUE
};

// The parsed options, or the exit code when parsing ends the run (0 after
// --help or --version, 2 for wrong usage, with the message already printed).
struct ParsedCommandLine {
    std::optional<Options> options;
    int exitCode = 0;
};
ParsedCommandLine ParseCommandLine(int argc, char** argv);

} // namespace cli
