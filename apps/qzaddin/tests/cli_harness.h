#pragma once
// Runs the built qzaddin on copies of projects in a temporary folder, with a
// settings store of its own, and reads back what it printed and wrote.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qzcli {

struct Result {
    int exit = -1; // the exit code, or 128 + the signal that ended it
    std::string out, err;
    bool timedOut = false; // it ran past CliTest::timeout and was killed
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Every file under `root`, by its path relative to it, with its bytes.
using Tree = std::map<std::string, std::string>;
Tree Snapshot(const std::filesystem::path& root);

// `diff` (as --dry-run prints it) applied to the files under `root`.
void ApplyUnifiedDiff(const std::filesystem::path& root, const std::string& diff);

// The program the tests run: $QZADDIN_BINARY, else the one built beside them.
std::string Binary();
// The words that run it, from $QZADDIN_LAUNCHER (for instance `wine64` for the
// Windows build's qzaddin.exe); empty when it runs on its own.
std::vector<std::string> Launcher();
bool UnderLauncher();
// An absolute path as the program under test prints it (under Wine: Z:\ and backslashes).
std::string NativePath(const std::filesystem::path& absolute);

class CliTest : public ::testing::Test {
protected:
    CliTest();
    ~CliTest() override;

    // A copy of examples/ (or of another folder) under the test's folder; returns the copy.
    std::filesystem::path CopyOf(const std::filesystem::path& source, const std::string& name = "ex");
    std::filesystem::path Examples() { return CopyOf(std::filesystem::path(QZ_SOURCE_DIR) / "examples"); }

    // Runs qzaddin with `args` in the test's folder; `stdinTty`: stdin is a terminal
    // that holds `input`.
    Result Run(const std::vector<std::string>& args, bool stdinTty = false, const std::string& input = {});

    // The settings store of the runs (a file under `config`, or the registry of the
    // launcher's Windows): whether it holds anything, one section's values, and values put there.
    bool StoreExists();
    // The store as the program names it: its file, or its registry key.
    std::string StoreName() const;
    // No run has left settings of ours anywhere: no store, nothing in `config`
    // (under a launcher, whose %APPDATA% holds the system's files too: none of ours there).
    bool NothingStored();
    std::map<std::string, std::string> StoredValues(const std::string& section);
    void StoreValues(const std::string& section,
                     const std::vector<std::pair<std::string, std::string>>& values);

    // Run in two halves, for runs that overlap: Start spawns qzaddin (no whileRunning),
    // Finish waits for it (up to `timeout`) and reads what it printed.
    struct Running {
        pid_t pid = -1;
        std::filesystem::path outFile, errFile;
        int master = -1, slave = -1;               // the terminal of a stdinTty run
        std::optional<std::string> typeAtQuestion; // under a launcher: typed when the question shows
    };
    Running Start(const std::vector<std::string>& args, bool stdinTty = false, const std::string& input = {});
    Result Finish(Running& running);
    // A run started with QZADDIN_TEST_STOP_AT: waits until it stops there (false when it
    // ended first), and lets it go on. A POSIX run stops (SIGSTOP); one under a
    // launcher makes the file kStopFile in the working folder and waits for it to go.
    bool AwaitStop(pid_t pid);
    void Resume(pid_t pid);
    static constexpr const char* kStopFile = "qzaddin-stopped";

    std::filesystem::path dir; // the test's folder, the working folder of every run
    // XDG_CONFIG_HOME of every run; under a launcher, the %APPDATA% of its Windows user.
    std::filesystem::path config;
    std::chrono::milliseconds timeout{120000}; // a run that takes longer is killed (SIGKILL)
    std::vector<std::string> extraEnv;         // NAME=value added to every run's environment
    std::vector<std::string> wrapper;          // words run before the program (one that sets limits, say)
    std::filesystem::path stdinFrom;           // when set (and stdin is no terminal), the file stdin reads
    // Called with the child's pid as soon as it runs, before waiting for it.
    std::function<void(pid_t)> whileRunning;

private:
    std::string StoreKey() const;
    std::string m_registryKey; // under a launcher: the registry key of this test's settings
    int m_started = 0;         // runs started, which name their output files
};

// The lines, each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines);
// A module file of CR LF lines with its VB_Name.
std::string BasModule(const std::string& name, const std::vector<std::string>& lines);

} // namespace qzcli
