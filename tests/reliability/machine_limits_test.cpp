// When the machine, not the code, stops a run: the memory a process may use
// runs out (RLIMIT_AS, set in the child only), or the disk that holds the
// settings is full. Each is told in words, naming the file, with exit 4, and
// leaves every file as it was; none shows the add-in's internal-error report.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_harness.h"

namespace {

namespace fs = std::filesystem;
using qzcli::ReadFile;
using qzcli::Result;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class MachineLimits : public qzcli::CliTest {};

// A module big enough that listing or handling it needs far more than the limit.
std::string ManyRoutines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("Public Sub R" + std::to_string(i) + "()");
        lines.push_back("    Dim x As Long");
        lines.push_back("    x = " + std::to_string(i));
        lines.push_back("End Sub");
    }
    return qzcli::BasModule("modBig", lines);
}

TEST_F(MachineLimits, MemoryThatRunsOutIsToldWithTheModuleAndChangesNothing) {
    if (qzcli::UnderLauncher()) GTEST_SKIP() << "a memory limit per process (ulimit -v) is POSIX's";
    const std::string big = ManyRoutines(20000);
    qzcli::WriteFile(dir / "big.bas", big);
    const std::string limit = "ulimit -v 16000 && exec \"$@\"";
    wrapper = {"sh", "-c", limit, "sh"};
    // A sanitizer's build reserves more address space than any such limit allows.
    if (Run({"--version"}).exit != 0) GTEST_SKIP() << "this build cannot start under a memory limit";
    for (const char* command : {"status", "add-error-handling", "tidy"}) {
        const Result r = Run({command, "big.bas"});
        EXPECT_EQ(r.exit, 4) << command << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, "qzaddin: big.bas: out of memory: the memory this process may use ran out"))
            << command << "\n"
            << r.err;
        for (const char* internal : {"An error has occurred", "std::bad_alloc"})
            EXPECT_FALSE(Has(r.err, internal)) << command << "\n" << r.err;
        EXPECT_EQ(ReadFile(dir / "big.bas"), big) << command;
    }
}

// The settings folder on a file system of a few kilobytes, filled to the last block.
class FullDisk : public qzcli::CliTest {
protected:
    void SetUp() override {
        fs::create_directories(config);
        if (::geteuid() != 0 || qzcli::UnderLauncher() ||
            ::mount("tmpfs", config.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "mounting a small file system needs root (" << std::strerror(errno) << ")";
        m_mounted = true;
    }
    void TearDown() override {
        if (m_mounted) ::umount2(config.c_str(), MNT_DETACH);
    }
    void Fill() {
        std::FILE* filler = std::fopen((config / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

private:
    bool m_mounted = false;
};

TEST_F(FullDisk, SettingsThatCannotBeSavedAreToldAndKept) {
    ASSERT_EQ(Run({"settings", "set", "include", "0"}).exit, 0);
    const fs::path store = config / "qzAddIn2" / "settings.ini";
    const std::string before = ReadFile(store);
    Fill();
    const Result r = Run({"settings", "set", "routine", "TeamLogWithALongName"});
    EXPECT_EQ(r.exit, 4) << r.err;
    EXPECT_TRUE(Has(r.err, store.string() + ": cannot be written: the disk is full")) << r.err;
    EXPECT_FALSE(Has(r.err, "An error has occurred")) << r.err;
    EXPECT_EQ(ReadFile(store), before);
    for (const auto& entry : fs::directory_iterator(config / "qzAddIn2"))
        EXPECT_FALSE(Has(entry.path().filename().string(), ".qztmp-")) << entry.path();
}

} // namespace
