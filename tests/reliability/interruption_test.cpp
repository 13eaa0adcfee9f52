// A run interrupted (Ctrl-C, a closed terminal, a request to end) writes all
// or nothing: before its files are renamed it takes its temporaries back and
// writes nothing; once renaming has begun it finishes first. What a run
// killed outright leaves is removed by the next run, which says so.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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
    const Case cases[] = {
        {"before-write", SIGHUP, false, "qzaddin: interrupted (SIGHUP) before writing; nothing written"},
        {"before-rename", SIGINT, false, "qzaddin: interrupted (SIGINT) before writing; nothing written"},
        {"after-one-rename", SIGTERM, true,
         "qzaddin: interrupted (SIGTERM) while writing; every file was written first"},
        {"after-one-rename", SIGINT, true,
         "qzaddin: interrupted (SIGINT) while writing; every file was written first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.point) + " " + std::to_string(c.signal));
        for (const auto& [name, bytes] : before)
            qzcli::WriteFile(ex / name, bytes);
        extraEnv = {std::string("QZADDIN_TEST_STOP_AT=") + c.point};
        whileRunning = [&](pid_t pid) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the run ended before it came to " << c.point;
            ::kill(pid, c.signal);
            ::kill(pid, SIGCONT);
        };
        const Result r = Run({"add-error-handling", "ex/Example.vbp"});
        EXPECT_EQ(r.exit, 128 + c.signal) << "the run ends by the signal, as the shell expects\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(qzcli::Snapshot(ex), c.written ? after : before);
        EXPECT_FALSE(HasTemporaries(ex));
    }
}

TEST_F(Interruption, TemporariesOfAKilledRunAreRemovedByTheNextWithALine) {
    const fs::path ex = Examples();
    const std::string dead = ".modMain.bas.qztmp-999999999";
    const std::string alive = ".clsAccount.cls.qztmp-" + std::to_string(::getpid());
    qzcli::WriteFile(ex / dead, "half a module");
    qzcli::WriteFile(ex / alive, "being written");
    const Result r = Run({"status", "ex/Example.vbp"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(
        r.err.find("qzaddin: ex: removed 1 temporary file that an earlier run left when it was killed (" +
                   dead + ")"),
        std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(ex / dead));
    EXPECT_TRUE(fs::exists(ex / alive)) << "the file of a writer that still runs stays";
}

} // namespace
