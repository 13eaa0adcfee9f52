// The Windows build's services: the registry store, atomic replace, file attributes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "ide/file_access.h"
#include "platform/folder_lock.h"
#include "platform/atomic_writes.h"
#include "platform/stale_temporaries.h"
#include "platform/utf8_path.h"
#include "platform/wide.h"
#include "platform/windows_services.h"
#include "windows_child.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An application of the tests' own, so that a run on a real machine leaves the user's settings alone.
std::string TestApp() { return "qzAddIn2-test-" + std::to_string(::GetCurrentProcessId()); }

// RegDeleteTreeW removes the key itself with all its subkeys, so app has to be a name that only
// the tests use. The result is ignored because a test may have saved nothing or already deleted
// its section.
void DeleteApp(const std::string& app) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, platform::Widen("Software\\VB and VBA Program Settings\\" + app).c_str());
}

// Each test gets a fresh store, but the registry outlives it, so the destructor clears what the
// test saved. The destructor's body runs before the members go, so app is still valid there.
class RegistryStore : public ::testing::Test {
protected:
    ~RegistryStore() override { DeleteApp(app); }
    std::string app = TestApp();
    platform::RegistrySettingsStore store;
};

TEST_F(RegistryStore, RoundTripsEveryKindOfValueWhereVbKeepsThem) {
    const std::pair<std::string, std::string> values[] = {
        {"routine", "LogError"},
        {"include", "1"},
        {"empty", ""},
        {"add", "' first\r\n' second\r\n"},                      // a multi-line standard text
        {"Forms", "1111110111111110"},
        {"text", "caf\xe9 \x80 100 \x93quoted\x94 C:\\Temp\\x=y; z"}, // Windows-1252, backslashes, = and ;
        {"long", std::string(5000, 'x')},
    };
    // All values are saved before the first is read back, so a save that disturbed another key
    // would show.
    for (const auto& [key, value] : values) store.Save(app, "ErrorHandling", key, value);
    for (const auto& [key, value] : values) EXPECT_EQ(store.Get(app, "ErrorHandling", key), value) << key;
    EXPECT_EQ(store.Get(app, "errorhandling", "ROUTINE"), "LogError") << "keys and sections ignore letter case";

    // Where SaveSetting puts it: a string value, the text in Unicode.
    wchar_t data[64];
    // RegGetValueW takes the size in bytes and overwrites it with the size used. The text is 34
    // characters plus its terminator, 70 of the buffer's 128 bytes.
    DWORD size = sizeof data, type = 0;
    ASSERT_EQ(::RegGetValueW(HKEY_CURRENT_USER,
                             platform::Widen("Software\\VB and VBA Program Settings\\" + app + "\\ErrorHandling").c_str(),
                             L"text", RRF_RT_ANY, &type, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The first six characters cover both conversions from Windows-1252: byte E9 becomes U+00E9
    // and byte 80 becomes U+20AC. A store that merely widened each byte would leave U+0080 in the
    // last place.
    EXPECT_EQ(std::wstring(data).substr(0, 6), L"caf\u00e9 \u20ac");

    store.DeleteKey(app, "ErrorHandling", "routine");
    EXPECT_EQ(store.Get(app, "ErrorHandling", "routine"), std::nullopt);
    // Deleting what is not there is an error, unlike reading it, which gives nullopt. The same
    // holds for the section below.
    EXPECT_THROW(store.DeleteKey(app, "ErrorHandling", "routine"), std::system_error);
    store.DeleteSection(app, "ErrorHandling");
    // This key was never deleted by itself, so its absence shows that the section's values went
    // with the section.
    EXPECT_EQ(store.Get(app, "ErrorHandling", "include"), std::nullopt);
    EXPECT_THROW(store.DeleteSection(app, "ErrorHandling"), std::system_error);
}

TEST_F(RegistryStore, MissingOrDamagedValuesReadAsNothingWithOneWarning) {
    EXPECT_EQ(store.Get(app, "ErrorHandling", "routine"), std::nullopt) << "no key at all";
    store.Save(app, "ErrorHandling", "routine", "LogIt");
    const std::wstring key = platform::Widen("Software\\VB and VBA Program Settings\\" + app + "\\ErrorHandling");
    const DWORD number = 7;
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"include", REG_DWORD, &number, sizeof number),
              ERROR_SUCCESS);
    // The size 2 leaves out the literal's terminating zero, so exactly two bytes are stored.
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"add", REG_BINARY, "\x01\x02", 2), ERROR_SUCCESS);
    std::vector<std::string> warnings;
    // The lambda refers to a local of this test, so it may be called only while the body runs. The
    // fixture's destructor deletes the key without going through the store.
    store.warn = [&](const std::string& text) { warnings.push_back(text); };
    EXPECT_EQ(store.Get(app, "ErrorHandling", "include"), std::nullopt);
    EXPECT_EQ(store.Get(app, "ErrorHandling", "add"), std::nullopt);
    EXPECT_EQ(store.Get(app, "ErrorHandling", "routine"), "LogIt") << "the sound values still count";
    // Two damaged values were read but only the first is reported. The text must therefore name
    // include, which was read before add.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("include is not a string"), std::string::npos) << warnings[0];
    store.Save(app, "ErrorHandling", "include", "0");
    EXPECT_EQ(store.Get(app, "ErrorHandling", "include"), "0") << "saving the key replaces the damaged value";
}

// Child and parent share this count: each writer saves keys 0 to 149, and the parent looks for all
// 300.
constexpr int kKeysPerWriter = 150;

// Run as a child: saves its own keys, one after another, into the shared section.
TEST(RegistryStoreChild, DISABLED_SavesItsKeys) {
    // The role splits at its first space, so the app name must not contain one:
    // "qzAddIn2-test-1234 a" gives app "qzAddIn2-test-1234" and writer "a". The parent passes the
    // name because TestApp() here would use the child's own process id.
    const std::string role = qztest::ChildRole(); // "<app> <writer>"
    const std::string app = role.substr(0, role.find(' ')), writer = role.substr(role.find(' ') + 1);
    // This is a plain TEST with its own store. Under the RegistryStore fixture, the destructor
    // would delete a key at the child's end.
    platform::RegistrySettingsStore store;
    for (int i = 0; i < kKeysPerWriter; ++i) store.Save(app, "ErrorHandling", writer + "_" + std::to_string(i), writer);
}

// Both children are started before either is waited for, so their saves can overlap. The key names
// differ by writer, as in a_0 and b_0, so a missing key means that a save was lost and not that it
// was overwritten by its namesake.
TEST_F(RegistryStore, TwoProcessesSavingAtOnceKeepEachOthersKeys) {
    {
        qztest::Child a("RegistryStoreChild.DISABLED_SavesItsKeys", app + " a");
        qztest::Child b("RegistryStoreChild.DISABLED_SavesItsKeys", app + " b");
        ASSERT_EQ(a.Wait(), 0u);
        ASSERT_EQ(b.Wait(), 0u);
    }
    for (const std::string writer : {"a", "b"})
        for (int i = 0; i < kKeysPerWriter; ++i)
            EXPECT_EQ(store.Get(app, "ErrorHandling", writer + "_" + std::to_string(i)), writer) << writer << i;
}

class TempDir : public ::testing::Test {
protected:
    TempDir() {
        // The process id and the test's name keep concurrent runs and different tests apart. A
        // folder left by an earlier process with the same id is emptied first.
        dir = fs::temp_directory_path() / ("qz-win-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Windows can refuse to delete a read-only file, and a ReadOnly test leaves one behind, so
    // attributes are reset before the folder is removed. Any error from remove_all goes into ec
    // and is dropped, so a failed cleanup does not fail the test.
    ~TempDir() override {
        std::error_code ec;
        for (auto& entry : fs::recursive_directory_iterator(dir, ec))
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(dir, ec);
    }
    // Binary mode keeps \r\n as it is. A file that cannot be opened reads as an empty string, not
    // as an error.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // This truncates and rewrites the existing file in place, unlike WriteFileAtomically. The
    // stream is a temporary, so the file is flushed and closed by the end of the statement.
    static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // The names in the folder, one a line.
    std::string Entries() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(dir)) names += entry.path().filename().string() + "\n";
        return names;
    }
    fs::path dir;
};

using AtomicReplace = TempDir;

// Two versions of a module large enough that writing one takes a while.
std::string Version(char fill) {
    // Every line carries the fill letter, as in "    x = a0", so a mixture of the two versions
    // equals neither. Both come to 628,890 bytes, so comparing sizes would not tell them apart.
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "    x = " + std::string(1, fill) + std::to_string(i) + "\r\n";
    return text;
}

// Run as a child: writes the two versions over the file in turn until it is killed.
TEST(AtomicReplaceChild, DISABLED_WritesForEver) {
    const fs::path target = platform::PathFromUtf8(qztest::ChildRole());
    // Even rounds write a and odd rounds b. The loop has no exit, so the parent has to kill this
    // process.
    for (int round = 0;; ++round) platform::WriteFileAtomically(target, Version(round % 2 ? 'b' : 'a'));
}

TEST_F(AtomicReplace, KilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    const fs::path target = dir / L"mod\u00e9.bas"; // a name outside ASCII, through the wide API
    const std::string a = Version('a'), b = Version('b');
    Write(target, a);
    std::mt19937 random(std::random_device{}());
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        qztest::Child writer("AtomicReplaceChild.DISABLED_WritesForEver", platform::Narrow(target.wstring()));
        // The random wait makes the kill land at a different point of the writing in each run.
        // Runs share the target, so each begins with what the previous one left.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(200, 900)(random)));
        writer.Kill();
        const std::string now = Read(target);
        ASSERT_TRUE(now == a || now == b) << "a torn file of " << now.size() << " bytes";
    }
    // What the killed writers left is theirs alone, and goes once they are gone.
    platform::RemoveStaleTemporaries({target});
    EXPECT_EQ(Entries(), "mod\xc3\xa9.bas\n");
}

TEST_F(AtomicReplace, KeepsTheReplacedFilesAttributesAndMakesNewFilesPlain) {
    const fs::path hidden = dir / "hidden.bas", fresh = dir / "fresh.bas";
    Write(hidden, "old");
    ::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    // The hidden file is written before the fresh one, so an attribute carried over from one write
    // to the next would show on the fresh file.
    platform::WriteFileAtomically(hidden, "new");
    platform::WriteFileAtomically(fresh, "fresh");
    EXPECT_EQ(Read(hidden), "new");
    EXPECT_EQ(Read(fresh), "fresh");
    EXPECT_TRUE(::GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(::GetFileAttributesW(fresh.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(Entries(), "fresh.bas\nhidden.bas\n") << "no temporary is left";
}

TEST_F(AtomicReplace, AFileHeldOpenIsWaitedForThenRefusedLeavingItAsItWas) {
    const fs::path target = dir / "held.bas";
    Write(target, "old");
    // An editor that keeps the file open without letting others delete or rename it.
    HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // FILE_SHARE_READ alone still lets the test read the file below while the handle is open.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto start = std::chrono::steady_clock::now();
    try {
        platform::WriteFileAtomically(target, "new");
        ADD_FAILURE() << "a file held open was replaced";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("held.bas"), std::string::npos) << e.what();
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1s) << "it was asked again for a while";
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(), "held.bas\n") << "no temporary is left";

    // Let go while the writer waits: the write goes through.
    std::thread release([&] {
        // The 300 ms is well inside the second or more that the refused write above kept trying,
        // so the handle closes before this writer gives up.
        std::this_thread::sleep_for(300ms);
        ::CloseHandle(held);
    });
    platform::WriteFileAtomically(target, "new");
    release.join();
    EXPECT_EQ(Read(target), "new");
}

using FolderLocks = TempDir;

TEST_F(FolderLocks, OneRunAtATimeWhileTheFolderStaysWritable) {
    std::optional<platform::FolderLock> held = platform::FolderLock::TryTake(dir);
    ASSERT_TRUE(held);
    // The lock excludes a second taker even within the process that holds it. Being held gives an
    // empty result, while a path that is no folder throws, as the end of this test checks.
    EXPECT_FALSE(platform::FolderLock::TryTake(dir)) << "a second run is turned away";
    EXPECT_EQ(platform::FolderLock::Holder(dir), "another process");
    // The holder writes its files in the folder it holds, as other programs may.
    platform::WriteFileAtomically(dir / "mod.bas", "new");
    platform::WriteFileAtomically(dir / "mod.bas", "newer");
    Write(dir / "theirs.bas", "theirs");
    EXPECT_EQ(Read(dir / "mod.bas"), "newer");
    // The lock is still held here, so this listing also shows that it puts no file of its own into
    // the folder.
    EXPECT_EQ(Entries(), "mod.bas\ntheirs.bas\n");
    // One that waits gets it once the holder lets go.
    std::thread release([&] {
        std::this_thread::sleep_for(200ms);
        // Destroying the FolderLock releases it. The main thread leaves held alone until the join,
        // so the two threads never touch it together.
        held.reset();
    });
    const platform::FolderLock taken = platform::FolderLock::Take(dir);
    release.join();
    EXPECT_FALSE(platform::FolderLock::TryTake(dir));
    EXPECT_THROW(platform::FolderLock::TryTake(dir / "missing"), std::system_error);
    EXPECT_THROW(platform::FolderLock::TryTake(dir / "mod.bas"), std::system_error) << "a file is no folder";
}

using FileStamps = TempDir;

// Windows stamps hold no file id: the change time tells a file renamed into the name, or
// rewritten with its old size and write time, from the one loaded.
TEST_F(FileStamps, AReplacedOrRewrittenFileIsToldFromTheOneLoaded) {
    const fs::path file = dir / "mod.bas";
    Write(file, "Attribute VB_Name = \"mod\"\r\n");
    ide::FileStamp loaded;
    ASSERT_NO_THROW(ide::ReadFileBytes(file, &loaded));
    // This adds ten seconds, in nanoseconds, to the time of looking only; size and write time stay
    // as loaded.
    loaded.lookedNs += 10'000'000'000; // as if looked at long after its last change: the stamp vouches
    ASSERT_TRUE(ide::LookAt(file));
    EXPECT_TRUE(ide::SameAsLoaded(loaded, *ide::LookAt(file)));

    // Same size and write time, put in place by a rename, as some editors save.
    std::this_thread::sleep_for(20ms);
    const fs::path theirs = dir / "mod.bas.new";
    // "dom" is as long as "mod", so both files are 27 bytes and the size gives nothing away.
    Write(theirs, "Attribute VB_Name = \"dom\"\r\n");
    const auto setWriteTime = [](const fs::path& path, int64_t ns) {
        HANDLE handle = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        // FILETIME counts in steps of 100 ns, hence the division; the constant shifts the starting
        // point. The 64-bit sum is then split, the first cast keeping the low 32 bits and the
        // shift giving the high ones.
        const uint64_t ticks = static_cast<uint64_t>(ns / 100 + 116444736000000000LL);
        FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        // The null pointers leave the creation and access times alone.
        EXPECT_TRUE(::SetFileTime(handle, nullptr, nullptr, &written));
        ::CloseHandle(handle);
    };
    // The time is set before the rename, so the file already carries the old write time when it
    // takes the name.
    setWriteTime(theirs, loaded.mtimeNs);
    ASSERT_TRUE(::MoveFileExW(theirs.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING));
    const std::optional<ide::FileStamp> replaced = ide::LookAt(file);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->size, loaded.size);
    EXPECT_EQ(replaced->mtimeNs, loaded.mtimeNs);
    EXPECT_FALSE(ide::SameAsLoaded(loaded, *replaced));

    // Rewritten in place, its write time set back.
    ASSERT_NO_THROW(ide::ReadFileBytes(file, &loaded));
    loaded.lookedNs += 10'000'000'000;
    std::this_thread::sleep_for(20ms);
    Write(file, "Attribute VB_Name = \"odm\"\r\n");
    setWriteTime(file, loaded.mtimeNs);
    EXPECT_FALSE(ide::SameAsLoaded(loaded, *ide::LookAt(file)));
    EXPECT_FALSE(ide::LookAt(dir / "gone.bas"));
}

using ReadOnly = TempDir;

TEST_F(ReadOnly, TheAttributeIsSeenAndTheFileIsNotReplaced) {
    const fs::path file = dir / "locked.bas";
    Write(file, "old");
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    platform::WindowsSystem system(dir);
    // The mask is needed because the file may carry other attributes too, such as archive.
    EXPECT_EQ(system.FileAttributes(platform::Narrow(file.wstring())) & platform::AttrReadOnly, platform::AttrReadOnly);
    const std::optional<ide::FileStamp> stamp = ide::LookAt(file);
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(stamp->ReadOnly());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(platform::WriteFileAtomically(file, "new"), std::exception);
    // A file held open is retried for at least a second, but waiting would not clear this
    // attribute, so the refusal must come sooner.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "a read-only file is refused at once";
    EXPECT_EQ(Read(file), "old");
    EXPECT_THROW(system.FileAttributes(platform::Narrow((dir / "gone.bas").wstring())), fs::filesystem_error);
}

TEST_F(ReadOnly, ProfileWritesGoBesideTheProfileFolderUnderTheirLock) {
    platform::WindowsSystem system(dir);
    ASSERT_TRUE(system.WritePrivateProfileString("Add-Ins32", "qzAddIn2.ErrorHandle", "0", "vbaddin.ini"));
    // Writing the same entry again must not add a second section or line, which the exact
    // comparison of the file's bytes would show.
    ASSERT_TRUE(system.WritePrivateProfileString("Add-Ins32", "qzAddIn2.ErrorHandle", "0", "vbaddin.ini"));
    EXPECT_EQ(Read(dir / "vbaddin.ini"), "[Add-Ins32]\nqzAddIn2.ErrorHandle=0\n") << "the Linux build's bytes";
}

TEST(Clipboard, TextGoesThereInTheAnsiCodePage) {
    platform::WindowsClipboard clipboard;
    clipboard.SetText("Sub Main()\r\n    ' caf\xe9\r\nEnd Sub");
    const std::optional<std::string> text = platform::WindowsClipboard::Text();
    // Text() gives nullopt when it gets no text, as in a session without a clipboard, so the test
    // is skipped there, not failed.
    if (!text) GTEST_SKIP() << "no clipboard in this session";
    EXPECT_EQ(*text, "Sub Main()\r\n    ' caf\xe9\r\nEnd Sub");
}

} // namespace
