// qzaddin: the coding add-in applied to VB6 projects on disk.
#include <cstdio>
#include <exception>
#include <new>

#include "actions.h"
#include "cli_error.h"
#include "errors/vb_error.h"
#include "machine_failure.h"
#include "options.h"
#include "platform/interruptions.h"
#include "register_command.h"
#include "session.h"
#include "settings_command.h"
#include "stats_report.h"
#include "status_report.h"
#include "terminal.h"
#include "test_stops.h"
#include "text_encoding.h"

#if defined(_WIN32)
#include <string>
#include <vector>

#include "platform/wide.h"
#endif

namespace {

// Hands the options to the handler of their command and returns its exit code.
int Run(const cli::Options& options, const cli::Terminal& terminal) {
    using cli::Command;
    switch (options.command) {
    case Command::Status:
        return cli::RunStatus(options, terminal);
    case Command::Stats:
        return cli::RunStats(options, terminal);
    case Command::Settings:
        return cli::RunSettings(options, terminal);
    case Command::Register:
        return cli::RunRegister(terminal, options.quiet);
    case Command::ExampleModule:
        return cli::RunExampleModule();
    case Command::Completion: {
        const std::string script = cli::CompletionScript(options.shell);
        std::fwrite(script.data(), 1, script.size(), stdout);
        return cli::exitcode::Done;
    }
    case Command::ManPage: {
        const std::string page = cli::ManPage();
        std::fwrite(page.data(), 1, page.size(), stdout);
        return cli::exitcode::Done;
    }
    // The editing commands have no case of their own and arrive here; so would a new command that
    // was given no case above.
    default:
        return cli::RunEditCommand(options, terminal);
    }
}

int Main(int argc, char** argv) {
    platform::InstallInterruptionHandling();
    cli::Session::StopAt(cli::TestStopsFromEnvironment());
    cli::PrepareConsole();
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(argc, argv);
    // Without options the command line has been dealt with already (help, version or wrong usage),
    // and its exit code ends the run.
    if (!parsed.options) return parsed.exitCode;
    // Comes after parsing, since --color has a say in it.
    const cli::Terminal terminal = cli::Terminal::Detect(parsed.options->color);
    cli::Session::EndProcessWithSession();
    try {
        return Run(*parsed.options, terminal);
    } catch (const cli::CliError& e) {
        // Flushed first, so that output already produced stands before the message when both
        // streams go to one place.
        std::fflush(stdout);
        // An error with an empty message says nothing here and passes on its exit code only.
        if (*e.what()) std::fprintf(stderr, "qzaddin: %s\n", e.what());
        return e.Code();
    } catch (const vb::Error& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "qzaddin: %s (error %d, %s)\n", cli::DisplayText(e.Description()).c_str(),
                     e.Number(), cli::DisplayText(e.Source()).c_str());
        return cli::exitcode::Refused;
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        // bad_alloc derives from std::exception, so this handler has to stand before the general
        // one; otherwise the message would not say what was being worked on.
        std::fprintf(stderr, "qzaddin: %s\n", cli::OutOfMemoryText(cli::WorkingOn()).c_str());
        return cli::exitcode::Refused;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "qzaddin: %s\n", e.what());
        return cli::exitcode::Refused;
    }
}

} // namespace

#if defined(_WIN32)
// The arguments as the system holds them (UTF-16), passed on in UTF-8.
int wmain(int argc, wchar_t** wargv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(platform::Narrow(wargv[i]));
    // The pointers are taken only once `args` is full: a vector that grows moves its strings, and
    // pointers taken earlier could be left dangling.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // argv[argc] is null, as a C program expects; it is not counted in argc.
    argv.push_back(nullptr);
    return Main(argc, argv.data());
}
#else
int main(int argc, char** argv) {
    return Main(argc, argv);
}
#endif
