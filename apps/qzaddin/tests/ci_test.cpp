// qzaddin as a CI job and an editor use it: --check on every command that
// changes code, diagnostics as FILE:LINE, project settings, stdin mode, and
// the faults a new user met (reading that wrote settings, a damaged store
// reported as reset, --line's message, replace run twice, example-module).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli_harness.h"
#include "qz_version.h"
#include "terminal.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using qzcli::ReadFile;
using qzcli::Result;
using qzcli::Snapshot;
using qzcli::WriteFile;

// The googletest framework builds a new fixture for each test, so a changed ex, stdinFrom or
// extraEnv does not reach the next one. The initialisers below may use config because the base
// class is constructed first.
class Ci : public qzcli::CliTest {
protected:
    fs::path ex = Examples();
    // The project as it is typed on the command line, relative and with "/"; the messages expected
    // below name the modules the same way, as in ex/modMain.bas. Direct file access goes through
    // ex instead.
    std::string vbp = "ex/Example.vbp";
    // The settings file that the damaged-store test writes by hand. Under the launcher that test
    // is skipped, since the settings are then in the registry.
    fs::path store = config / "qzAddIn2" / "settings.ini";

    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

// ---------------------------------------------------------------- --check

TEST_F(Ci, CheckOnEveryEditCommandWritesNothingAndExitsOneWhileAFileWouldChange) {
    struct Case {
        std::vector<std::string> args;
        std::string file; // the one that would change
        // The follow-up check is run with the command and the project alone, so a command that
        // needs --routine or --line has to say false here.
        bool settles;     // after a real run, --check finds nothing more
    };
    const Case cases[] = {
        {{"add-error-handling", vbp}, "ex/modMain.bas", true},
        {{"replace-error-handling", "--yes", vbp}, "ex/modMain.bas", true},
        {{"remove-error-handling", vbp}, "ex/modMain.bas", true},
        {{"add-line-numbers", vbp}, "ex/modMain.bas", true},
        {{"remove-line-numbers", vbp}, "ex/modMain.bas", true},
        {{"tidy", vbp}, "ex/modMain.bas", true},
        {{"delete-routine", "--routine", "Elapsed", "ex/modMain.bas"}, "ex/modMain.bas", false},
        {{"comment", "--line", "17", "ex/modMain.bas"}, "ex/modMain.bas", false},
    };
    // Each round starts from a new copy of the example, because the real run of the round before
    // has changed it. The snapshot is taken after the copy, so it belongs to this round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        fs::remove_all(ex);
        ex = Examples();
        const qzcli::Tree before = Snapshot(ex);
        std::vector<std::string> check = c.args;
        // Options go in right after the command name: {"tidy", vbp} becomes {"tidy", "--check",
        // vbp}, and the later insert puts --dry-run in front of --check.
        check.insert(check.begin() + 1, "--check");
        Result r = Run(check);
        EXPECT_EQ(r.exit, 1) << r.err;
        EXPECT_TRUE(Has(r.out, c.file + ": would change (")) << r.out;
        EXPECT_EQ(Snapshot(ex), before);

        // With --dry-run the diff comes too, and the exit code stays.
        check.insert(check.begin() + 1, "--dry-run");
        r = Run(check);
        EXPECT_EQ(r.exit, 1) << r.err;
        // Both header lines of the diff carry the same name, with no a/ or b/ prefix, and a hunk
        // has to follow at once.
        EXPECT_TRUE(Has(r.out, "--- " + c.file + "\n+++ " + c.file + "\n@@ ")) << r.out;
        EXPECT_EQ(Snapshot(ex), before);
        if (!c.settles) continue;

        std::vector<std::string> real = c.args;
        // The replace case has --yes in its arguments already; the others get it here, so that a
        // question does not hold up the real run.
        if (c.args.front() != "replace-error-handling") real.insert(real.begin() + 1, "--yes");
        ASSERT_EQ(Run(real).exit, 0);
        // Runs the check over the whole project after the real run. Exit 0 with nothing on stdout
        // means that the command accepts its own result, so a CI job that runs the fix and then
        // the check comes out clean.
        r = Run({check.front(), "--check", vbp});
        EXPECT_EQ(r.exit, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Ci, StatusCheckListsTheRoutinesToFixAsFileAndLine) {
    const Result r = Run({"status", "--check", vbp});
    EXPECT_EQ(r.exit, 1);
    // After the table, one line per routine that needs work; the line is the file's declaration line.
    EXPECT_TRUE(Has(r.out, "\nex/modMain.bas:45: AddToTotal: MISSING\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "\nex/ucMeter.ctl:27: Value(Get): MISSING\n")) << r.out;
    EXPECT_FALSE(Has(r.out, ": Main: ")) << "an OK routine is no finding";
    // The table has to come before the findings. If its heading were missing, find would give
    // npos, the largest value, and this comparison would fail as well.
    EXPECT_LT(r.out.find("  Routine "), r.out.find("ex/modMain.bas:45:"));
    const std::string ctl = ReadFile(ex / "ucMeter.ctl");
    size_t at = 0;
    for (int line = 1; line < 27; ++line)
        at = ctl.find('\n', at) + 1;
    EXPECT_EQ(ctl.compare(at, 20, "Public Property Get "), 0) << ctl.substr(at, 40);

    // Without the table the very first character of stdout belongs to a finding, so a script can
    // read the output line by line.
    const Result quiet = Run({"status", "--check", "--quiet", vbp});
    EXPECT_EQ(quiet.exit, 1);
    EXPECT_TRUE(quiet.out.starts_with("ex/modMain.bas:")) << "--quiet keeps only the findings: " << quiet.out;
}

// Every hook the repository offers runs as its entry says, on the files a commit hands it.
TEST_F(Ci, PreCommitHooksRunAsTheirEntriesSay) {
    // Reads the hook file from the source tree, so an entry added there is tested with no change
    // here.
    const std::string hooks = ReadFile(fs::path(QZ_SOURCE_DIR) / ".pre-commit-hooks.yaml");
    int entries = 0;
    for (size_t at = hooks.find("entry: qzaddin "); at != std::string::npos;
         at = hooks.find("entry: qzaddin ", at + 1)) {
        std::vector<std::string> args;
        // "entry: qzaddin " is 15 characters long, so the text from at + 15 to the end of the line
        // is the arguments without the program's name. They are split at white space alone; an
        // entry with a quoted argument holding a space would be torn apart.
        std::istringstream words(hooks.substr(at + 15, hooks.find('\n', at) - at - 15));
        for (std::string word; words >> word;)
            args.push_back(word);
        // The pre-commit tool appends the names of the files to the entry, and the test does the
        // same with one module and one class.
        args.insert(args.end(), {"ex/modMain.bas", "ex/clsAccount.cls"});
        const Result r = Run(args);
        // Either result is a proper run of a hook: 0 when there is nothing to do and 1 when a
        // check finds something. An entry with a misspelt option would give 2.
        EXPECT_TRUE(r.exit == 0 || r.exit == 1) << args[0] << ": " << r.exit << " " << r.err;
        ++entries;
    }
    // Without this the test would pass having run nothing, should the entries be spelt in a way
    // the search does not find.
    EXPECT_GT(entries, 0) << hooks;
}

// ---------------------------------------------------------------- faults

TEST_F(Ci, LineNeedsALineNumberFromOne) {
    // Zero, a negative number, no number at all, and a number with something after it. The last
    // would pass if the digits were read and the rest dropped.
    for (const char* bad : {"0", "-3", "abc", "2x"}) {
        const Result r = Run({"tidy", "--line", bad, "ex/modMain.bas"});
        EXPECT_EQ(r.exit, 2) << bad;
        EXPECT_TRUE(Has(r.err, "--line needs a line number from 1")) << r.err;
        // The bound fails if a long usage text is printed along with the message.
        EXPECT_LT(r.err.size(), 200u) << r.err;
    }
}

TEST_F(Ci, ReadingWritesNothingToTheConfigFolder) {
    // Besides the commands that show something, the list has two editing commands in the modes
    // that write no module, --dry-run and --check; these may not store settings either.
    const std::vector<std::vector<std::string>> reads = {
        {"status", vbp},
        {"status", "--format", "json", vbp},
        {"stats", vbp},
        {"settings"},
        {"settings", "--format", "json"},
        {"settings", "--effective", vbp},
        {"tidy", "--dry-run", vbp},
        {"add-error-handling", "--check", vbp},
    };
    for (const auto& args : reads) {
        const Result r = Run(args);
        // A check that finds work exits with 1, which is a good run here; 2 and above would mean
        // that the command did not do its reading at all.
        EXPECT_LE(r.exit, 1) << args.front() << r.err;
        // The config folder is not emptied between the runs, so once a command has stored
        // something the later ones fail too. The first one reported is the one to look at.
        EXPECT_TRUE(NothingStored()) << args.front() << " left settings behind";
    }
}

TEST_F(Ci, DamagedStoreIsReportedAndChangedOnlyByResetForce) {
    if (qzcli::UnderLauncher())
        GTEST_SKIP() << "the registry has no damaged file (a value that is no string reads as "
                        "the default: tests/platform)";
    fs::create_directories(store.parent_path());
    // The third line has no "=", which is why the message expected below ends its file name with
    // ":3:". The lines before it are good, so the store is refused as a whole and not read up to
    // the damage.
    const std::string damaged = "[ErrorHandling]\nroutine=Mine\nthis is no entry\n";
    WriteFile(store, damaged);
    // Both commands write the store, and both must refuse: a set would otherwise save over what
    // the user might still rescue, and a plain reset would drop it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"settings", "reset"},
          std::vector<std::string>{"settings", "set", "include", "0"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.exit, 3) << r.out << r.err;
        EXPECT_TRUE(Has(r.err, "the settings store is damaged (" + store.string() + ":3: ")) << r.err;
        EXPECT_TRUE(Has(r.err, "qzaddin settings reset --force")) << r.err;
        EXPECT_FALSE(Has(r.err, "An error has occurred")) << "no crash report: " << r.err;
        EXPECT_EQ(r.out, "");
        // Compared byte for byte after each refusal, so the second command meets the same damage
        // as the first.
        EXPECT_EQ(ReadFile(store), damaged);
    }
    // With --force the old bytes go to a file beside the store with ".damaged" added to its name,
    // and the new store holds the section and its version stamp alone.
    const Result r = Run({"settings", "reset", "--force"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(ReadFile(fs::path(store.string() + ".damaged")), damaged) << "the damaged file is kept";
    EXPECT_EQ(ReadFile(store), "[ErrorHandling]\nVersion=" QZ_VERSION_TEXT "\n");
    // The new store has to be usable, not just present: the set that was refused above now
    // succeeds.
    EXPECT_EQ(Run({"settings", "set", "include", "0"}).exit, 0);
}

TEST_F(Ci, ReplacingTwiceGivesWhatReplacingOnceGives) {
    // TaskSum has a line of two spaces between its comment and its first statement, and Pause has
    // an empty line right after its declaration. A replace that treated such lines as part of its
    // own layout would add or take one on each run.
    WriteFile(
        dir / "modTask.bas",
        qzcli::BasModule("modTask", {"Option Explicit", "", "Public Function TaskSum(a As Long) As Long",
                                     "    ' adds one", "  ", "    TaskSum = a + 1", "End Function", "",
                                     "Public Sub Pause()", "", "    DoEvents", "End Sub"}));
    ASSERT_EQ(Run({"replace-error-handling", "--yes", "modTask.bas"}).exit, 0);
    const std::string once = ReadFile(dir / "modTask.bas");
    const Result again = Run({"replace-error-handling", "--yes", "modTask.bas"});
    ASSERT_EQ(again.exit, 0) << again.err;
    // The second run has to remove the handling that the first one put in and arrive at the same
    // bytes, blank lines included.
    EXPECT_EQ(ReadFile(dir / "modTask.bas"), once);
    EXPECT_TRUE(Has(again.err, "no file changed")) << again.err;
    // Removing the handling is the other half of the test: the line of two spaces must still be
    // between the comment and the statement, with its spaces.
    EXPECT_EQ(Run({"remove-error-handling", "--yes", "modTask.bas"}).exit, 0);
    EXPECT_TRUE(Has(ReadFile(dir / "modTask.bas"), "    ' adds one\r\n  \r\n    TaskSum"))
        << "the user's blank line stays";
}

// ---------------------------------------------------------------- project settings

TEST_F(Ci, ProjectSettingsAreFoundUpToTheRepositoryRootAndWinOverTheUsersOwn) {
    // repo/.git, repo/qzaddin.ini, repo/src/ex/Example.vbp
    const fs::path repo = dir / "repo";
    // An empty .git folder is enough to mark the root of a repository; no git command is run.
    fs::create_directories(repo / ".git");
    fs::create_directories(repo / "src");
    // The example is moved, so ex and vbp of the fixture lead nowhere from here on, and the test
    // uses paths of its own.
    fs::rename(ex, repo / "src" / "ex");
    const std::string project = "repo/src/ex/Example.vbp";
    // Three files now each name another routine: UserLog in the user's store, TeamLog in the
    // repository and AboveTheRepository in the folder above it. The name that turns up in the
    // output tells which file was used, and the third would show that the search went past .git.
    ASSERT_EQ(Run({"settings", "set", "routine", "UserLog"}).exit, 0);
    WriteFile(repo / "qzaddin.ini", "[ErrorHandling]\nroutine=TeamLog\nVersion=1.0.0\n");
    WriteFile(dir / "qzaddin.ini", "[ErrorHandling]\nroutine=AboveTheRepository\n");

    Result r = Run({"add-error-handling", "--module", "frmMain", "--dry-run", project});
    EXPECT_TRUE(Has(r.out, "+    TeamLog \"frmMain.cmdDigit_Click\"")) << r.out << r.err;

    r = Run({"settings", "--effective", project, "--format", "json"});
    ASSERT_EQ(r.exit, 0) << r.err;
    json effective = json::parse(r.out);
    EXPECT_EQ(effective["version"], QZ_VERSION_TEXT);
    EXPECT_EQ(effective["routine"], "TeamLog");
    EXPECT_EQ(effective["sources"]["routine"],
              "the project settings " + qzcli::NativePath(fs::absolute(repo / "qzaddin.ini")));
    // The project file does not set include, so its value comes from the user's store. It is there
    // although only routine was set above.
    EXPECT_EQ(effective["sources"]["include"], "the user's settings " + StoreName())
        << "Save stores every key";
    r = Run({"settings", "--effective", project});
    EXPECT_TRUE(Has(r.out, "routine  TeamLog ")) << r.out;
    // Here a folder is given instead of a project. The search starts in repo/src and finds the
    // file one level up, in repo.
    r = Run({"settings", "--effective", "repo/src", "--format", "json"});
    EXPECT_EQ(json::parse(r.out)["routine"], "TeamLog") << "a folder is looked at itself: " << r.out << r.err;

    // --settings names the file; the project's stamp never wipes the user's store.
    WriteFile(dir / "ci.ini", "[ErrorHandling]\nroutine=CiLog\n");
    r = Run({"add-error-handling", "--module", "frmMain", "--settings", "ci.ini", project});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(Has(ReadFile(repo / "src" / "ex" / "frmMain.frm"), "    CiLog \"frmMain.cmdDigit_Click\""));
    // Neither the project's file nor the one named with --settings has been copied into the store:
    // the user's own name is still there.
    EXPECT_EQ(json::parse(Run({"settings", "--format", "json"}).out)["routine"], "UserLog");

    // Outside a repository only the project's own folder counts.
    fs::remove_all(repo / ".git");
    // The project lies in repo/src/ex and the settings file in repo, two levels up. With .git gone
    // the search no longer climbs there, and the user's UserLog is in force again.
    r = Run({"settings", "--effective", project, "--format", "json"});
    EXPECT_EQ(json::parse(r.out)["routine"], "UserLog") << r.out;

    struct Bad {
        std::vector<std::string> args;
        std::string message;
    };
    WriteFile(dir / "broken.ini", "[ErrorHandling]\nno entry here\n");
    // A file named by the user has to exist and be readable as settings. Both faults end the run
    // with 3 instead of going on with the user's settings, and the tidy case must leave the
    // modules as they were.
    const Bad bad[] = {
        {{"status", "--settings", "missing.ini", project}, "missing.ini: no such file"},
        {{"tidy", "--settings", "broken.ini", project}, "the project settings are damaged (broken.ini:2: "},
    };
    const qzcli::Tree before = Snapshot(repo);
    for (const Bad& b : bad) {
        r = Run(b.args);
        EXPECT_EQ(r.exit, 3) << r.err;
        EXPECT_TRUE(Has(r.err, b.message)) << r.err;
    }
    EXPECT_EQ(Snapshot(repo), before);
}

// A project settings file is checked as `settings set` checks a value, names
// the line of what is wrong, and never reaches the user's own store.
TEST_F(Ci, ProjectSettingsAreCheckedLineByLineAndNeverChangeTheUsersStore) {
    fs::create_directories(dir / "repo" / ".git");
    fs::rename(ex, dir / "repo" / "ex");
    const std::string project = "repo/ex/Example.vbp";
    const fs::path ini = dir / "repo" / "qzaddin.ini";
    const std::string iniName = qzcli::NativePath(fs::absolute(ini));
    ASSERT_EQ(Run({"settings", "set", "routine", "UserLog"}).exit, 0);
    // Kept for the comparisons further down: whatever a project file says, the user's values must
    // still equal these.
    const std::map<std::string, std::string> users = StoredValues("ErrorHandling");

    struct Bad {
        std::string text;
        std::string message; // after "FILE:"
    };
    // Each message starts with the number of the line at fault: comment=9 is on the third line,
    // the others on the second. In the last case the file holds backslashes and letters, not real
    // line breaks, and the message shows them as they are written there.
    const Bad bad[] = {
        {"[ErrorHandling]\nroutine=TeamLog\ncomment=9\n",
         "3: comment=9: the value is 0 (leave comments alone)"},
        {"[ErrorHandling]\ninclude=yes\n", "2: include=yes: the value is 1 (yes) or 0 (no)"},
        {"[ErrorHandling]\nforms=0101\n", "2: forms=0101: the value is sixteen 0s and 1s"},
        {"[ErrorHandling]\nroutine=Team\\r\\nLog\n", "2: routine=Team\\r\\nLog: the value is one line"},
    };
    const qzcli::Tree before = Snapshot(dir / "repo");
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        WriteFile(ini, b.text);
        const Result r = Run({"add-error-handling", project});
        EXPECT_EQ(r.exit, 3) << r.err;
        EXPECT_TRUE(Has(r.err, "qzaddin: " + iniName + ":" + b.message)) << r.err;
        EXPECT_FALSE(Has(r.err, "cannot start")) << r.err;
        // The settings file is taken away before the comparison because `before` was made without
        // it; what is left to differ is then the project's own modules.
        fs::remove(ini);
        EXPECT_EQ(Snapshot(dir / "repo"), before);
        // --settings FILE is the same file by another way.
        WriteFile(dir / "named.ini", b.text);
        EXPECT_EQ(Run({"status", "--settings", "named.ini", project}).exit, 3);
    }

    // A stamp given twice, a key set twice, a key that is no setting: warnings, and the user's store stays.
    const std::string doubled = "[ErrorHandling]\nVersion=1.0.0\nVersion=1.0.0\nroutine=TeamLog\n"
                                "ROUTINE=Other\nrutine=Typo\ninclude = 0\n";
    WriteFile(ini, doubled);
    WriteFile(dir / "named.ini", doubled);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add-error-handling", "--module", "frmMain", project},
          std::vector<std::string>{"tidy", "--settings", "named.ini", project},
          std::vector<std::string>{"status", project}}) {
        SCOPED_TRACE(args.front());
        const Result r = Run(args);
        // A doubled or unknown key is no reason to stop, unlike the wrong values above: the run
        // goes on and exits with 0.
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(StoredValues("ErrorHandling"), users) << "the project file changed the user's store";
        // A file found by the search is told by its absolute path, one given with --settings as it
        // was typed. Each argument list has at least two entries, so args[1] exists.
        const std::string file = args[1] == "--settings" ? "named.ini" : iniName;
        EXPECT_TRUE(Has(r.err, "warning: " + file + ":3: Version is set again (line 2 set it first"))
            << r.err;
        EXPECT_TRUE(Has(r.err, "warning: " + file + ":5: ROUTINE is set again (line 4 set it first"))
            << r.err;
        EXPECT_TRUE(Has(r.err, "warning: " + file + ":6: rutine is not a setting")) << r.err;
    }
    EXPECT_TRUE(Has(ReadFile(dir / "repo" / "ex" / "frmMain.frm"), "    TeamLog \""))
        << "the first of a key set twice counts";
    // The options page saves every value it shows, a project's too: not into the user's store.
    EXPECT_EQ(Run({"settings", "--settings", "named.ini", "set", "include", "0"}).exit, 2);
    EXPECT_EQ(StoredValues("ErrorHandling"), users);

    // The section name has a space in it, so the file has no section that counts. That gives a
    // warning about the file as a whole, with no line number, and the run continues without it.
    WriteFile(ini, "[Error Handling]\nroutine=TeamLog\n");
    const Result r = Run({"status", project});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "warning: " + iniName + ": has no [ErrorHandling] section, so it sets nothing"))
        << r.err;
}

// A qzaddin.ini that another user could have put where it was found is not
// used; what is in force is shown.
TEST_F(Ci, ProjectSettingsThatOthersCouldHavePlantedAreSkipped) {
    if (qzcli::UnderLauncher()) GTEST_SKIP() << "Windows keeps no owner and mode bits to check";
    const fs::path repo = dir / "repo";
    fs::create_directories(repo / ".git");
    fs::rename(ex, repo / "ex");
    const std::string project = "repo/ex/Example.vbp";
    const fs::path ini = repo / "qzaddin.ini";
    WriteFile(ini, "[ErrorHandling]\nroutine=TeamLog\n");
    const std::string iniName = fs::absolute(ini).string();
    // What --verbose and settings --effective are to print when the project file is used: both
    // sources, the stronger one first. userOnly is the same text when the file is skipped.
    const std::string inForce =
        "the project settings " + iniName + " over the user's settings " + StoreName();
    const std::string userOnly = "the user's settings " + StoreName();
    // Whatever the umask: writable by the owner alone.
    const fs::perms safe = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(repo, safe);
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    struct Case {
        fs::path what;
        fs::perms mode;
        std::string why; // "" when the file is used
    };
    // The first case changes nothing and shows that the file is used when the modes are in order.
    // The next two open the folder, once with the sticky bit, which does not make it acceptable.
    // The last leaves the folder alone and opens the file itself.
    const Case cases[] = {
        {repo, safe, ""},
        // Root too: a folder every user may write to is nobody's own (a shared temporary folder).
        {repo, fs::perms::all, "its folder " + fs::absolute(repo).string() + " is writable by every user"},
        {repo, safe | fs::perms::sticky_bit | fs::perms::others_write,
         "its folder " + fs::absolute(repo).string() + " is writable by every user"},
        {ini, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write,
         "it is writable by every user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The mode is put back after the runs and before the expectations, so the next case starts
        // from the good state whatever this one finds. All three commands have to run in between,
        // while the mode under test is in force.
        const fs::perms was = fs::status(c.what).permissions();
        fs::permissions(c.what, c.mode);
        Result r = Run({"add-error-handling", "--dry-run", "--verbose", "--module", "frmMain", project});
        const Result effective = Run({"settings", "--effective", project});
        const json files =
            json::parse(Run({"settings", "--effective", project, "--format", "json"}).out)["files"];
        fs::permissions(c.what, was);
        EXPECT_EQ(r.exit, 0) << r.err;
        // The equality works both ways: the added call to TeamLog must be in the diff when the
        // file is used and must be missing when it is skipped.
        EXPECT_EQ(Has(r.out, "+    TeamLog \"frmMain."), c.why.empty()) << r.out;
        EXPECT_TRUE(Has(r.err, "qzaddin: settings in force: " + (c.why.empty() ? inForce : userOnly) + "\n"))
            << r.err;
        EXPECT_TRUE(Has(effective.out, "In force: " + (c.why.empty() ? inForce : userOnly) + "\n"))
            << effective.out;
        // The list holds the user's store and, if it is used, the project file: two entries or
        // one.
        EXPECT_EQ(files.size(), c.why.empty() ? 2u : 1u) << files;
        if (c.why.empty()) {
            EXPECT_FALSE(Has(r.err, "not used")) << r.err;
            continue;
        }
        EXPECT_TRUE(Has(r.err, "qzaddin: warning: " + iniName + ": not used, since " + c.why)) << r.err;
        // Named with --settings, the user has chosen it.
        fs::permissions(c.what, c.mode);
        r = Run({"add-error-handling", "--dry-run", "--settings", iniName, "--module", "frmMain", project});
        fs::permissions(c.what, was);
        EXPECT_TRUE(Has(r.out, "+    TeamLog \"frmMain.")) << r.err;
    }
}

// ---------------------------------------------------------------- writes outside the project

// A project (and a group) may name modules anywhere; a run writes only those
// inside the repository of what was named, unless --allow-outside.
TEST_F(Ci, ModulesOutsideTheProjectsRepositoryAreReadButNotWritten) {
    const std::vector<std::string> sub = {"Public Sub Work()", "    DoEvents", "End Sub"};
    // The repository is one folder inside w, and shared, abs and other lie beside it, so they are
    // outside the repository but still within the snapshots of w.
    const fs::path w = dir / "w", repo = w / "repo";
    fs::create_directories(repo / ".git");
    fs::create_directories(repo / "src" / "p");
    for (const char* folder : {"shared", "abs", "other"})
        fs::create_directories(w / folder);
    WriteFile(repo / "src" / "p" / "modIn.bas", qzcli::BasModule("modIn", sub));
    WriteFile(w / "shared" / "modShared.bas", qzcli::BasModule("modShared", sub));
    WriteFile(w / "abs" / "modAbs.bas", qzcli::BasModule("modAbs", sub));
    WriteFile(w / "other" / "modOther.bas", qzcli::BasModule("modOther", sub));
    // This local vbp is the text of a project file and hides the fixture's member of that name.
    // Its modules are reached in three ways: in the project's folder, by a relative path that
    // climbs out of the repository, and by an absolute path.
    std::string vbp =
        "Type=Exe\r\nModule=modIn; modIn.bas\r\nModule=modShared; ..\\..\\..\\shared\\modShared.bas\r\n"
        "Module=modAbs; " +
        qzcli::NativePath(fs::absolute(w / "abs" / "modAbs.bas")) + "\r\n";
    // Files are told with "/" between folders on every build.
    std::string absolute = qzcli::NativePath(fs::absolute(w / "abs" / "modAbs.bas"));
    std::replace(absolute.begin(), absolute.end(), '\\', '/');
    // The names as the warnings spell them. A relative module is the project's folder with the
    // module's path after it, and the ".." parts are not folded away; an absolute one stays
    // absolute.
    std::vector<std::string> outside = {"w/repo/src/p/../../../shared/modShared.bas", absolute};
    if (!qzcli::UnderLauncher()) {
        // A link inside the repository whose target lies outside it is written at its target: outside.
        WriteFile(w / "shared" / "modTarget.bas", qzcli::BasModule("modLink", sub));
        // The module's path lies inside the repository, so a check of the path alone would let it
        // through; only its target in shared gives it away.
        fs::create_symlink("../../../shared/modTarget.bas", repo / "src" / "p" / "modLink.bas");
        vbp += "Module=modLink; modLink.bas\r\n";
        outside.push_back("w/repo/src/p/modLink.bas");
    }
    WriteFile(repo / "src" / "p" / "P.vbp", vbp + "Name=\"P\"\r\n");
    WriteFile(w / "other" / "O.vbp", "Type=Exe\r\nModule=modOther; modOther.bas\r\nName=\"O\"\r\n");
    // The group lies in the repository, but its second project does not: it lies in w/other. Its
    // module is expected to count as outside, because the repository is that of the file named on
    // the command line.
    WriteFile(repo / "G.vbg", "VBGROUP 5.0\r\nStartupProject=src\\p\\P.vbp\r\nProject=..\\other\\O.vbp\r\n");
    const qzcli::Tree pristine = Snapshot(w);

    struct Case {
        std::string named;
        std::vector<std::string> outside; // the files the run must not write
    };
    std::vector<std::string> groupOutside = outside;
    groupOutside.push_back("w/repo/../other/modOther.bas");
    const Case cases[] = {{"w/repo/src/p/P.vbp", outside}, {"w/repo/G.vbg", groupOutside}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Writes back the bytes of each file, since the case before ended with a run that was
        // allowed to change the modules outside.
        for (const auto& [file, bytes] : pristine)
            WriteFile(w / file, bytes);
        const std::string in = "w/repo/src/p/modIn.bas";
        // Looks for the whole sentence up to its line end, once for each file outside. The ending
        // is the part that differs: a check or dry run speaks of what the real run will do, the
        // real run of what it has done.
        auto warnsOfEach = [&](const Result& r, const std::string& ending) {
            for (const std::string& file : c.outside)
                EXPECT_TRUE(Has(r.err, "qzaddin: warning: " + file +
                                           ": lies outside the project's repository " +
                                           qzcli::NativePath(fs::canonical(repo)) + "; " + ending +
                                           " (--allow-outside writes it)\n"))
                    << file << "\n"
                    << r.err;
        };

        Result r = Run({"add-error-handling", "--check", c.named});
        EXPECT_EQ(r.exit, 1) << r.err;
        // Compared as a whole, so a module outside may not be listed as one that would change,
        // although the same command would have work in it.
        EXPECT_EQ(r.out, in + ": would change (4 -> 11 lines)\n");
        warnsOfEach(r, "the real run does not write it");
        r = Run({"add-error-handling", "--dry-run", c.named});
        EXPECT_TRUE(Has(r.out, "+++ " + in + "\n")) << r.out;
        for (const std::string& file : c.outside)
            EXPECT_FALSE(Has(r.out, "+++ " + file + "\n")) << file;
        warnsOfEach(r, "the real run does not write it");
        EXPECT_EQ(Snapshot(w), pristine);

        r = Run({"add-error-handling", c.named});
        EXPECT_EQ(r.exit, 0) << r.err;
        warnsOfEach(r, "not written");
        const qzcli::Tree after = Snapshot(w);
        // Reads as an equivalence: a file has its old bytes exactly when it is not modIn.bas. So
        // the module inside must have been written and all the others, the project files too, left
        // alone.
        for (const auto& [file, bytes] : pristine)
            EXPECT_EQ(after.at(file) == bytes, file.find("modIn.bas") == std::string::npos) << file;

        // This run starts from the result of the one before, in which modIn.bas already has its
        // error handling. The comparison below is still with the first state, so modIn.bas counts
        // as written.
        r = Run({"add-error-handling", "--allow-outside", c.named});
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_FALSE(Has(r.err, "lies outside")) << r.err;
        // modOther.bas belongs to O.vbp, which the group names and P.vbp does not, so it is left
        // out of the comparison in the first case.
        for (const auto& [file, bytes] : Snapshot(w))
            if (file.ends_with(".bas") && (c.named.ends_with(".vbg") || !file.starts_with("other"))) {
                EXPECT_NE(bytes, pristine.at(file)) << file << " not written";
            }
    }

    // The module files named on the command line are the user's choice, wherever they lie.
    for (const auto& [file, bytes] : pristine)
        WriteFile(w / file, bytes);
    // One module outside is named beside the project and gets written. modAbs.bas is in the same
    // project but was not named, so it stays as it was: the choice holds for the file and not for
    // the project's other modules.
    const Result r = Run({"add-error-handling", "w/repo/src/p/P.vbp", "w/shared/modShared.bas"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(ReadFile(w / "shared" / "modShared.bas"), pristine.at("shared/modShared.bas"));
    EXPECT_EQ(ReadFile(w / "abs" / "modAbs.bas"), pristine.at("abs/modAbs.bas"));
}

// ---------------------------------------------------------------- stdin

TEST_F(Ci, StdinModuleGoesToStdoutAsTheFileWouldBeWritten) {
    const std::string original = ReadFile(ex / "modMain.bas");
    // Stdin is redirected from the module for this run, and stdinFrom is cleared again before the
    // run that works on the file.
    stdinFrom = ex / "modMain.bas";
    Result piped = Run({"tidy", "-"});
    ASSERT_EQ(piped.exit, 0) << piped.err;
    EXPECT_TRUE(NothingStored()) << "a formatter's run writes no settings";
    stdinFrom.clear();
    ASSERT_EQ(Run({"tidy", "--yes", "ex/modMain.bas"}).exit, 0);
    const std::string tidied = ReadFile(ex / "modMain.bas");
    EXPECT_NE(tidied, original);
    // The file tidied in place is the reference. The piped output has to equal it byte for byte,
    // line endings included, or a formatter in an editor would give another result than the
    // command line.
    EXPECT_EQ(piped.out, tidied);

    // An unchanged module comes back as it was; --check says whether it would change.
    WriteFile(dir / "in.bas", tidied);
    stdinFrom = dir / "in.bas";
    piped = Run({"tidy", "-"});
    EXPECT_EQ(piped.exit, 0) << piped.err;
    EXPECT_EQ(piped.out, tidied);
    // Puts the untidied text back, since the check needs something that would change.
    WriteFile(dir / "in.bas", original);
    piped = Run({"tidy", "--check", "-", "--stdin-filename", "src/modMain.bas"});
    EXPECT_EQ(piped.exit, 1);
    // The message uses the name given with --stdin-filename, not "-". Both counts are 55: tidy
    // changes lines here but adds and removes none.
    EXPECT_EQ(piped.out, "src/modMain.bas: would change (55 -> 55 lines)\n");

    // The name tells the module's type, and names it in messages.
    WriteFile(dir / "in.bas", ReadFile(ex / "clsAccount.cls"));
    // The input is a class with its header lines. With a .cls name they are recognised and come
    // back at the top of the output.
    piped = Run({"add-error-handling", "-", "--stdin-filename", "clsAccount.cls"});
    EXPECT_EQ(piped.exit, 0) << piped.err;
    EXPECT_TRUE(piped.out.starts_with("VERSION 1.0 CLASS\r\n")) << piped.out;
    EXPECT_TRUE(Has(piped.out, "Public Sub Deposit(")) << piped.out;
    EXPECT_NE(piped.out, ReadFile(ex / "clsAccount.cls"));
    WriteFile(dir / "in.bas", "Sub NoName()\r\nx = 1\r\nEnd Sub\r\n");
    // The text has no name line, so the module takes the file's name without folder and extension:
    // src/mine.bas gives mine. The warning goes to stderr, and the output on stdout does not get a
    // name line that the input lacked.
    piped = Run({"tidy", "-", "--stdin-filename", "src/mine.bas"});
    EXPECT_EQ(piped.exit, 0);
    EXPECT_EQ(piped.err, "qzaddin: warning: src/mine.bas:1: no Attribute VB_Name line; loaded as mine, the "
                         "file's name\n");
    EXPECT_EQ(piped.out, "Sub NoName()\r\n    x = 1\r\nEnd Sub\r\n");
    WriteFile(dir / "in.bas", "Attribute VB_Name = \r\nSub NoName()\r\nEnd Sub\r\n");
    piped = Run({"tidy", "-", "--stdin-filename", "mine.bas"});
    EXPECT_EQ(piped.exit, 3);
    EXPECT_TRUE(Has(piped.err, "qzaddin: mine.bas:1: Attribute VB_Name has no value")) << piped.err;
    // On a refusal nothing may reach stdout, not even the input as it came, so the exit code and
    // stderr are all a caller has to go by.
    EXPECT_EQ(piped.out, "");
}

// ---------------------------------------------------------------- output

TEST_F(Ci, QuestionsNameTheirRoutineAndAnswersTakeOneLine) {
    WriteFile(
        dir / "clsTask.cls",
        "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"clsTask\"\r\n" +
            std::string("Option Explicit\r\n\r\nPublic Sub TaskSum()\r\n    On Error GoTo Error_Routine\r\n"
                        "    x = 1\r\nExit_Routine:\r\n    Exit Sub\r\nError_Routine:\r\n    MsgBox 1\r\n"
                        "    Debug.Assert False\r\n    Err.Raise Err.Number, \"clsTask.TaskSum(\" & Erl & "
                        "\"):\" & Err.Source, Err.Description\r\nEnd Sub\r\n"));
    Result r = Run({"remove-error-handling", "clsTask.cls"});
    EXPECT_TRUE(Has(r.err, "qzaddin: clsTask.cls:8: TaskSum:\nAre you sure?")) << r.err;
    // A dry run asks nothing: it takes the answer as Yes, says so, and shows in its diff what that
    // Yes would do.
    r = Run({"remove-error-handling", "--dry-run", "clsTask.cls"});
    EXPECT_TRUE(Has(r.err,
                    "qzaddin: clsTask.cls:8: existing handling of TaskSum removed (answered Yes: a dry run "
                    "writes nothing)\n"))
        << r.err;
    EXPECT_TRUE(Has(r.out, "-Exit_Routine:")) << "the diff shows the Yes: " << r.out;
    // The class is still as it was written above, because neither run before was to change it;
    // with --yes the message loses its remark about the dry run.
    r = Run({"remove-error-handling", "--yes", "clsTask.cls"});
    EXPECT_TRUE(Has(r.err, "qzaddin: clsTask.cls:8: existing handling of TaskSum removed (answered Yes)\n"))
        << r.err;
    EXPECT_FALSE(Has(r.err, "Are you sure")) << r.err;

    // The routines are given as Elapsed and then AddToTotal, but the message names AddToTotal
    // first and takes its line, 45, for both.
    r = Run({"delete-routine", "--yes", "--routine", "Elapsed", "--routine", "AddToTotal", "ex/modMain.bas"});
    EXPECT_TRUE(Has(r.err, "qzaddin: ex/modMain.bas:45: AddToTotal, Elapsed deleted (answered Yes)\n"))
        << r.err;
}

TEST_F(Ci, DryRunOfAReadOnlyModuleShowsItsDiffAndExitsAsTheRealRun) {
    fs::permissions(ex / "modMain.bas", fs::perms::owner_write, fs::perm_options::remove);
    // The real run can come first because it refuses the module and leaves the file unchanged, so
    // the dry run after it sees the same text.
    const Result real = Run({"add-error-handling", "--module", "modMain", vbp});
    const Result dry = Run({"add-error-handling", "--dry-run", "--module", "modMain", vbp});
    EXPECT_EQ(real.exit, 4);
    // A script that tries a dry run first must learn from its exit code that the real run would
    // fail, even though the diff is shown in full.
    EXPECT_EQ(dry.exit, real.exit);
    EXPECT_TRUE(Has(dry.out, "+++ ex/modMain.bas")) << dry.out;
    EXPECT_TRUE(Has(dry.err, "ex/modMain.bas: the file is read-only; the real run refuses this module"))
        << dry.err;
    // --check alone asks whether the code conforms, read-only or not.
    const Result check = Run({"add-error-handling", "--check", "--module", "modMain", vbp});
    EXPECT_EQ(check.exit, 1) << check.err;
    EXPECT_EQ(check.out, "ex/modMain.bas: would change (55 -> 69 lines)\n");
    fs::permissions(ex / "frmMain.frm", fs::perms::owner_write, fs::perm_options::remove);
    // The same pair for another command and module: the real run ends with 4 on the read-only
    // form, while the check still answers 1.
    ASSERT_EQ(Run({"tidy", "--yes", "--module", "frmMain", vbp}).exit, 4);
    EXPECT_EQ(Run({"tidy", "--check", "--module", "frmMain", vbp}).exit, 1);
}

TEST_F(Ci, DeclarationsWithACommandThatHasNothingToDoThereSaysSo) {
    const Result r = Run({"add-line-numbers", "--routine", "(Declarations)", "ex/modMain.bas"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "--routine (Declarations): add-line-numbers has nothing to do in the declarations "
                           "section"))
        << r.err;
    // The counterpart: tidy does handle the declarations section, so the remark must not appear
    // for it.
    EXPECT_FALSE(Has(Run({"tidy", "--routine", "(Declarations)", "ex/modMain.bas"}).err, "nothing to do"));
}

TEST_F(Ci, QuietAndColorAreOursToChoose) {
    // An edit that succeeds says nothing at all with --quiet, on either stream.
    Result r = Run({"add-line-numbers", "--quiet", vbp});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out + r.err, "");
    // The harness captures stdout, so "always" has to give colour although no terminal is there;
    // the project's title is then wrapped in the codes for bold.
    r = Run({"status", "--color", "always", vbp});
    EXPECT_TRUE(Has(r.out, "\033[1mProject Example\033[0m")) << r.out;
    // A NO_COLOR that is set but empty asks for nothing, so the missing escape codes in this run
    // are the work of "never".
    extraEnv = {"NO_COLOR="};
    EXPECT_FALSE(Has(Run({"status", "--color", "never", vbp}).out, "\033["));
    r = Run({"status", "--color", "purple", vbp});
    EXPECT_EQ(r.exit, 2);
    EXPECT_TRUE(Has(r.err, "--color is auto, always or never")) << r.err;
}

TEST_F(Ci, VersionAndHelpSpeakPlainly) {
    for (const char* flag : {"-V", "--version"})
        EXPECT_EQ(Run({flag}).out, "qzaddin " QZ_VERSION_TEXT "\n");
    for (const char* command : {"status", "tidy", "add-error-handling", "stats", "settings", "comment"}) {
        const Result r = Run({command, "--help"});
        // Fragments of the kind a generated help leaves behind, such as type names and markers for
        // checks, which tell a user nothing.
        for (const char* artefact : {"REQUIRED", ":{", ":POSITIVE", "PATH PATH", "Excludes:"})
            EXPECT_FALSE(Has(r.out, artefact)) << command << " help shows " << artefact << "\n" << r.out;
    }
    // Each command lists its own exit codes.
    EXPECT_TRUE(Has(Run({"tidy", "--help"}).out, "1 (--check) a file would change"));
    EXPECT_TRUE(Has(Run({"status", "--help"}).out, "1 (--check) a routine is MISSING"));
    // stats has no --check, so neither the option nor its exit code may show up in the help of
    // that command.
    EXPECT_FALSE(Has(Run({"stats", "--help"}).out, "--check"));
    const std::string settings = Run({"settings", "--help"}).out;
    // The line break and the two spaces before the key tie the match to the start of an entry;
    // words like "line" or "add" would be found in running text as well.
    for (const char* key : {"routine", "error", "add", "include", "line", "debug", "print", "menu", "select",
                            "insert", "comment", "after", "forms"})
        EXPECT_TRUE(Has(settings, std::string("\n  ") + key + " ")) << key << "\n" << settings;
}

TEST_F(Ci, CompletionAndManPageAreMadeFromTheCommands) {
    for (const char* shell : {"bash", "zsh"}) {
        const Result r = Run({"completion", shell});
        ASSERT_EQ(r.exit, 0) << r.err;
        for (const char* word : {"add-error-handling", "--stdin-filename", "--check", "completion"})
            EXPECT_TRUE(Has(r.out, word)) << shell << ": " << word;
        WriteFile(dir / (std::string("completion.") + shell), r.out);
        // With -n a shell reads a script and checks its syntax without running it.
        const std::string syntax =
            std::string(shell) + " -n " + (dir / (std::string("completion.") + shell)).string();
        // The syntax check is left out where the shell is not installed; the words looked for
        // above are tested in any case.
        if (std::system((std::string("command -v ") + shell + " >/dev/null").c_str()) == 0) {
            EXPECT_EQ(std::system(syntax.c_str()), 0) << r.out;
        }
    }
    // A shell that has no completion script is an error in the command line, hence 2.
    EXPECT_EQ(Run({"completion", "fish"}).exit, 2);
    const Result man = Run({"man-page"});
    ASSERT_EQ(man.exit, 0);
    EXPECT_TRUE(man.out.starts_with(".TH QZADDIN 1")) << man.out.substr(0, 80);
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS", "EXIT STATUS",
                                "FILES", "ENVIRONMENT", "EXAMPLES"})
        EXPECT_TRUE(Has(man.out, std::string(".SH ") + section + "\n")) << section;
    // These are the words as the page's source holds them: \fB and \fI switch the font, and a
    // hyphen in an option is written as \- so that it is shown as a plain minus that can be
    // copied.
    for (const char* entry :
         {"\\fBstatus\\fR \\fIPATH", "\\fBsettings set\\fR", "\\fB\\-\\-keep\\-line\\-numbers\\fR"})
        EXPECT_TRUE(Has(man.out, entry)) << entry;
    EXPECT_FALSE(Has(Run({"--help"}).out, "man-page")) << "the install's own command stays out of the help";
}

// The manual as man and mandoc read it: no complaint, and nothing past 80 columns, in its source or on the
// page.
TEST_F(Ci, ManPageIsCleanAtEightyColumns) {
    if (std::system("command -v mandoc >/dev/null && command -v man >/dev/null") != 0)
        GTEST_SKIP() << "mandoc and man-db are not installed (scripts/bootstrap installs them)";
    const fs::path page = dir / "qzaddin.1";
    WriteFile(page, Run({"man-page"}).out);
    const std::string lint =
        "mandoc -Tlint -Wstyle " + page.string() + " > " + (dir / "lint").string() + " 2>&1";
    // The exit code is not looked at: whatever mandoc has to say, on either stream, is in the
    // file, and the file has to be empty.
    std::system(lint.c_str());
    EXPECT_EQ(ReadFile(dir / "lint"), "");
    // MANWIDTH fixes the width whatever terminal the tests run in, and -l takes a file instead of
    // looking up an installed page. The warnings get a file of their own, so they do not mix with
    // the rendered text.
    const std::string render = "MANWIDTH=80 man --warnings -l " + page.string() + " > " +
                               (dir / "page").string() + " 2> " + (dir / "warnings").string();
    ASSERT_EQ(std::system(render.c_str()), 0) << ReadFile(dir / "warnings");
    EXPECT_EQ(ReadFile(dir / "warnings"), "");
    const std::string shown = ReadFile(dir / "page");
    EXPECT_TRUE(Has(shown, "EXIT STATUS")) << shown;
    // Applies the same limit to the source and to the rendered page. DisplayWidth counts code
    // points, so a bullet or dash of several bytes is one column.
    for (const std::string& text : {ReadFile(page), shown}) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(cli::DisplayWidth(line), 80u) << line;
    }
}

// --help folds to the terminal's width ($COLUMNS when stdout is none), losing no word.
TEST_F(Ci, HelpFoldsToTheTerminalsWidth) {
    // Turns any run of spaces and line breaks into a single space. Two texts that differ just in
    // where they are folded become equal, while a lost, doubled or split word still shows.
    auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::string all, word;
        while (in >> word)
            all += word + " ";
        return all;
    };
    for (const char* command : {"tidy", "status", "settings"}) {
        // The harness runs the program with no terminal on stdout, so COLUMNS decides the width.
        // The wide run gives the text to compare with; the limit is tested on the narrow one.
        extraEnv = {"COLUMNS=200"};
        const std::string wide = Run({command, "--help"}).out;
        extraEnv = {"COLUMNS=60"};
        const std::string narrow = Run({command, "--help"}).out;
        std::istringstream lines(narrow);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(cli::DisplayWidth(line), 60u) << command << ": " << line;
        EXPECT_EQ(words(narrow), words(wide)) << command;
        // Some line must begin with a deep indent, which shows that the rest of an option's text
        // is folded under the text and not to the left margin.
        EXPECT_TRUE(Has(narrow, "\n                          ")) << "an option's text goes on under itself\n"
                                                                 << narrow;
    }
}

// What completion offers after an option that takes a value, and after settings set.
TEST_F(Ci, CompletionOffersTheValuesAnOptionTakes) {
    struct Case {
        // The index of the word being completed, counted from 0 with the program's name as word 0.
        // An empty string at that place stands for a cursor after a space.
        int cursor;
        std::vector<std::string> words;
        std::string offered;
    };
    // Offers are compared in order. "a" after --color leaves out never, and "c" after --module
    // leaves clsAccount alone. In that case the project comes after the cursor, so the script has
    // to look at the whole line and not just at what was typed before. With module files in place
    // of a project, the names come from those files.
    const Case cases[] = {
        {3, {"qzaddin", "status", "--format", ""}, "text json"},
        {3, {"qzaddin", "tidy", "--color", "a"}, "auto always"},
        {3,
         {"qzaddin", "settings", "set", ""},
         "routine error add include line debug print menu select insert comment after forms"},
        {4, {"qzaddin", "tidy", vbp, "--module", ""}, "modMain clsAccount frmMain ucMeter"},
        {3, {"qzaddin", "stats", "--module", "c", vbp}, "clsAccount"},
        {3, {"qzaddin", "tidy", "--module", "", "ex/frmMain.frm", "ex/modMain.bas"}, "frmMain modMain"},
    };
    WriteFile(dir / "qzaddin.bash", Run({"completion", "bash"}).out);
    WriteFile(dir / "_qzaddin", Run({"completion", "zsh"}).out);
    // zsh may be missing, and its half is then skipped; bash is needed for the test to pass.
    const bool zsh = std::system("command -v zsh >/dev/null") == 0;
    for (const Case& c : cases) {
        std::string words;
        // The quotes keep an empty word as an argument of its own; unquoted it would vanish and
        // move the cursor onto nothing.
        for (const std::string& w : c.words)
            words += " '" + w + "'";
        // Plays the part of an interactive bash: sets the two variables that a completion function
        // reads, calls it, and prints the answer it left in COMPREPLY. The word bash after the
        // script becomes $0, so "$@" starts with qzaddin and COMP_CWORD fits the case's index.
        const std::string bash = "cd " + dir.string() +
                                 " && bash -c 'source ./qzaddin.bash; COMP_WORDS=(\"$@\"); " +
                                 "COMP_CWORD=" + std::to_string(c.cursor) +
                                 "; _qzaddin; echo \"${COMPREPLY[*]}\"' bash" + words + " > offered 2>&1";
        EXPECT_EQ(std::system(bash.c_str()), 0);
        EXPECT_EQ(ReadFile(dir / "offered"), c.offered + "\n") << "bash:" << words;
        if (!zsh) continue;
        // zsh allows compadd only inside its completion system, so a function of that name takes
        // its place and prints the candidates that start with PREFIX. The arrays of zsh count from
        // 1, which is why cursor 3 becomes CURRENT=4. _files is replaced by an empty function.
        const std::string z =
            "cd " + dir.string() +
            " && zsh -c 'compadd() { shift; local -a m; m=(${(M)@:#${PREFIX}*}); print -r -- \"$m[*]\"; }; "
            "_files() {}; source ./_qzaddin >/dev/null 2>&1; words=(\"$@\"); CURRENT=" +
            std::to_string(c.cursor + 1) + "; PREFIX=$words[CURRENT]; _qzaddin' zsh" + words +
            " > offered 2>&1";
        EXPECT_EQ(std::system(z.c_str()), 0);
        EXPECT_EQ(ReadFile(dir / "offered"), c.offered + "\n") << "zsh:" << words;
    }
}

// What `cmake --install` puts in place: the program stripped, the man page and
// the completions made from its help.
TEST_F(Ci, InstallPutsAStrippedProgramWithItsManPageAndCompletions) {
    const fs::path prefix = dir / "prefix";
    // Installs from the build tree of this test run into a folder of the test, so nothing on the
    // machine is touched. The paths are quoted in case they hold spaces, and the log is shown if
    // the install fails.
    const std::string install = std::string("\"") + QZ_CMAKE_COMMAND + "\" --install \"" + QZ_BINARY_DIR +
                                "\" --prefix \"" + prefix.string() + "\" > \"" +
                                (dir / "install.log").string() + "\" 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadFile(dir / "install.log");
    const std::string program = ReadFile(prefix / "bin" / "qzaddin");
    ASSERT_FALSE(program.empty());
    // An ELF file keeps the names of its sections as text, so debug information left in the
    // program would show up as this string.
    EXPECT_EQ(program.find(".debug_info"), std::string::npos) << "installed with its debug information";
    // A second sign that something was stripped: the installed program has to be smaller than the
    // one that was built.
    EXPECT_LT(program.size(), ReadFile(QZADDIN_BINARY).size());
    // The installed page is compared with what the program prints now, so a page made from an
    // earlier set of commands would fail. The two completion scripts are held to the same rule.
    EXPECT_EQ(ReadFile(prefix / "share" / "man" / "man1" / "qzaddin.1"), Run({"man-page"}).out);
    EXPECT_EQ(ReadFile(prefix / "share" / "bash-completion" / "completions" / "qzaddin"),
              Run({"completion", "bash"}).out);
    EXPECT_EQ(ReadFile(prefix / "share" / "zsh" / "site-functions" / "_qzaddin"),
              Run({"completion", "zsh"}).out);
}

} // namespace
