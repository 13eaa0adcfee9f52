// Two runs on one project at the same time: the one that comes second waits
// for the first (or, with --no-wait, refuses), then works on what the first
// wrote, so that neither loses the other's work; a module that a program
// taking no lock replaces while a run writes is not overwritten.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "cli_harness.h"
#include "generated_projects.h"

namespace {

namespace fs = std::filesystem;
using qzcli::ReadFile;
using qzcli::Result;

class ConcurrentRuns : public qzcli::CliTest {
protected:
    // Starts `args` and lets it run until it stops at `point` (QZADDIN_TEST_STOP_AT).
    Running StartStopped(const std::vector<std::string>& args, const std::string& point) {
        extraEnv = {"QZADDIN_TEST_STOP_AT=" + point};
        Running running = Start(args);
        extraEnv.clear();
        EXPECT_TRUE(AwaitStop(running.pid)) << "the run ended before " << point;
        return running;
    }
    static bool StillRunning(pid_t pid) {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }
    // An editor's save: the new text goes to a file of its own, renamed over the module.
    static void EditorSave(const fs::path& file, const std::string& text) {
        const fs::path swap = file.parent_path() / ("." + file.filename().string() + ".swp");
        qzcli::WriteFile(swap, text);
        fs::rename(swap, file);
    }
    // The project's files, without the temporaries of a run that is writing.
    static qzcli::Tree Files(const fs::path& folder) {
        qzcli::Tree tree = qzcli::Snapshot(folder);
        std::erase_if(tree, [](const auto& file) { return file.first.find(".qztmp-") != std::string::npos; });
        return tree;
    }
    static fs::path ProjectFile(const fs::path& folder) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".vbp") return entry.path();
        return {};
    }
};

TEST_F(ConcurrentRuns, SecondRunWaitsAndBuildsOnTheFirstsResult) {
    const auto generated = qztest::GeneratedProject(5, 20000);
    ASSERT_TRUE(generated);
    const fs::path proj = CopyOf(*generated, "proj"), alone = CopyOf(*generated, "alone");
    const std::string vbp = fs::relative(ProjectFile(proj), dir).string();
    const std::string aloneVbp = fs::relative(ProjectFile(alone), dir).string();

    // What the two commands give one after the other.
    ASSERT_EQ(Run({"add-error-handling", aloneVbp}).exit, 0);
    ASSERT_EQ(Run({"add-line-numbers", aloneVbp}).exit, 0);
    const qzcli::Tree original = Files(proj), expected = Files(alone);
    ASSERT_NE(original, expected);

    // The first run is held with every file staged and none renamed.
    Running first = StartStopped({"add-error-handling", vbp}, "before-rename");
    Running second = Start({"add-line-numbers", vbp});
    const Result refused = Run({"tidy", "--no-wait", vbp});
    EXPECT_EQ(refused.exit, 4) << refused.err;
    // Windows tells no holder of a folder's share; the Linux pid of a run under a launcher is not its own.
    const std::string holder =
        qzcli::UnderLauncher() ? "another process" : "process " + std::to_string(first.pid) + " (";
    EXPECT_NE(refused.err.find(holder), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("is writing in this folder; not waiting (--no-wait), nothing written"),
              std::string::npos)
        << refused.err;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(StillRunning(second.pid)) << "the second run did not wait for the first";
    EXPECT_EQ(Files(proj), original) << "a run wrote while another held the project";

    Resume(first.pid);
    const Result a = Finish(first), b = Finish(second);
    EXPECT_EQ(a.exit, 0) << a.err;
    EXPECT_EQ(b.exit, 0) << b.err;
    const qzcli::Tree after = Files(proj);
    ASSERT_EQ(after.size(), expected.size());
    for (const auto& [name, bytes] : expected)
        EXPECT_TRUE(after.at(name) == bytes) << name << " lost a run's work";
}

// The second run finds the shared folder held only after it has loaded its
// project: it waits, then loads again what the first wrote.
TEST_F(ConcurrentRuns, ModuleTwoProjectsShareIsWrittenInTurn) {
    const std::string module = ReadFile(fs::path(QZ_SOURCE_DIR) / "examples" / "modMain.bas");
    // One repository holds both projects and the module they share, so that both runs may write it.
    auto layout = [&](const fs::path& root) {
        for (const char* folder : {".git", "shared", "One", "Two"})
            fs::create_directories(root / folder);
        qzcli::WriteFile(root / "shared" / "modMain.bas", module);
        for (const char* name : {"One", "Two"})
            qzcli::WriteFile(root / name / (std::string(name) + ".vbp"),
                             "Type=Exe\r\nModule=modMain; ..\\shared\\modMain.bas\r\nName=\"Shared\"\r\n");
    };
    layout(dir / "alone");
    ASSERT_EQ(Run({"add-error-handling", "alone/One/One.vbp"}).exit, 0);
    ASSERT_EQ(Run({"add-line-numbers", "alone/Two/Two.vbp"}).exit, 0);
    const std::string expected = ReadFile(dir / "alone" / "shared" / "modMain.bas");

    layout(dir / "at-once");
    Running first = StartStopped({"add-error-handling", "at-once/One/One.vbp"}, "before-rename");
    Running second = Start({"add-line-numbers", "at-once/Two/Two.vbp"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(StillRunning(second.pid)) << "the second run did not wait for the shared folder";
    Resume(first.pid);
    const Result a = Finish(first), b = Finish(second);
    EXPECT_EQ(a.exit, 0) << a.err;
    EXPECT_EQ(b.exit, 0) << b.err;
    EXPECT_EQ(ReadFile(dir / "at-once" / "shared" / "modMain.bas"), expected);
}

TEST_F(ConcurrentRuns, ModuleAnEditorSavesWhileTheRunWritesIsNotReplaced) {
    const fs::path ex = Examples();
    const std::string theirs = ReadFile(ex / "modMain.bas") + "' saved by an editor\r\n";
    const std::string account = ReadFile(ex / "clsAccount.cls");
    Running run = StartStopped({"add-error-handling", "ex/Example.vbp"}, "before-rename");
    EditorSave(ex / "modMain.bas", theirs);
    Resume(run.pid);
    const Result r = Finish(run);
    EXPECT_EQ(r.exit, 4) << r.err;
    // The IDE names a module's file as the platform writes paths.
    std::string err = r.err;
    if (qzcli::UnderLauncher()) std::replace(err.begin(), err.end(), '\\', '/');
    EXPECT_NE(
        err.find("qzaddin: ex/modMain.bas: the file was changed on disk since it was loaded; not written"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("written ex/modMain.bas"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile(ex / "modMain.bas"), theirs);
    EXPECT_NE(r.out.find("written ex/clsAccount.cls"), std::string::npos) << r.out;
    EXPECT_NE(ReadFile(ex / "clsAccount.cls"), account);
    for (const auto& entry : fs::directory_iterator(ex))
        EXPECT_EQ(entry.path().filename().string().find(".qztmp-"), std::string::npos) << entry.path();
}

} // namespace
