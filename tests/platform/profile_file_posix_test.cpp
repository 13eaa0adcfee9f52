/*
 * Exercises the settings files and atomic writes on a real file system, in a scratch folder per
 * process that TearDown removes. Tests that depend on the config home point XDG_CONFIG_HOME at
 * that folder before they build a store or system on it. Concurrent writers and writers under
 * resource limits run in forked children, which leave through _exit so that they do not run the
 * fixture's TearDown on the shared folder. Some checks differ for root, whom file modes and
 * process limits do not hold.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/atomic_writes.h"
#include "platform/config_folder.h"
#include "platform/posix_services.h"
#include "platform/profile_file.h"
#include "platform/run_at_once.h"
#include "platform/stale_temporaries.h"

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
    // Section and key match in any letter case: the new key joins the existing `[Add-Ins32]`,
    // whose spelling stays, behind its last entry and before `[Other]`.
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
    // The write has to go through the link to its target; a new file put in the link's place would
    // leave target.txt with the old text.
    platform::WriteFileAtomically(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2); // no temporary left
}

TEST_F(ProfileFileTest, BatchedAtomicWritesLeaveNoDescriptorNorTemporaryBehind) {
    // Listing the folder opens a descriptor of its own, which counts in both measurements and so
    // cancels out.
    auto openDescriptors = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
    const auto descriptors = openDescriptors();
    // A memory file system takes one flush for the group; the temporary folder's may want one per file.
    std::vector<fs::path> roots{dir};
    const fs::path shm = fs::path("/dev/shm") / dir.filename();
    // create_directories is true only when it made the folder, so one that is there already is
    // neither used nor removed at the end.
    if (fs::is_directory("/dev/shm") && fs::create_directories(shm)) roots.push_back(shm);
    // More files than a batch hands over at once, in two folders, flushed together or each by its own
    // commit; one more staged after the first commit, committed by itself.
    constexpr int kFiles = 100;
    for (const fs::path& root : roots) {
        for (const bool flushed : {true, false}) {
            SCOPED_TRACE(root.string() + (flushed ? ": flushed together" : ": each flushed by its commit"));
            std::vector<fs::path> files;
            // One file more than kFiles: indexes 0 to 99 are staged as a group, and 100 is the
            // late one.
            for (int i = 0; i <= kFiles; ++i) {
                fs::create_directories(root / (i % 2 ? "a" : "b"));
                files.push_back(root / (i % 2 ? "a" : "b") / ("f" + std::to_string(i) + ".txt"));
                std::ofstream(files.back()) << "old";
                ::chmod(files.back().c_str(), i % 2 ? 0640 : 0604);
            }
            {
                // The batch ends with this block, before the files are counted: its destructor has
                // to remove the temporary left uncommitted.
                platform::AtomicWrites writes;
                std::vector<size_t> staged;
                for (int i = 0; i < kFiles; ++i)
                    staged.push_back(writes.Stage(files[i], "new " + std::to_string(i)));
                if (flushed) writes.StartFlush();
                // The last is never committed: its temporary goes with the batch.
                for (int i = 0; i + 1 < kFiles; ++i) writes.Commit(staged[i]);
                // A staged write can be committed once; a second try is an error, not a repeat.
                EXPECT_THROW(writes.Commit(staged[0]), std::logic_error);
                writes.Commit(writes.Stage(files[kFiles], "late"));
                writes.FlushFolders();
            }
            for (int i = 0; i <= kFiles; ++i) {
                // File 100 holds `late`, files 0 to 98 their new text, and 99, staged but not
                // committed, still `old`.
                const std::string expected =
                    i == kFiles ? "late" : i + 1 < kFiles ? "new " + std::to_string(i) : "old";
                EXPECT_EQ(Read(files[i]), expected) << i;
                struct stat st {};
                ::stat(files[i].c_str(), &st);
                EXPECT_EQ(st.st_mode & 0777, i % 2 ? 0640u : 0604u) << i;
            }
            // Of the 101 files the 51 even ones are in `b` and the 50 odd ones in `a`; a temporary
            // left from file 99 would show as a 51st entry in `a`.
            for (const char* folder : {"a", "b"})
                EXPECT_EQ(std::distance(fs::directory_iterator(root / folder), fs::directory_iterator()),
                          (kFiles + 1) / 2 + (folder[0] == 'b' ? 1 : 0));
            EXPECT_EQ(openDescriptors(), descriptors);
        }
    }
    if (roots.size() > 1) fs::remove_all(shm);
}

TEST_F(ProfileFileTest, FileStoreSectionsAndMissingKeys) {
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    platform::FileSettingsStore store;
    store.Save("qzAddIn2", "ErrorHandling", "Routine", "LogIt");
    EXPECT_EQ(store.Get("qzAddIn2", "errorhandling", "routine"), "LogIt");
    EXPECT_THROW(store.DeleteKey("qzAddIn2", "ErrorHandling", "nothing"), std::system_error);
    store.DeleteSection("qzAddIn2", "ErrorHandling");
    EXPECT_FALSE(store.Get("qzAddIn2", "ErrorHandling", "routine"));
    // The file stays even when its only section is deleted.
    EXPECT_TRUE(fs::exists(dir / "qzAddIn2" / "settings.ini"));
}

TEST_F(ProfileFileTest, DamagedStoreIsLeftAloneAndReadsFallBack) {
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const fs::path file = dir / "qzAddIn2" / "settings.ini";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "[ErrorHandling]\nroutine=Mine\n\x01\x02garbage\n";
    const std::string before = Read(file);
    platform::FileSettingsStore store;
    std::string warning;
    store.warn = [&](const std::string& w) { warning = w; };
    EXPECT_FALSE(store.Get("qzAddIn2", "ErrorHandling", "routine"));
    EXPECT_NE(warning.find("settings.ini:3"), std::string::npos) << warning;
    // Saving would have to rewrite the file and could lose what was not understood, so it fails
    // and leaves the bytes as they are.
    EXPECT_THROW(store.Save("qzAddIn2", "ErrorHandling", "routine", "x"), std::runtime_error);
    EXPECT_EQ(Read(file), before);
}

TEST_F(ProfileFileTest, ConcurrentWritersKeepEachOthersKeys) {
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    constexpr int kWriters = 4, kKeys = 25;
    for (int w = 0; w < kWriters; ++w) {
        // Each child saves 25 keys of its own, 100 in all. A writer that put back a file it had
        // read before another's save would drop that key, and the check below would find it
        // missing.
        if (::fork() == 0) {
            platform::FileSettingsStore store;
            for (int k = 0; k < kKeys; ++k)
                store.Save("qzAddIn2", "ErrorHandling", "w" + std::to_string(w) + "k" + std::to_string(k), "1");
            ::_exit(0);
        }
    }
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
    // The attribute comes from the mode bits: asking whether the file can be written would say yes
    // for root even at 0444.
    EXPECT_EQ(system.FileAttributes(file.string()) & platform::AttrReadOnly, 0);
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(system.FileAttributes(file.string()) & platform::AttrReadOnly, platform::AttrReadOnly);
    EXPECT_THROW(system.FileAttributes((dir / "none.bas").string()), fs::filesystem_error);
}

// What a writer killed midway leaves, among what others may have put under such names.
TEST_F(ProfileFileTest, OnlyTheRegularFilesOfGoneWritersAreRemoved) {
    // At 244 characters this fits the usual 255-character name limit, but not with the mark, pid
    // and random part added. Cut to 220, the temporary's name is 1 + 220 + 7 + 9 + 17 = 254 long.
    const std::string longName = std::string(240, 'm') + ".bas";
    for (const std::string& module : {std::string("mod.bas"), longName}) std::ofstream(dir / module) << "x";
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "theirs.txt") << "theirs";
    // The name of a temporary of `module` as a writer with this pid and random part makes it.
    auto temporary = [&](const std::string& module, const std::string& writer) {
        return dir / ("." + module.substr(0, std::min<size_t>(module.size(), 220)) + ".qztmp-" + writer);
    };
    // Linux pids stay below this nine-digit number, so no process can have it, while this test's
    // own pid is surely running.
    const std::string gone = "999999999", alive = std::to_string(::getpid());
    struct Case {
        const char* what;
        fs::path path;
        std::function<void(const fs::path&)> make;
        bool removed;
    };
    auto file = [](const fs::path& p) { std::ofstream(p) << "half"; };
    const Case cases[] = {
        {"a gone writer's file", temporary("mod.bas", gone + "-0123456789abcdef"), file, true},
        {"one an earlier version named", temporary("mod.bas", gone), file, true},
        {"one of a long name, cut short", temporary(longName, gone + "-0123456789abcdef"), file, true},
        {"a running writer's file", temporary("mod.bas", alive + "-0123456789abcdef"), file, false},
        {"no pid", temporary("mod.bas", "-0123456789abcdef"), file, false},
        {"more than the mark tells", temporary("mod.bas", gone + "-xyz"), file, false},
        {"a link", temporary("mod.bas", gone + "-1111111111111111"),
         [&](const fs::path& p) { fs::create_symlink(elsewhere / "theirs.txt", p); }, false},
        {"a folder", temporary("mod.bas", gone + "-2222222222222222"),
         [](const fs::path& p) { fs::create_directory(p); }, false},
        {"another user's file", temporary("mod.bas", gone + "-3333333333333333"),
         [](const fs::path& p) {
             std::ofstream(p) << "theirs";
             // Only root can give a file away, and then it must be left alone. For another user
             // the file remains one's own, so it is expected to go like other stale ones.
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown(p.c_str(), 12345, 12345), 0);
             }
         },
         ::geteuid() != 0},
    };
    for (const Case& c : cases) c.make(c.path);
    const auto removed = platform::RemoveStaleTemporaries({dir / "mod.bas", dir / longName});
    for (const Case& c : cases) {
        // symlink_status looks at the link itself, so the check does not depend on whether its
        // target exists.
        EXPECT_EQ(fs::exists(fs::symlink_status(c.path)), !c.removed) << c.what;
        EXPECT_EQ(std::count(removed.begin(), removed.end(), c.path), c.removed ? 1 : 0) << c.what;
    }
    EXPECT_EQ(Read(elsewhere / "theirs.txt"), "theirs");
}

// Writes in a child process under `limit` (which must leave it no thread to be
// had); true when every file was written and nothing else is left in `folder`.
bool WritesUnder(const fs::path& folder, const std::function<void()>& limit) {
    // A limit holds for the whole process, so it is set in a child. Exit codes: 0 all written, 2 a
    // write threw, 3 a thread could still start, 4 the limit could not be set.
    const pid_t child = ::fork();
    if (child == 0) {
        limit();
        if (platform::TryStartThread([] {}).joinable()) ::_exit(3); // the limit left a thread
        try {
            platform::AtomicWrites writes;
            std::vector<size_t> staged;
            for (int i = 0; i < 20; ++i) {
                staged.push_back(writes.Stage(folder / ("f" + std::to_string(i) + ".txt"), "new"));
                // Flushes start after the 8th and 16th file and once more below for the last four,
                // so several groups have to do without a thread.
                if (i % 8 == 7) writes.StartFlush();
            }
            writes.StartFlush();
            for (size_t s : staged) writes.Commit(s);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the writer ended by signal " << WTERMSIG(status);
        return false;
    }
    EXPECT_NE(WEXITSTATUS(status), 3) << "the limit left a thread to be had";
    if (WEXITSTATUS(status) != 0) return false;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // A half-written file fails here; a full temporary left behind also reads `new` and is
        // caught by the count of 20.
        if (bytes != "new") return false;
        ++files;
    }
    return files == 20;
}

TEST_F(ProfileFileTest, WritesWithNoThreadToBeHadAreFlushedByTheWriter) {
    // No process (or thread) more for the user; root is not held to the limit, so the child drops to nobody.
    const fs::path processes = dir / "processes";
    fs::create_directories(processes);
    if (::geteuid() == 0) {
        // The child writes as this user, so the folder must belong to it.
        ASSERT_EQ(::chown(processes.c_str(), 65534, 65534), 0);
    }
    EXPECT_TRUE(WritesUnder(processes, [] {
        // The group goes first: after setuid the process no longer has the right to change it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(4);
        const struct rlimit none {0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(4);
    }));
#if !defined(__SANITIZE_ADDRESS__) // the sanitizer's allocator needs address space of its own
    // Address space for the writes but not for a thread's stack.
    const fs::path memory = dir / "memory";
    fs::create_directories(memory);
    EXPECT_TRUE(WritesUnder(memory, [] {
        pthread_attr_t large;
        pthread_attr_init(&large);
        // New threads get a 1 GiB stack by default, far more than the 64 MiB that the limit below
        // leaves free.
        pthread_attr_setstacksize(&large, 1ull << 30);
        pthread_setattr_default_np(&large);
        std::ifstream status("/proc/self/status");
        std::string line;
        unsigned long long kilobytes = 0;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0) kilobytes = std::stoull(line.substr(7));
        // VmSize is given in kB, so shifting by 10 makes bytes: at 100000 kB the limit is
        // 102400000 + 67108864 = 169508864 bytes. If no size was read, the limit would have no
        // base, so the child gives up.
        const struct rlimit space {(kilobytes << 10) + (64ull << 20), RLIM_INFINITY};
        if (kilobytes == 0 || ::setrlimit(RLIMIT_AS, &space) != 0) ::_exit(4);
    }));
#endif
}

} // namespace
