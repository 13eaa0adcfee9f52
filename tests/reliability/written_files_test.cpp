// Where a writing run's bytes go: a module that is a link stays one and its
// target is written; a name planted where the run would put a temporary (a
// link to a file elsewhere) is never opened, and the clean-up of a killed
// run's leftovers never follows one; a temporary fits the folder whatever the
// module's name; a run that can start no thread still writes everything and
// leaves nothing behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "cli_harness.h"

namespace {

namespace fs = std::filesystem;
using qzcli::ReadFile;
using qzcli::Result;

// Every entry under `root` as it stands: a link by its target text, a file by its bytes and mode.
std::map<std::string, std::string> Entries(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0)
            entries[name] = "gone";
        else if (S_ISLNK(st.st_mode))
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (S_ISREG(st.st_mode))
            entries[name] = std::to_string(st.st_mode & 07777) + " " + ReadFile(entry.path());
    }
    return entries;
}

bool HasTemporaries(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".qztmp-") != std::string::npos) return true;
    return false;
}

class WrittenFiles : public qzcli::CliTest {
protected:
    // The examples as a run that adds error handling writes them where nothing is in its way.
    qzcli::Tree WithErrorHandling() {
        const fs::path clean = CopyOf(fs::path(QZ_SOURCE_DIR) / "examples", "clean");
        EXPECT_EQ(Run({"add-error-handling", "clean/Example.vbp"}).exit, 0);
        return qzcli::Snapshot(clean);
    }
};

TEST_F(WrittenFiles, ALinkedModuleStaysALinkAndItsTargetIsWritten) {
    const qzcli::Tree expected = WithErrorHandling();
    const fs::path ex = Examples(), shared = dir / "shared";
    fs::create_directories(shared);
    // One repository holds both folders, so the link's target is the project's to write.
    fs::create_directories(dir / ".git");
    fs::rename(ex / "modMain.bas", shared / "modMain.bas");
    fs::create_symlink(fs::path("..") / "shared" / "modMain.bas", ex / "modMain.bas");
    const Result r = Run({"add-error-handling", "ex/Example.vbp"});
    EXPECT_EQ(r.exit, 0) << r.err;
    ASSERT_TRUE(fs::is_symlink(ex / "modMain.bas"));
    EXPECT_EQ(fs::read_symlink(ex / "modMain.bas"), fs::path("..") / "shared" / "modMain.bas");
    EXPECT_EQ(ReadFile(shared / "modMain.bas"), expected.at("modMain.bas"));
    EXPECT_FALSE(HasTemporaries(ex));
    EXPECT_FALSE(HasTemporaries(shared));
}

TEST_F(WrittenFiles, PlantedLinksAreNeitherWrittenThroughNorRemovedThrough) {
    const fs::path ex = Examples(), outside = dir / "outside";
    fs::create_directories(outside);
    qzcli::WriteFile(outside / "victim.txt", "not the project's");
    qzcli::WriteFile(outside / "bait.txt", "not the project's either");
    ::chmod((outside / "victim.txt").c_str(), 0600);
    const qzcli::Tree expected = WithErrorHandling();

    // Links where the run's temporaries would go: for the process ids to come (on
    // Linux the next ones; under Wine, whose ids are multiples of 4, a range of
    // them), and, as a killed run's leftovers of a process that is gone, where the
    // clean-up looks.
    std::vector<std::string> pids;
    if (qzcli::UnderLauncher()) {
        for (int pid = 4; pid <= 4096; pid += 4)
            pids.push_back(std::to_string(pid));
    } else {
        // The last id given, or (where the system does not tell it) ours, which came shortly before.
        int last = 0;
        std::ifstream("/proc/sys/kernel/ns_last_pid") >> last;
        if (last <= 0) last = ::getpid();
        for (int pid = last + 1; pid <= last + 400; ++pid)
            pids.push_back(std::to_string(pid));
    }
    std::vector<std::string> modules;
    for (const auto& [name, bytes] : expected)
        if (name != "Example.vbp") modules.push_back(name);
    ASSERT_EQ(modules.size(), 4u);
    for (const std::string& module : modules) {
        for (const std::string& pid : pids)
            fs::create_symlink(outside / "victim.txt", ex / ("." + module + ".qztmp-" + pid));
        for (const std::string dead : {"999999999", "999999999-0123456789abcdef"})
            fs::create_symlink(outside / "bait.txt", ex / ("." + module + ".qztmp-" + dead));
    }
    const auto outsideBefore = Entries(outside);
    const auto plantedBefore = Entries(ex);

    const Result r = Run({"add-error-handling", "ex/Example.vbp"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Entries(outside), outsideBefore) << "a file outside the project was changed or removed";
    for (const std::string& module : modules) {
        EXPECT_FALSE(fs::is_symlink(ex / module)) << module;
        EXPECT_TRUE(fs::is_regular_file(ex / module)) << module;
        EXPECT_EQ(ReadFile(ex / module), expected.at(module)) << module;
    }
    // The planted links are no temporaries of ours: they stay as they were.
    const auto plantedAfter = Entries(ex);
    for (const auto& [name, entry] : plantedBefore) {
        if (!entry.starts_with("-> ")) continue;
        EXPECT_EQ(plantedAfter.count(name) ? plantedAfter.at(name) : "gone", entry) << name;
    }
}

// The longest names the file system takes (255 bytes on Linux): the temporary
// is named within the limit too.
TEST_F(WrittenFiles, AModuleWithTheLongestFileNameIsWritten) {
    const fs::path in = dir / "in";
    fs::create_directories(in);
    const std::string module = qzcli::BasModule("modLong", {"Public Sub Work()", "    x = 1", "End Sub"});
    // ASCII, and one in two-byte characters whose cut must not split one.
    std::string accented = "m";
    for (int i = 0; i < 125; ++i)
        accented += "\xc3\xa9";
    for (const std::string& stem : {std::string(251, 'm'), accented}) {
        SCOPED_TRACE(stem.size());
        const std::string name = stem + ".bas";
        ASSERT_EQ(name.size(), 255u);
        qzcli::WriteFile(in / name, module);
        const Result r = Run({"add-error-handling", "in/" + name});
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_NE(ReadFile(in / name), module) << "the module was not written";
        EXPECT_FALSE(HasTemporaries(in));
        fs::remove(in / name);
    }
}

// No thread to be had: memory for the module but not for a thread's stack (the
// default stack a thread gets is as large as the main one may grow). A thread
// limit (RLIMIT_NPROC) fails the same way, but is not enforced for root; the
// platform's tests run the writes under it.
TEST_F(WrittenFiles, ARunThatCanStartNoThreadWritesEverything) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
#endif
    if (qzcli::UnderLauncher()) GTEST_SKIP() << "address space limits (ulimit -v) are POSIX's";
    const qzcli::Tree expected = WithErrorHandling();
    const fs::path ex = Examples();

    struct rlimit savedStack {
    }, savedSpace{};
    ASSERT_EQ(::getrlimit(RLIMIT_STACK, &savedStack), 0);
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &savedSpace), 0);
    constexpr rlim_t kSpace = 512ull << 20, kStack = 2ull << 30;
    if (savedStack.rlim_max != RLIM_INFINITY && savedStack.rlim_max < kStack)
        GTEST_SKIP() << "the stack may not be made large enough";
    struct rlimit stack = savedStack, space = savedSpace;
    stack.rlim_cur = kStack;
    space.rlim_cur = kSpace;
    ASSERT_EQ(::setrlimit(RLIMIT_STACK, &stack), 0);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &space), 0);
    Running running = Start({"add-error-handling", "ex/Example.vbp"}); // the run inherits the limits
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &savedSpace), 0);
    ASSERT_EQ(::setrlimit(RLIMIT_STACK, &savedStack), 0);
    const Result r = Finish(running);
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(qzcli::Snapshot(ex), expected);
    EXPECT_FALSE(HasTemporaries(ex));
}

} // namespace
