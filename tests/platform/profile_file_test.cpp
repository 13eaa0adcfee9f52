/*
 * Checks INI-style profile files, atomic file writes, and the settings store and system calls that
 * keep their data in such files. Each test works on real files in a folder the fixture makes
 * before it and removes after it, then looks at the bytes, permissions or directory entries left
 * there. Tests that go through the config home point XDG_CONFIG_HOME at that folder before making
 * a store or system, so that nothing lands in the user's own configuration.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix.h"
#include "platform/profile_file.h"

namespace {

namespace fs = std::filesystem;

class ProfileFileTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("qz-profile-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(ProfileFileTest, KeepsUnknownLinesAndIgnoresCase) {
    const fs::path file = dir / "vbaddin.ini";
    std::ofstream(file) << "; note\n[Add-Ins32]\nOther.Addin=3\n[Other]\nx=1\n";
    auto profile = platform::ProfileFile::Load(file);
    // The section is found despite its lower case, and the new key goes after the section's last
    // line, before [Other], while the heading keeps its old spelling.
    profile.Set("add-ins32", "qzAddIn2.ErrorHandle", "0");
    profile.Save();
    EXPECT_EQ(Read(file), "; note\n[Add-Ins32]\nOther.Addin=3\nqzAddIn2.ErrorHandle=0\n[Other]\nx=1\n");
    EXPECT_EQ(platform::ProfileFile::Load(file).Get("ADD-INS32", "QZADDIN2.ERRORHANDLE"), "0");
}

TEST_F(ProfileFileTest, AtomicWriteKeepsPermissionsAndSymlinks) {
    const fs::path target = dir / "target.txt", link = dir / "link.txt";
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), 0640);
    fs::create_symlink(target, link);
    // A rename onto link itself would put a plain file in the link's place, so the write has to
    // follow the link and replace target.
    platform::WriteFileAtomically(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2); // no temporary left
}

TEST_F(ProfileFileTest, BatchedAtomicWritesLeaveNoDescriptorNorTemporaryBehind) {
    // The iterator's own descriptor is in the listing too, but in both counts alike, so it cancels
    // out when they are compared.
    auto openDescriptors = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
    const auto descriptors = openDescriptors();
    // More files than a batch holds replaced files for, flushed together or each by its own commit.
    constexpr int kFiles = 100;
    for (const bool flushed : {true, false}) {
        SCOPED_TRACE(flushed ? "flushed together" : "each flushed by its commit");
        std::vector<fs::path> files;
        for (int i = 0; i < kFiles; ++i) {
            files.push_back(dir / ("f" + std::to_string(i) + ".txt"));
            std::ofstream(files.back()) << "old";
            ::chmod(files.back().c_str(), i % 2 ? 0640 : 0604);
        }
        {
            // The inner scope ends the batch before the checks, since dropping the uncommitted
            // temporary is left to its destructor.
            platform::AtomicWrites writes;
            std::vector<size_t> staged;
            for (int i = 0; i < kFiles; ++i) staged.push_back(writes.Stage(files[i], "new " + std::to_string(i)));
            if (flushed) writes.StartFlush();
            // The last is never committed: its temporary goes with the batch.
            for (int i = 0; i + 1 < kFiles; ++i) writes.Commit(staged[i]);
            EXPECT_THROW(writes.Commit(staged[0]), std::logic_error);
        }
        for (int i = 0; i < kFiles; ++i) {
            // With 100 files, f98.txt holds "new 98", while f99.txt, staged but not committed,
            // still holds "old".
            EXPECT_EQ(Read(files[i]), i + 1 < kFiles ? "new " + std::to_string(i) : "old") << i;
            struct stat st {};
            ::stat(files[i].c_str(), &st);
            EXPECT_EQ(st.st_mode & 0777, i % 2 ? 0640u : 0604u) << i;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), kFiles);
        EXPECT_EQ(openDescriptors(), descriptors);
    }
}

TEST_F(ProfileFileTest, FileStoreSectionsAndMissingKeys) {
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    platform::FileSettingsStore store;
    store.Save("qzAddIn2", "ErrorHandling", "Routine", "LogIt");
    EXPECT_EQ(store.Get("qzAddIn2", "errorhandling", "routine"), "LogIt");
    EXPECT_THROW(store.DeleteKey("qzAddIn2", "ErrorHandling", "nothing"), std::system_error);
    store.DeleteSection("qzAddIn2", "ErrorHandling");
    EXPECT_FALSE(store.Get("qzAddIn2", "ErrorHandling", "routine"));
    EXPECT_TRUE(fs::exists(dir / "qzAddIn2" / "settings.ini"));
}

TEST_F(ProfileFileTest, DamagedStoreIsLeftAloneAndReadsFallBack) {
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const fs::path file = dir / "qzAddIn2" / "settings.ini";
    fs::create_directories(file.parent_path());
    // The damage is on the third line, after a sound entry. The escape \x02 ends before the g,
    // which is no hex digit.
    std::ofstream(file, std::ios::binary) << "[ErrorHandling]\nroutine=Mine\n\x01\x02garbage\n";
    const std::string before = Read(file);
    platform::FileSettingsStore store;
    std::string warning;
    store.warn = [&](const std::string& w) { warning = w; };
    // routine=Mine stands before the damage and still isn't returned: one bad line puts the whole
    // file out of use.
    EXPECT_FALSE(store.Get("qzAddIn2", "ErrorHandling", "routine"));
    EXPECT_NE(warning.find("settings.ini:3"), std::string::npos) << warning;
    EXPECT_THROW(store.Save("qzAddIn2", "ErrorHandling", "routine", "x"), std::runtime_error);
    EXPECT_EQ(Read(file), before);
}

TEST_F(ProfileFileTest, ConcurrentWritersKeepEachOthersKeys) {
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    constexpr int kWriters = 4, kKeys = 25;
    for (int w = 0; w < kWriters; ++w) {
        // A child leaves by _exit, so it doesn't run on into the rest of the test and the
        // fixture's TearDown, which would delete the folder under the other writers.
        if (::fork() == 0) {
            platform::FileSettingsStore store;
            for (int k = 0; k < kKeys; ++k)
                store.Save("qzAddIn2", "ErrorHandling", "w" + std::to_string(w) + "k" + std::to_string(k), "1");
            ::_exit(0);
        }
    }
    // The children are all waited for before the 4 * 25 = 100 keys are read back. A save that
    // rewrote the file from a stale copy would lose some of them.
    for (int w = 0; w < kWriters; ++w) ::wait(nullptr);
    platform::FileSettingsStore store;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_TRUE(store.Get("qzAddIn2", "ErrorHandling", "w" + std::to_string(w) + "k" + std::to_string(k)));
}

TEST_F(ProfileFileTest, AddInListGoesDirectlyUnderTheConfigHome) {
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    platform::PosixSystem system(platform::ConfigHome());
    ASSERT_TRUE(system.WritePrivateProfileString("Add-Ins32", "qzAddIn2.ErrorHandle", "0", "vbaddin.ini"));
    EXPECT_EQ(Read(dir / "vbaddin.ini"), "[Add-Ins32]\nqzAddIn2.ErrorHandle=0\n");
}

TEST_F(ProfileFileTest, ReadOnlyMeansNoOwnerWriteBitEvenForRoot) {
    const fs::path file = dir / "m.bas";
    std::ofstream(file) << "x";
    platform::PosixSystem system(dir);
    EXPECT_EQ(system.FileAttributes(file.string()) & platform::AttrReadOnly, 0);
    ::chmod(file.c_str(), 0444);
    // Root may write to a file of mode 0444, so trying for write access would not show it as
    // read-only; the mode bits have to be looked at.
    EXPECT_EQ(system.FileAttributes(file.string()) & platform::AttrReadOnly, platform::AttrReadOnly);
    EXPECT_THROW(system.FileAttributes((dir / "none.bas").string()), fs::filesystem_error);
}

} // namespace
