#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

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
    platform::WriteFileAtomically(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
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

} // namespace
