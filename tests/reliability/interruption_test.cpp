// A run interrupted (Ctrl-C, a closed terminal, a request to end) writes all
// or nothing: before its files are renamed it takes its temporaries back and
// writes nothing; once renaming has begun it finishes first. What a run
// killed outright leaves is removed by the next run, which says so.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "cli_harness.h"

namespace {

namespace fs = std::filesystem;
using qzcli::ReadFile;
using qzcli::Result;

bool HasTemporaries(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".qztmp-") != std::string::npos) return true;
    return false;
}

class Interruption : public qzcli::CliTest {};

TEST_F(Interruption, WritesAllOrNothing) {
    const fs::path ex = Examples();
    const qzcli::Tree before = qzcli::Snapshot(ex);
    ASSERT_EQ(Run({"add-error-handling", "ex/Example.vbp"}).exit, 0);
    const qzcli::Tree after = qzcli::Snapshot(ex);
    ASSERT_NE(after, before);
    struct Case {
        const char* point; // where the run is stopped and signalled (QZADDIN_TEST_STOP_AT)
        int signal;
        bool written;
        std::string message;
    };
    // Under Wine only SIGINT reaches the program, as Ctrl+C; Windows ends the run as it would
    // (STATUS_CONTROL_C_EXIT).
    const bool windows = qzcli::UnderLauncher();
    const Case cases[] = {
        // Files staged while the workers go on are taken back too.
        {"while-working", SIGTERM, false, "qzaddin: interrupted (SIGTERM) before writing; nothing written"},
        {"before-write", SIGHUP, false, "qzaddin: interrupted (SIGHUP) before writing; nothing written"},
        {"before-rename", SIGINT, false, "qzaddin: interrupted (SIGINT) before writing; nothing written"},
        {"after-one-rename", SIGTERM, true,
         "qzaddin: interrupted (SIGTERM) while writing; every file was written first"},
        {"after-one-rename", SIGINT, true,
         "qzaddin: interrupted (SIGINT) while writing; every file was written first"},
    };
    for (const Case& c : cases) {
        if (windows && c.signal != SIGINT) continue;
        // qzaddin.exe works alone, with no workers to stage beside.
        if (windows && std::string(c.point) == "while-working") continue;
        SCOPED_TRACE(std::string(c.point) + " " + std::to_string(c.signal));
        for (const auto& [name, bytes] : before)
            qzcli::WriteFile(ex / name, bytes);
        extraEnv = {std::string("QZADDIN_TEST_STOP_AT=") + c.point};
        whileRunning = [&](pid_t pid) {
            ASSERT_TRUE(AwaitStop(pid)) << "the run ended before it came to " << c.point;
            ::kill(pid, c.signal);
            // Wine hands the signal to a thread it starts for the console's handler: let it run first.
            if (windows) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Resume(pid);
        };
        const Result r = Run({"add-error-handling", "ex/Example.vbp"});
        std::string message = c.message;
        if (windows) message.replace(message.find("SIGINT"), 6, "Ctrl+C");
        EXPECT_EQ(r.exit, windows ? 0xC000013A & 0xFF : 128 + c.signal)
            << "the run ends by the signal, as the shell expects\n"
            << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(qzcli::Snapshot(ex), c.written ? after : before);
        EXPECT_FALSE(HasTemporaries(ex));
    }
}

TEST_F(Interruption, TemporariesOfAKilledRunAreRemovedByTheNextWithALine) {
    const fs::path ex = Examples();
    const std::string dead = ".modMain.bas.qztmp-999999999";
    // A writer that runs: this test, or (its pid being no Windows pid) a run stopped on another project.
    std::string writer = std::to_string(::getpid());
    Running other;
    if (qzcli::UnderLauncher()) {
        CopyOf(ex, "other");
        extraEnv = {"QZADDIN_TEST_STOP_AT=before-write"};
        other = Start({"add-error-handling", "other/Example.vbp"});
        extraEnv.clear();
        ASSERT_TRUE(AwaitStop(other.pid));
        writer = ReadFile(dir / kStopFile);
    }
    const std::string alive = ".clsAccount.cls.qztmp-" + writer;
    qzcli::WriteFile(ex / dead, "half a module");
    qzcli::WriteFile(ex / alive, "being written");
    const Result r = Run({"status", "ex/Example.vbp"});
    if (other.pid > 0) {
        Resume(other.pid);
        EXPECT_EQ(Finish(other).exit, 0);
    }
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(
        r.err.find("qzaddin: ex: removed 1 temporary file that an earlier run left when it was killed (" +
                   dead + ")"),
        std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(ex / dead));
    EXPECT_TRUE(fs::exists(ex / alive)) << "the file of a writer that still runs stays";
}

// A module from stdin is kept, while the run works on it, in a folder of its
// own that only the user may enter; an interruption takes it away.
TEST_F(Interruption, AModuleFromStdinLeavesNoCopyBehind) {
    // Under Wine the temporary folder is the Windows user's, and only SIGINT reaches the program.
    const bool windows = qzcli::UnderLauncher();
    fs::path tmp = dir / "tmp";
    if (windows) {
        const char* prefix = std::getenv("WINEPREFIX");
        const char* user = std::getenv("USER");
        if (!prefix || !*prefix) GTEST_SKIP() << "no WINEPREFIX to find the temporary folder in";
        tmp = fs::path(prefix) / "drive_c" / "users" / (user && *user ? user : "root") / "Temp";
    }
    fs::create_directories(tmp);
    stdinFrom = dir / "input.bas";
    qzcli::WriteFile(stdinFrom, qzcli::BasModule("modIn", {"Public Sub Work()", "    x = 1", "End Sub"}));
    auto copies = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(tmp))
            if (entry.path().filename().string().starts_with("qzaddin-stdin-")) found.push_back(entry.path());
        return found;
    };
    const std::vector<fs::path> before = copies();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (windows && signal != SIGINT) continue;
        SCOPED_TRACE(signal);
        extraEnv = {"TMPDIR=" + tmp.string(), "QZADDIN_TEST_STOP_AT=before-write"};
        whileRunning = [&](pid_t pid) {
            ASSERT_TRUE(AwaitStop(pid)) << "the run ended before it came to write";
            std::vector<fs::path> made = copies();
            std::erase_if(made,
                          [&](const fs::path& p) { return std::count(before.begin(), before.end(), p) > 0; });
            ASSERT_EQ(made.size(), 1u);
            if (!windows) {
                EXPECT_EQ(fs::status(made.front()).permissions(), fs::perms::owner_all) << made.front();
            }
            ::kill(pid, signal);
            if (windows) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Resume(pid);
        };
        const Result r = Run({"add-error-handling", "-", "--stdin-filename", "in/modIn.bas"});
        EXPECT_EQ(r.exit, windows ? 0xC000013A & 0xFF : 128 + signal) << r.err;
        EXPECT_EQ(copies(), before) << "the copy of the module is left";
    }
    // A run that ends as it should takes its copy away too.
    extraEnv = {"TMPDIR=" + tmp.string()};
    whileRunning = nullptr;
    const Result r = Run({"add-error-handling", "-"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("On Error GoTo"), std::string::npos) << r.out;
    EXPECT_EQ(copies(), before);
}
} // namespace
