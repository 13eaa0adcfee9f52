#pragma once
// Runs the built qzaddin on copies of projects in a temporary folder, with a
// settings store of its own, and reads back what it printed and wrote.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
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

    // Run in two halves, for runs that overlap: Start spawns qzaddin (no whileRunning),
    // Finish waits for it (up to `timeout`) and reads what it printed.
    struct Running {
        pid_t pid = -1;
        std::filesystem::path outFile, errFile;
        int master = -1, slave = -1; // the terminal of a stdinTty run
    };
    Running Start(const std::vector<std::string>& args, bool stdinTty = false, const std::string& input = {});
    Result Finish(Running& running);

    std::filesystem::path dir;                 // the test's folder, the working folder of every run
    std::filesystem::path config;              // XDG_CONFIG_HOME of every run
    std::chrono::milliseconds timeout{120000}; // a run that takes longer is killed (SIGKILL)
    std::vector<std::string> extraEnv;         // NAME=value added to every run's environment
    std::filesystem::path stdinFrom;           // when set (and stdin is no terminal), the file stdin reads
    // Called with the child's pid as soon as it runs, before waiting for it.
    std::function<void(pid_t)> whileRunning;

private:
    int m_started = 0; // runs started, which name their output files
};

// A module file of CR LF lines with its VB_Name.
std::string BasModule(const std::string& name, const std::vector<std::string>& lines);

} // namespace qzcli
