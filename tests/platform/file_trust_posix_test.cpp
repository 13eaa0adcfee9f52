// Which settings files found on the way to a project may be used: only those
// that no other user could have put there. The user is a parameter, so that
// a run as root (CI) still sees a file of another user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_trust.h"

namespace {

namespace fs = std::filesystem;
using platform::TrustingUser;
using platform::WhyUntrusted;

class FileTrust : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("qz-trust-" + std::to_string(::getpid()));
    fs::path folder = dir / "repo";
    fs::path file = folder / "qzaddin.ini";
    TrustingUser me{static_cast<int64_t>(::geteuid()), std::nullopt};

    void SetUp() override {
        fs::create_directories(folder);
        fs::permissions(dir, fs::perms::owner_all);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        std::ofstream(file) << "[ErrorHandling]\n";
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(FileTrust, OnlyFilesNoOtherUserCouldHavePutThereAreTrusted) {
    EXPECT_EQ(WhyUntrusted(file, me), "");
    // A file of the administrator is as good as one's own.
    if (::geteuid() == 0) {
        EXPECT_EQ(WhyUntrusted(file, TrustingUser{4242, std::nullopt}), "");
    }

    struct Case {
        fs::path what;
        fs::perms add;
        std::string why;
    };
    const Case cases[] = {
        {file, fs::perms::others_write, "it is writable by every user"},
        {file, fs::perms::group_write, "it is writable by its group"},
        {folder, fs::perms::others_write | fs::perms::others_exec, "its folder " + folder.string() +
                                                                         " is writable by every user"},
        {folder, fs::perms::others_write | fs::perms::others_exec | fs::perms::sticky_bit,
         "its folder " + folder.string() + " is writable by every user"},
        {folder, fs::perms::group_write | fs::perms::group_exec,
         "its folder " + folder.string() + " is writable by its group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::permissions(c.what, c.add, fs::perm_options::add);
        EXPECT_TRUE(WhyUntrusted(file, me).starts_with(c.why)) << WhyUntrusted(file, me);
        // The user's own private group may write: its permission is the user's alone.
        if (c.why.find("its group") != std::string::npos) {
            struct stat status {};
            ASSERT_EQ(::stat(c.what.c_str(), &status), 0);
            EXPECT_EQ(WhyUntrusted(file, TrustingUser{me.uid, static_cast<int64_t>(status.st_gid)}), "");
        }
        fs::permissions(c.what, c.add, fs::perm_options::remove);
    }
    EXPECT_EQ(WhyUntrusted(file, me), "");
}

TEST_F(FileTrust, AFileOfAnotherUserIsNotTrusted) {
    // As root the file is given away; as another user, the file is one's own and the user another.
    TrustingUser other = me;
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(file.c_str(), 4242, static_cast<gid_t>(-1)), 0);
    else
        other.uid = me.uid + 1;
    const std::string why = WhyUntrusted(file, other);
    EXPECT_TRUE(why.starts_with("it is owned by another user (uid ")) << why;

    // A link is judged by what it leads to, and by the folder that holds that.
    fs::create_directories(dir / "shared");
    std::ofstream(dir / "shared" / "planted.ini") << "[ErrorHandling]\n";
    fs::permissions(dir / "shared", fs::perms::all);
    fs::create_symlink(dir / "shared" / "planted.ini", folder / "linked.ini");
    EXPECT_TRUE(WhyUntrusted(folder / "linked.ini", me).starts_with("its folder " + (dir / "shared").string() +
                                                                     " is writable by every user"))
        << WhyUntrusted(folder / "linked.ini", me);
}

} // namespace
