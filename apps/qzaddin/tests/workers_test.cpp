// Whole-project commands in several processes: the same output, exit code and
// files as the run that works on one module after another.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "cli_harness.h"
#include "generated_projects.h"

namespace {

namespace fs = std::filesystem;
using qzcli::ReadFile;
using qzcli::Result;
using qzcli::Snapshot;

class Workers : public qzcli::CliTest {
protected:
    // Runs `args` on a fresh copy of `source` (as "p"), with `jobs` processes (-j), or
    // through QZADDIN_JOBS when `byEnvironment`; the result and the files afterwards.
    std::pair<Result, qzcli::Tree> RunOn(const fs::path& source, std::vector<std::string> args,
                                         const std::string& jobs, bool byEnvironment = false) {
        fs::remove_all(dir / "p");
        CopyOf(source, "p");
        Prepare(dir / "p");
        extraEnv.clear();
        if (byEnvironment)
            extraEnv.push_back("QZADDIN_JOBS=" + jobs);
        else
            args.insert(args.begin() + 1, {"-j", jobs});
        Result r = Run(args);
        return {r, Snapshot(dir / "p")};
    }
    // What each case does to its copy before the run.
    std::function<void(const fs::path&)> Prepare = [](const fs::path&) {};
};

// A module with code of its own after Exit_Routine (a question each), one too
// long to number (an error report), and a read-only one (a refusal).
void AddTroubles(const fs::path& project) {
    qzcli::WriteFile(project / "modExtra.bas",
                     qzcli::BasModule("modExtra", {"Option Explicit", "", "Public Sub Extra()",
                                                   "    On Error GoTo Error_Routine", "    x = 1",
                                                   "Exit_Routine:", "    Exit Sub",
                                                   "Error_Routine:", "    MsgBox 1", "End Sub"}));
    std::vector<std::string> huge{"Option Explicit", "", "Public Sub Huge()"};
    for (int i = 0; i < 10001; ++i)
        huge.push_back("    x = " + std::to_string(i));
    huge.push_back("End Sub");
    qzcli::WriteFile(project / "modHuge.bas", qzcli::BasModule("modHuge", huge));
    fs::permissions(project / "modMain.bas", fs::perms::owner_write, fs::perm_options::remove);
    std::ofstream(project / "Example.vbp", std::ios::app) << "Module=modExtra; modExtra.bas\r\n"
                                                          << "Module=modHuge; modHuge.bas\r\n";
}

TEST_F(Workers, EveryCommandSaysAndWritesWhatOneProcessDoes) {
    const auto generated = qztest::GeneratedProject(11, 6000);
    ASSERT_TRUE(generated);
    const fs::path examples = fs::path(QZ_SOURCE_DIR) / "examples";
    std::string generatedVbp, someModule;
    for (const auto& entry : fs::directory_iterator(*generated)) {
        if (entry.path().extension() == ".vbp") generatedVbp = "p/" + entry.path().filename().string();
        if (entry.path().extension() == ".bas") someModule = entry.path().stem().string();
    }
    struct Case {
        fs::path source;
        std::vector<std::string> args;
        bool troubles;
    };
    const Case cases[] = {
        {examples, {"add-error-handling", "p/Example.vbp"}, true},
        {examples, {"remove-error-handling", "--yes", "p/Example.vbp"}, true},
        {examples, {"add-line-numbers", "p/Example.vbp"}, true},
        {examples, {"tidy", "--dry-run", "p/Example.vbp"}, true},
        {*generated, {"add-error-handling", generatedVbp}, false},
        {*generated, {"add-line-numbers", "--check", generatedVbp}, false},
        {*generated, {"add-line-numbers", "--dry-run", generatedVbp}, false},
        {*generated, {"remove-error-handling", "--yes", generatedVbp}, false},
        {*generated, {"tidy", "--module", someModule, generatedVbp}, false},
        {examples, {"status", "--check", "p/Example.vbp"}, true},
        {*generated, {"status", "--format", "json", generatedVbp}, false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += arg + " ";
        SCOPED_TRACE(line);
        Prepare = [&](const fs::path& copy) {
            if (c.troubles) AddTroubles(copy);
        };
        const auto [alone, aloneFiles] = RunOn(c.source, c.args, "1");
        for (const bool byEnvironment : {false, true}) {
            const auto [shared, sharedFiles] = RunOn(c.source, c.args, "3", byEnvironment);
            EXPECT_EQ(shared.exit, alone.exit) << shared.err;
            EXPECT_EQ(shared.out, alone.out);
            EXPECT_EQ(shared.err, alone.err);
            EXPECT_TRUE(sharedFiles == aloneFiles) << "the files differ";
        }
        // Each case does what it is there for: something refused, asked, changed or found.
        EXPECT_NE(alone.exit, 2) << alone.err;
        if (c.troubles) {
            EXPECT_NE(alone.exit, 0) << alone.err;
        }
    }
}

TEST_F(Workers, AWorkerKilledMidwayLeavesItsModulesToTheRun) {
    const auto generated = qztest::GeneratedProject(12, 60000);
    ASSERT_TRUE(generated);
    std::string vbp;
    for (const auto& entry : fs::directory_iterator(*generated))
        if (entry.path().extension() == ".vbp") vbp = "p/" + entry.path().filename().string();
    const std::vector<std::string> args{"tidy", vbp};
    const auto [alone, aloneFiles] = RunOn(*generated, args, "1");
    ASSERT_EQ(alone.exit, 0) << alone.err;
    // The first worker the run forks is killed as soon as it is there.
    whileRunning = [](pid_t run) {
        const std::string children =
            "/proc/" + std::to_string(run) + "/task/" + std::to_string(run) + "/children";
        for (int tries = 0; tries < 20000; ++tries) {
            std::ifstream list(children);
            pid_t worker = 0;
            if (list >> worker && worker > 0) {
                ::kill(worker, SIGKILL);
                return;
            }
        }
    };
    const auto [shared, sharedFiles] = RunOn(*generated, args, "4");
    whileRunning = nullptr;
    EXPECT_EQ(shared.exit, alone.exit) << shared.err;
    EXPECT_EQ(shared.out, alone.out);
    EXPECT_EQ(shared.err, alone.err);
    EXPECT_TRUE(sharedFiles == aloneFiles) << "the files differ";
}

} // namespace
