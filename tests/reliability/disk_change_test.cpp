// A module file that another program changes or removes while qzaddin works
// on it: the tool notices just before writing, refuses that file (exit 4,
// naming it) and leaves the other program's version alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "cli_harness.h"

namespace {

namespace fs = std::filesystem;
using qzcli::ReadFile;
using qzcli::Result;

// Holds the tool between loading its modules and writing them, changes files on disk in that gap,
// and then lets it go on. An environment variable asks for the stop, AwaitStop waits until the
// process has reached it, and Resume continues it. The settings for a run (extraEnv, whileRunning,
// timeout) have to be in place before Run is called.
class DiskChange : public qzcli::CliTest {
protected:
    fs::path ex = Examples();

    // Runs `args` with the tool stopped before its first write, while `meddle` runs.
    Result RunMeddling(const std::vector<std::string>& args, const std::function<void()>& meddle) {
        extraEnv = {"QZADDIN_TEST_STOP_AT=before-write"};
        // Refers to `meddle` without copying it, so the hook is good only for the Run call below;
        // a later run needs a hook of its own.
        whileRunning = [&](pid_t pid) {
            // A failed ASSERT leaves just this lambda: `meddle` and Resume are then skipped, and
            // Run still returns to the test.
            ASSERT_TRUE(AwaitStop(pid)) << "the tool ended before it came to write";
            // Has to be finished before Resume, or the tool could write first and the change would
            // come too late to be noticed.
            meddle();
            Resume(pid);
        };
        timeout = std::chrono::seconds(60);
        return Run(args);
    }
};

TEST_F(DiskChange, ChangedOrRemovedFileIsNotOverwritten) {
    const fs::path file = ex / "modMain.bas";
    const std::string loaded = ReadFile(file);
    std::string sameSize = loaded;
    // Changes one letter's case, so the text differs while its length stays the same. The module
    // has to contain "Option Explicit" for this.
    sameSize[sameSize.find("Option Explicit")] = 'o';
    struct Case {
        const char* what;
        std::function<void()> meddle;
        std::string message;
        std::optional<std::string> left; // the file's bytes afterwards; nullopt: no file
    };
    const Case cases[] = {
        {"appended", [&] { qzcli::WriteFile(file, loaded + "' a line of theirs\r\n"); },
         "qzaddin: ex/modMain.bas: the file was changed on disk since it was loaded; not written",
         loaded + "' a line of theirs\r\n"},
        {"same size and time",
         [&] {
             // The times are read before the write and put back after it, to the nanosecond. Size
             // and modification time then match the loaded file, and a check of those two alone
             // would miss the change.
             struct stat st {};
             ::stat(file.c_str(), &st);
             qzcli::WriteFile(file, sameSize);
             const struct timespec times[2] = {st.st_atim, st.st_mtim};
             ::utimensat(AT_FDCWD, file.c_str(), times, 0);
         },
         "qzaddin: ex/modMain.bas: the file was changed on disk since it was loaded; not written", sameSize},
        {"removed", [&] { fs::remove(file); },
         "qzaddin: ex/modMain.bas: the file is gone since it was loaded; not written", std::nullopt},
        {"made read-only", [&] { fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove); },
         "qzaddin: ex/modMain.bas: the file is read-only; not written", loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back the module that the previous case changed or removed. The read-only case
        // stands last, so no earlier case leaves the file locked for this write.
        qzcli::WriteFile(file, loaded);
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        const std::string account = ReadFile(ex / "clsAccount.cls");
        const Result r = RunMeddling({"add-error-handling", "ex/Example.vbp"}, c.meddle);
        ASSERT_FALSE(r.timedOut);
        // One refused module is enough for exit 4, even though others in the same run are written.
        EXPECT_EQ(r.exit, 4) << r.err;
        // The IDE names a module's file as the platform writes paths.
        std::string err = r.err;
        if (qzcli::UnderLauncher()) std::replace(err.begin(), err.end(), '\\', '/');
        EXPECT_NE(err.find(c.message), std::string::npos) << r.err;
        if (c.left)
            EXPECT_EQ(ReadFile(file), *c.left);
        else
            EXPECT_FALSE(fs::exists(file)) << "a removed file is not made again";
        // The modules nobody touched are still written.
        EXPECT_NE(r.out.find("written ex/clsAccount.cls"), std::string::npos) << r.out;
        EXPECT_NE(ReadFile(ex / "clsAccount.cls"), account);
        // Puts the class module back without its handlers, so that the next case can again tell by
        // its bytes that it was written.
        qzcli::WriteFile(ex / "clsAccount.cls", account);
    }
}

// Files refused as they are staged are told in the files' order, whichever
// is staged first, with one thread working or several.
TEST_F(DiskChange, RefusalsAreToldInTheFilesOrder) {
    // The order in which the refusals are expected. The second file is left untouched, so a module
    // that succeeds lies between the refused ones.
    const std::vector<std::string> files = {"modMain.bas", "clsAccount.cls", "frmMain.frm", "ucMeter.ctl"};
    std::map<std::string, std::string> loaded;
    for (const std::string& name : files)
        loaded[name] = ReadFile(ex / name);
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(std::string("jobs ") + jobs);
        for (const std::string& name : files) {
            qzcli::WriteFile(ex / name, loaded[name]);
            fs::permissions(ex / name, fs::perms::owner_write, fs::perm_options::add);
        }
        // Replaces the whole list, so the stop has to be asked for again beside the number of
        // jobs.
        extraEnv = {"QZADDIN_TEST_STOP_AT=before-write", std::string("QZADDIN_JOBS=") + jobs};
        whileRunning = [&](pid_t pid) {
            ASSERT_TRUE(AwaitStop(pid)) << "the tool ended before it came to write";
            // Two kinds of refusal are mixed, gone, read-only, gone, so messages grouped by kind
            // would come out in the wrong order.
            fs::remove(ex / "modMain.bas");
            fs::permissions(ex / "frmMain.frm", fs::perms::owner_write, fs::perm_options::remove);
            fs::remove(ex / "ucMeter.ctl");
            Resume(pid);
        };
        timeout = std::chrono::seconds(60);
        const Result r = Run({"add-error-handling", "ex/Example.vbp"});
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exit, 4) << r.err;
        std::string err = r.err;
        if (qzcli::UnderLauncher()) std::replace(err.begin(), err.end(), '\\', '/');
        const size_t gone = err.find("qzaddin: ex/modMain.bas: the file is gone since it was loaded");
        const size_t readOnly = err.find("qzaddin: ex/frmMain.frm: the file is read-only; not written");
        const size_t goneToo = err.find("qzaddin: ex/ucMeter.ctl: the file is gone since it was loaded");
        // A text not found gives npos, the largest size_t. Once the last message is known to be
        // there, the two comparisons below also prove the other two present: a missing one could
        // not be less than the position after it.
        ASSERT_NE(goneToo, std::string::npos) << r.err;
        EXPECT_LT(gone, readOnly) << r.err;
        EXPECT_LT(readOnly, goneToo) << r.err;
        EXPECT_NE(r.out.find("written ex/clsAccount.cls"), std::string::npos) << r.out;
    }
}

} // namespace
