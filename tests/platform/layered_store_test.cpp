// The layered settings store: project layers over the user's store, and a
// run's writes kept in memory when it must write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "platform/layered_store.h"
#include "platform/scripted.h"

namespace {

namespace fs = std::filesystem;

class LayeredStoreTest : public ::testing::Test {
protected:
    // The folder's name carries the process id, so that test runs side by side do not share files.
    fs::path dir = fs::temp_directory_path() / ("qz-layered-" + std::to_string(::getpid()));
    platform::MemorySettingsStore user;
    // The store works on `user` itself, which must therefore be declared first. The second
    // argument is the name SourceOf gives for values found there.
    platform::LayeredSettingsStore store{user, "user"};

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    void AddProject(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        // Each layer goes over those added before it, and its file name is what SourceOf reports
        // for its values.
        store.AddLayer(
            std::make_unique<platform::ProfileSettingsLayer>(platform::ProfileFile::Load(dir / name)), name);
    }
    std::optional<std::string> Get(const char* key) { return store.Get("qzAddIn2", "ErrorHandling", key); }
};

TEST_F(LayeredStoreTest, ProjectLayersWinAndWritesGoToTheUsersStore) {
    user.Save("qzAddIn2", "ErrorHandling", "routine", "UserLog");
    user.Save("qzAddIn2", "ErrorHandling", "include", "0");
    // The file holds the escapes as typed, a backslash and a letter; Get must return a real CR LF
    // for them.
    AddProject("team.ini", "[ErrorHandling]\nroutine=TeamLog\nadd=' one\\r\\n' two\n");
    AddProject("ci.ini", "[errorhandling]\nROUTINE=CiLog\n");
    EXPECT_EQ(Get("routine"), "CiLog") << "the last layer added wins, keys in any letter case";
    EXPECT_EQ(Get("add"), "' one\r\n' two") << "values are unescaped as the user's store does";
    EXPECT_EQ(Get("include"), "0");
    EXPECT_EQ(Get("debug"), std::nullopt);
    EXPECT_EQ(store.SourceOf("qzAddIn2", "ErrorHandling", "routine"), "ci.ini");
    EXPECT_EQ(store.SourceOf("qzAddIn2", "ErrorHandling", "add"), "team.ini");
    EXPECT_EQ(store.SourceOf("qzAddIn2", "ErrorHandling", "include"), "user");
    EXPECT_EQ(store.SourceOf("qzAddIn2", "ErrorHandling", "debug"), std::nullopt);

    // Saving goes past the project layers, so a value can be saved and still not be the one read
    // back.
    store.Save("qzAddIn2", "ErrorHandling", "routine", "Saved");
    EXPECT_EQ(user.Get("qzAddIn2", "ErrorHandling", "routine"), "Saved");
    EXPECT_EQ(Get("routine"), "CiLog") << "a project's value still wins over what the user saved";
}

TEST_F(LayeredStoreTest, AKeyLeftToTheUserIsNeverAnsweredByAProjectLayer) {
    user.Save("qzAddIn2", "ErrorHandling", "Version", "3.6.0");
    std::ofstream(dir / "team.ini", std::ios::binary)
        << "[ErrorHandling]\nVersion=1.0.0\nversion=1.0.0\nroutine=TeamLog\n";
    // The listed keys are left out of this layer in any letter case and however often they occur:
    // the file gives both `Version` and `version`, and the user's 3.6.0 must still come through.
    store.AddLayer(std::make_unique<platform::ProfileSettingsLayer>(platform::ProfileFile::Load(dir / "team.ini"),
                                                                    std::vector<std::string>{"Version"}),
                   "team.ini");
    EXPECT_EQ(Get("Version"), "3.6.0") << "however often the file gives it";
    EXPECT_EQ(store.SourceOf("qzAddIn2", "ErrorHandling", "VERSION"), "user");
    EXPECT_EQ(Get("routine"), "TeamLog");
}

TEST_F(LayeredStoreTest, WritesKeptInMemoryNeverReachTheUsersStore) {
    user.Save("qzAddIn2", "ErrorHandling", "routine", "UserLog");
    user.Save("qzAddIn2", "ErrorHandling", "include", "0");
    AddProject("team.ini", "[ErrorHandling]\ndebug=0\n");
    // From here on the user's store is only read: a deletion has to hide its keys from the run
    // without removing them.
    store.KeepWritesInMemory();

    // What the add-in's start does to a store without a stamp: wipe the section, stamp it.
    store.DeleteSection("qzAddIn2", "ErrorHandling");
    store.Save("qzAddIn2", "ErrorHandling", "Version", "3.6.0");
    EXPECT_EQ(Get("routine"), std::nullopt) << "the run sees the section gone";
    EXPECT_EQ(Get("version"), "3.6.0");
    EXPECT_EQ(Get("debug"), "0") << "a project layer is not the user's section";
    // A key saved and then deleted must not let the user's 0 show through again. The second delete
    // fails as for a missing key, although the user's store still holds it.
    store.Save("qzAddIn2", "ErrorHandling", "include", "1");
    store.DeleteKey("qzAddIn2", "ErrorHandling", "include");
    EXPECT_EQ(Get("include"), std::nullopt);
    EXPECT_THROW(store.DeleteKey("qzAddIn2", "ErrorHandling", "include"), std::system_error);

    EXPECT_EQ(user.Get("qzAddIn2", "ErrorHandling", "routine"), "UserLog");
    EXPECT_EQ(user.Get("qzAddIn2", "ErrorHandling", "include"), "0");
    EXPECT_EQ(user.Get("qzAddIn2", "ErrorHandling", "Version"), std::nullopt);
}

} // namespace
