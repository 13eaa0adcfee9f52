// qzaddin end to end: the built binary on copies of examples/, through every
// command, its output shapes and its exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "cli_harness.h"
#include "generated_projects.h"
#include "qz_version.h"
#include "ui/frm_qzaddin.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using qzcli::ReadFile;
using qzcli::Result;
using qzcli::Snapshot;

// Line `n` (from 1) of a file, without its line end.
std::string LineOf(const fs::path& file, int n) {
    // The start of line n is reached by n - 1 searches for '\n'. With the text "a\r\nb\r\n" and n
    // = 2, the first '\n' is at 2, so the line starts at 3. A file with fewer lines gives an empty
    // string, the same answer as for an empty line.
    const std::string text = ReadFile(file);
    size_t start = 0;
    for (int i = 1; i < n && start != std::string::npos; ++i) {
        start = text.find('\n', start);
        // npos + 1 wraps to 0, so without this test a file that is too short would be read again
        // from its first line instead of giving the empty result.
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return {};
    // On a last line without a line end, find gives npos; the count is then far past the end of
    // the text, and substr cuts it to what is there.
    std::string line = text.substr(start, text.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The fixture is built anew for each test, so a test may change the files under `ex` as it likes
// without another test seeing it. Paths handed to the program are relative to `dir`, the working
// folder of the runs, and the program prints them back in that form, which is why the tests
// compare with "ex/..." texts.
class Commands : public qzcli::CliTest {
protected:
    // The base class is complete before this initializer runs, so Examples() can already use the
    // test's folder. The copy gets CopyOf's default name "ex", on which `vbp` and the expected
    // messages depend.
    fs::path ex = Examples();
    std::string vbp = "ex/Example.vbp";

    // Puts the options before the path and returns the parsed document. The exit code is checked
    // with EXPECT because ASSERT needs a function that returns void; if the run printed no JSON,
    // parse throws and the test fails there.
    json StatusJson(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"status", "--format", "json"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(vbp);
        const Result r = Run(args);
        EXPECT_EQ(r.exit, 0) << r.err;
        return json::parse(r.out);
    }
    // The result is a reference into `status`, so the caller must keep that document alive while
    // using it. A temporary StatusJson() will do only when the value is read within the same
    // expression. Only the first project is searched, and an unknown name throws, which fails the
    // test.
    static const json& Module(const json& status, const std::string& name) {
        for (const json& m : status["projects"][0]["modules"])
            if (m["name"] == name) return m;
        throw std::runtime_error("no module " + name);
    }
    // `kind` tells a property's accessors apart ("Get", "Let") and is empty for other routines. A
    // routine that isn't listed gives "(none)", which can't be confused with the empty status that
    // (Declarations) has.
    static std::string RoutineStatus(const json& module, const std::string& name,
                                     const std::string& kind = "") {
        for (const json& r : module["routines"])
            if (r["name"] == name && r["kind"] == kind) return r["status"];
        return "(none)";
    }
};

// ---------------------------------------------------------------- status

TEST_F(Commands, StatusJsonHasEveryModuleAndRoutine) {
    // Kept in a variable because `project` and `account` below are references into it.
    const json status = StatusJson();
    ASSERT_EQ(status["projects"].size(), 1u);
    const json& project = status["projects"][0];
    EXPECT_EQ(project["name"], "Example");
    EXPECT_EQ(project["file"], vbp);
    std::vector<std::string> names;
    for (const json& m : project["modules"])
        names.push_back(m["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"modMain", "clsAccount", "frmMain", "ucMeter"}));

    const json& account = Module(status, "clsAccount");
    EXPECT_EQ(account["file"], "ex/clsAccount.cls");
    EXPECT_EQ(account["type"], "Class");
    EXPECT_EQ(account["readOnly"], false);
    // The six routines with a status: Balance Get and Class_Terminate are good, and Balance Let,
    // both Owner accessors and Deposit have no handling. (Declarations) is listed among the
    // routines but counted nowhere.
    EXPECT_EQ(std::vector<int>({account["good"], account["some"], account["error"], account["none"]}),
              (std::vector<int>{2, 0, 0, 4}));
    EXPECT_EQ(status["version"], QZ_VERSION_TEXT) << "every JSON document says which tool wrote it";
    EXPECT_EQ(account["routines"][0],
              (json{{"name", "(Declarations)"}, {"kind", ""}, {"status", ""}, {"line", 14}}));
    EXPECT_EQ(RoutineStatus(account, "Balance", "Get"), "OK");
    EXPECT_EQ(RoutineStatus(account, "Balance", "Let"), "MISSING");
    EXPECT_EQ(RoutineStatus(account, "Class_Terminate"), "OK"); // a class's terminator needs no handling
    EXPECT_EQ(RoutineStatus(Module(status, "frmMain"), "Form_Load"), "SOME");
    EXPECT_EQ(Module(status, "frmMain")["type"], "Form");
    EXPECT_EQ(Module(status, "ucMeter")["type"], "UserControl");
}

// The filter is typed in capitals while the module is modMain; the output must show the module's
// own spelling and leave out clsAccount.
TEST_F(Commands, StatusTextIsAlignedAndModuleFilterIgnoresCase) {
    const Result r = Run({"status", "--module", "MODMAIN", vbp});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("Project Example  ex/Example.vbp\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Module   Type    Good  Some  Error  None  File\n"
                         "  modMain  Module     4     0      0     2  ex/modMain.bas\n"),
              std::string::npos)
        << r.out;
    // The line is the file's, where the routine is declared (line 1 is the hidden VB_Name attribute).
    EXPECT_NE(r.out.find("  AddToTotal            MISSING    45\n"), std::string::npos) << r.out;
    // Ties the 45 in the printed table to the file itself. If the example module gains or loses a
    // line above AddToTotal, both numbers have to change together.
    EXPECT_TRUE(LineOf(ex / "modMain.bas", 45).starts_with("Public Function AddToTotal"));
    EXPECT_EQ(r.out.find("clsAccount"), std::string::npos);
    EXPECT_EQ(r.out.find("\033["), std::string::npos) << "no colour off a terminal";
}

// Checks the four counts of a module against a fresh count of its routines' statuses, on a larger
// project than the examples, so no expected figures are written down here.
TEST_F(Commands, StatusCountsAgreeWithTheRoutinesOfAGeneratedProject) {
    const auto project = qztest::GeneratedProject(9, 3000);
    ASSERT_TRUE(project);
    const fs::path copy = CopyOf(*project, "gen");
    std::string vbpFile;
    // The generated project's file name isn't known here, so the copied folder is searched for it.
    for (const auto& entry : fs::directory_iterator(copy))
        if (entry.path().extension() == ".vbp") vbpFile = "gen/" + entry.path().filename().string();
    const Result r = Run({"status", "--format", "json", vbpFile});
    ASSERT_EQ(r.exit, 0) << r.err;
    const json status = json::parse(r.out);
    size_t modules = 0;
    for (const json& m : status["projects"][0]["modules"]) {
        ++modules;
        // Looking up a status that never occurred adds it with 0, so a module without, say, "SOME"
        // routines compares 0 with 0 instead of needing a case of its own.
        std::map<std::string, int> counted;
        for (const json& routine : m["routines"])
            ++counted[routine["status"].get<std::string>()];
        EXPECT_EQ(m["good"], counted["OK"]) << m["name"];
        EXPECT_EQ(m["some"], counted["SOME"]) << m["name"];
        // The error column takes in two statuses: with one routine "IN ERROR" and two with "EXTRA
        // CODE" it must say 3.
        EXPECT_EQ(m["error"], counted["IN ERROR"] + counted["EXTRA CODE"]) << m["name"];
        EXPECT_EQ(m["none"], counted["MISSING"]) << m["name"];
        EXPECT_EQ(counted[""], 1) << "only (Declarations) has no status";
    }
    // Without this a project with no modules would pass, since the loop above would check nothing.
    EXPECT_GT(modules, 3u);
}

// The first run must fail on the untouched copy, or the pass after add-error-handling would prove
// nothing. The order of the three runs is the test.
TEST_F(Commands, CheckExitsOneUntilEveryRoutineIsHandled) {
    EXPECT_EQ(Run({"status", "--check", vbp}).exit, 1);
    ASSERT_EQ(Run({"add-error-handling", vbp}).exit, 0);
    // Form_Load keeps its partial handling ("SOME"), which --check accepts.
    EXPECT_EQ(Run({"status", "--check", vbp}).exit, 0);
}

// The table, the JSON and --check's findings follow the file, not the window's
// grouping of a property's accessors (clsAccount declares Balance's Get first).
TEST_F(Commands, StatusListsRoutinesInFileOrder) {
    const json status = StatusJson(); // held: a loop over a part of a temporary outlives it
    for (const json& m : status["projects"][0]["modules"]) {
        // The lines are gathered in the order of the JSON array and not sorted by the test, so a
        // Let listed before a Get that stands higher in the file is caught.
        std::vector<int> lines;
        for (const json& r : m["routines"])
            lines.push_back(r["line"]);
        EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << m["name"] << ": " << m["routines"].dump();
    }
    // With --quiet and --check the output is read as one finding a line, each starting with
    // "file:line". The exit code isn't looked at here; only the order matters.
    const Result r = Run({"status", "--check", "--quiet", vbp});
    std::map<std::string, int> last; // file: line of its last finding
    for (size_t at = 0; at < r.out.size();) {
        const size_t end = r.out.find('\n', at);
        const std::string finding = r.out.substr(at, end - at);
        const size_t colon = finding.find(':');
        // stoi stops at the first character that is no digit, so for "ex/modMain.bas:45: ..." it
        // gives 45 whatever follows the number.
        const int line = std::stoi(finding.substr(colon + 1));
        // A file not met before starts at 0 in the map, and lines count from 1, so its first
        // finding passes. The comparison is strict: two findings at the same line of one file
        // fail.
        EXPECT_GT(line, last[finding.substr(0, colon)]) << r.out;
        last[finding.substr(0, colon)] = line;
        at = end + 1;
    }
    // Makes sure the loop saw findings, and that clsAccount, whose accessors make the order worth
    // testing, was among them.
    EXPECT_EQ(last.count("ex/clsAccount.cls"), 1u) << r.out;
}

// The two forms must print the same bytes, for commands with a path and for settings, which takes
// none.
TEST_F(Commands, JsonIsShortForFormatJson) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"status", vbp}, {"stats", vbp}, {"settings"}}) {
        std::vector<std::string> shortForm = command, longForm = command;
        // The option goes straight after the command name, at index 1, so the same code serves
        // {"status", path} and the single word {"settings"}.
        shortForm.insert(shortForm.begin() + 1, "--json");
        longForm.insert(longForm.begin() + 1, {"--format", "json"});
        const Result r = Run(shortForm);
        EXPECT_EQ(r.exit, 0) << command[0] << ": " << r.err;
        EXPECT_EQ(r.out, Run(longForm).out) << command[0];
    }
    // Giving both forms is wrong usage.
    EXPECT_EQ(Run({"status", "--json", "--format", "text", vbp}).exit, 2);
}

// ---------------------------------------------------------------- changing code

TEST_F(Commands, DryRunPrintsTheDiffOfTheRealRunAndWritesNothing) {
    // Each command's real run changes `ex`, and the next command starts from that result: numbers
    // go onto code that already has handling, tidy gets numbered code, and the removal comes last,
    // when there is handling to remove. Another order would leave some steps little or nothing to
    // do.
    for (const char* command : {"add-error-handling", "add-line-numbers", "tidy", "remove-error-handling"}) {
        SCOPED_TRACE(command);
        const qzcli::Tree before = Snapshot(ex);
        const Result dry = Run({command, "--dry-run", vbp});
        ASSERT_EQ(dry.exit, 0) << dry.err;
        EXPECT_EQ(Snapshot(ex), before) << "a dry run writes nothing";
        EXPECT_EQ(dry.out.rfind("--- ex/", 0), 0u) << dry.out;

        // The copy must be taken before the real run below; after it the copy would hold the
        // changes already, and the comparison would no longer test the diff.
        const fs::path patched = CopyOf(ex, std::string("patched-") + command);
        // Only the "--- ex/" headers are redirected, for tidy to "--- patched-tidy/". The loop
        // searches from the start each time and still ends, because the replacement doesn't
        // contain the text it looks for.
        qzcli::ApplyUnifiedDiff(dir, [&] {
            std::string diff = dry.out, from = "--- ex/", to = std::string("--- patched-") + command + "/";
            for (size_t at; (at = diff.find(from)) != std::string::npos;)
                diff.replace(at, from.size(), to);
            return diff;
        }());
        const Result real = Run({command, vbp});
        ASSERT_EQ(real.exit, 0) << real.err;
        // Both trees are compared in full, names and bytes, so a file that the diff leaves out but
        // the real run changes is caught as well.
        EXPECT_EQ(Snapshot(patched), Snapshot(ex));
        fs::remove_all(patched);
    }
}

TEST_F(Commands, ModuleFilterLeavesTheOtherFilesByteForByte) {
    const std::string account = ReadFile(ex / "clsAccount.cls");
    const Result r = Run({"add-line-numbers", "--module", "modMain", vbp});
    ASSERT_EQ(r.exit, 0) << r.err;
    // The whole output is compared, so a line about a second module would fail. The count stays at
    // 55 because numbers take the place of indentation and add no lines.
    EXPECT_EQ(r.out, "written ex/modMain.bas (55 -> 55 lines)\n");
    EXPECT_EQ(ReadFile(ex / "clsAccount.cls"), account);
    EXPECT_NE(ReadFile(ex / "modMain.bas").find("\r\n1       m_cTotal = 0\r\n"), std::string::npos);
}

TEST_F(Commands, RoutineOptionActsOnThoseRowsOnly) {
    // No module is named, so the names are looked up in the whole project. "balance(let)" shows
    // that neither the name nor the accessor depends on case; Owner's Let and modMain's Elapsed
    // show that rows not asked for stay as they were.
    const Result r = Run({"add-error-handling", "--routine", "balance(let)", "--routine", "Deposit", vbp});
    ASSERT_EQ(r.exit, 0) << r.err;
    const json status = StatusJson();
    const json& account = Module(status, "clsAccount");
    EXPECT_EQ(RoutineStatus(account, "Balance", "Let"), "OK");
    EXPECT_EQ(RoutineStatus(account, "Deposit"), "OK");
    EXPECT_EQ(RoutineStatus(account, "Owner", "Let"), "MISSING");
    EXPECT_EQ(RoutineStatus(Module(status, "modMain"), "Elapsed"), "MISSING");
}

TEST_F(Commands, DeleteRoutineAsksAndTakesTheCommentAbove) {
    const std::string before = ReadFile(ex / "modMain.bas");
    // This run has no terminal to ask on, so the question is printed with the default answer, No.
    // Declining is no failure: the exit code is 0 and the file stays as it was.
    Result r = Run({"delete-routine", "--routine", "ErrorLog", vbp});
    EXPECT_EQ(r.exit, 0);
    EXPECT_NE(r.err.find("Are you sure?\n\nThe routines will be deleted. [answered No"), std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(ex / "modMain.bas"), before) << "the default answer is No";

    r = Run({"delete-routine", "--yes", "--routine", "ErrorLog", vbp});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string after = ReadFile(ex / "modMain.bas");
    EXPECT_EQ(after.find("Sub ErrorLog"), std::string::npos);
    EXPECT_EQ(after.find("' Shows an error that reached an event procedure."), std::string::npos);
    // Another routine must still be there, which catches a deletion that runs on past the End Sub.
    EXPECT_NE(after.find("Public Sub ErrorSave()"), std::string::npos);
}

TEST_F(Commands, QuestionsOnATerminalTakeTheTypedAnswer) {
    // `true` gives the run a terminal that holds "y\n". The prompt then ends in "[y/N] " instead
    // of the "[answered No" that a run without a terminal prints.
    const Result r = Run({"delete-routine", "--routine", "Elapsed", "ex/modMain.bas"}, true, "y\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.err.find("The routines will be deleted. [y/N] "), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(ex / "modMain.bas").find("Function Elapsed"), std::string::npos);
}

TEST_F(Commands, ExtraCodeIsRemovedOnlyOnYes) {
    // The handler holds a MsgBox beside its Debug.Assert and Err.Raise. Removing the handling
    // takes the whole Error_Routine block away, so the tool asks first; without a terminal the
    // answer is No and the file keeps every byte, and --yes lets the removal go through.
    const std::string extra = qzcli::BasModule(
        "modExtra",
        {"Option Explicit", "", "Public Sub Extra()", "    On Error GoTo Error_Routine", "    x = 1",
         "Exit_Routine:", "    Exit Sub", "Error_Routine:", "    MsgBox 1", "    Debug.Assert False",
         "    Err.Raise Err.Number, \"modExtra.Extra(\" & Erl & \"):\" & Err.Source, Err.Description",
         "End Sub"});
    qzcli::WriteFile(dir / "modExtra.bas", extra);
    Result r = Run({"remove-error-handling", "modExtra.bas"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_NE(r.err.find("Existing error handing will be deleted!"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(dir / "modExtra.bas"), extra);
    r = Run({"remove-error-handling", "--yes", "modExtra.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "modExtra.bas").find("Error_Routine"), std::string::npos);
}

// A numbered routine tidied with --keep-line-numbers comes out as numbering
// leaves it (AddToTotal's own 10, 20, ... too); routines without numbers stay
// without; a second run has nothing to do.
TEST_F(Commands, TidyKeepLineNumbersNumbersAgainWhatWasNumbered) {
    ASSERT_EQ(
        Run({"add-line-numbers", "--routine", "Main", "--routine", "AddToTotal", "ex/modMain.bas"}).exit, 0);
    const std::string numbered = ReadFile(ex / "modMain.bas");
    // The line as numbering writes it, with seven spaces after the 2. The untidy text below has
    // four, which is the only difference from `numbered`, so a correct tidy must bring back
    // exactly `numbered`.
    const std::string shown = "\r\n2       frmMain.Show\r\n";
    // Stops the test here if the example's code has changed; the replace below would otherwise be
    // given npos and throw.
    ASSERT_NE(numbered.find(shown), std::string::npos) << numbered;
    std::string untidy = numbered;
    untidy.replace(untidy.find(shown), shown.size(), "\r\n2    frmMain.Show\r\n");

    for (const std::vector<std::string>& how :
         {std::vector<std::string>{}, {"--routine", "Main"}, {"--line", "16"}}) {
        // Each round starts again from the untidy text, since the round before left the file
        // tidied.
        qzcli::WriteFile(ex / "modMain.bas", untidy);
        std::vector<std::string> args{"tidy", "--keep-line-numbers"};
        args.insert(args.end(), how.begin(), how.end());
        args.push_back("ex/modMain.bas");
        const Result r = Run(args);
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(ReadFile(ex / "modMain.bas"), numbered) << (how.empty() ? "module" : how[0]);
        // --check goes in straight after the command name, so the options and the path keep their
        // order. Exit code 0 says there is nothing left to change.
        args.insert(args.begin() + 1, "--check");
        EXPECT_EQ(Run(args).exit, 0) << "a second tidy changes nothing";
    }
    // Without the option tidy takes the numbers off, as the window's button does.
    ASSERT_EQ(Run({"tidy", "ex/modMain.bas"}).exit, 0);
    EXPECT_EQ(ReadFile(ex / "modMain.bas").find("\r\n2 "), std::string::npos);
}

// ---------------------------------------------------------------- at a line

TEST_F(Commands, LineActsOnTheRoutineThatEditorLineShows) {
    // frmMain.frm line 96 is inside cmdDigit_Click, below the form's designer block.
    ASSERT_NE(ReadFile(ex / "frmMain.frm").find("Private Sub cmdDigit_Click"), std::string::npos);
    const Result r = Run({"add-line-numbers", "--line", "96", "ex/frmMain.frm"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string form = ReadFile(ex / "frmMain.frm");
    const size_t digit = form.find("Private Sub cmdDigit_Click");
    const size_t next = form.find("End Sub", digit);
    EXPECT_NE(form.substr(digit, next - digit).find("\r\n1  "), std::string::npos)
        << form.substr(digit, next - digit);
    // Looks at everything above the routine, designer block and earlier code, for a line numbered
    // 1.
    EXPECT_EQ(form.substr(0, digit).find("\r\n1  "), std::string::npos) << "only that routine is numbered";
}

TEST_F(Commands, LineOfTheHiddenHeaderOrPastTheEndIsBadInput) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"add-error-handling", "--line", "1", "ex/modMain.bas"}, "ex/modMain.bas:1: this line is not code"},
        {{"tidy", "--line", "9999", "ex/modMain.bas"}, "ex/modMain.bas: has no line 9999 (it has 55)"},
    };
    const qzcli::Tree before = Snapshot(ex);
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.exit, 3) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(Snapshot(ex), before);
}

// What the tool will not do is said, with where and why; nothing changes and
// the exit code is that of a run that had nothing to do.
TEST_F(Commands, RefusalsSayWhy) {
    qzcli::WriteFile(ex / "modR.bas",
                     qzcli::BasModule("modR", {
                                                  "Option Explicit",
                                                  "Public Enum Colour",
                                                  "    Red",
                                                  "    Green",
                                                  "End Enum",
                                                  "",
                                                  "Sub OneLiner(): Debug.Print \"hi\": End Sub",
                                                  "",
                                                  "Sub Handled()",
                                                  "    On Error Resume Next",
                                                  "    Debug.Print 1",
                                                  "End Sub",
                                              }));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string inDeclarations = "ex/modR.bas:5: this line is in the module's declarations section";
    const std::string oneLine = "ex/modR.bas:8: OneLiner: a routine on one line";
    // The one-line routine is refused in the same words whether it is found by line or by name.
    // Handled gets a different message for each way, so both are listed.
    const Case cases[] = {
        {{"add-error-handling", "--line", "5"}, inDeclarations},
        {{"add-line-numbers", "--line", "5", "--check"}, inDeclarations},
        {{"add-error-handling", "--line", "8"}, oneLine},
        {{"add-error-handling", "--routine", "OneLiner"}, oneLine},
        {{"add-error-handling", "--routine", "Handled"},
         "ex/modR.bas:10: Handled: it handles errors in a way of its own (status SOME)"},
        {{"add-error-handling", "--line", "11"},
         "Some Error handling may exist in this routine: remove it first."},
    };
    // Taken after modR.bas is written, so that file is covered by the comparison too.
    const qzcli::Tree before = Snapshot(ex);
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("ex/modR.bas");
        const Result r = Run(args);
        EXPECT_EQ(r.exit, 0) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(Snapshot(ex), before);

    // The routine the tool will not handle is shown as what it is, and --check passes.
    const Result r = Run({"status", "--check", "ex/modR.bas"});
    // The row reads 0 1 0 0: Handled counts as "SOME", and OneLiner counts in none of the four
    // columns. Neither makes --check fail.
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_NE(r.out.find("OneLiner              ONE LINE"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("modR    Module     0     1      0     0"), std::string::npos) << r.out;
}

TEST_F(Commands, CommentStampGoesAboveTheLine) {
    // With --module the line belongs to that one module, so the project file may be given as the
    // path.
    const Result r = Run({"comment", "--line", "15", "--module", "modMain", vbp});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string text = ReadFile(ex / "modMain.bas");
    // Line 15 was "    On Error GoTo Error_Routine"; the stamp now stands there, in column 1.
    const size_t sub = text.find("Public Sub Main()\r\n");
    // 19 is the length of "Public Sub Main()\r\n": 17 characters and the line end. The stamp is
    // therefore the line right below the Sub line, taken without its own CR LF. If the searched
    // text changes, this number must change with it.
    const std::string stamp = text.substr(sub + 19, text.find("\r\n", sub + 19) - sub - 19);
    EXPECT_EQ(stamp.rfind("' ", 0), 0u) << stamp;
    EXPECT_EQ(stamp.back(), ':');
    EXPECT_NE(text.find(stamp + "\r\n    On Error GoTo Error_Routine\r\n"), std::string::npos);
}

// ---------------------------------------------------------------- refusals and failures

TEST_F(Commands, ReadOnlyModuleIsRefusedAndTheOthersAreWritten) {
    const std::string before = ReadFile(ex / "modMain.bas");
    // Taking away the owner's write permission is what makes the module read-only to the program;
    // it can still be read, as the status run below needs.
    fs::permissions(ex / "modMain.bas", fs::perms::owner_write, fs::perm_options::remove);
    const Result r = Run({"add-error-handling", vbp});
    // One refused module sets the exit code to 4 but doesn't stop the run: clsAccount, another
    // module of the same project, is still written.
    EXPECT_EQ(r.exit, 4);
    EXPECT_NE(r.err.find("qzaddin: ex/modMain.bas: A read-only module cannot be updated.\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(ex / "modMain.bas"), before);
    EXPECT_NE(r.out.find("written ex/clsAccount.cls"), std::string::npos) << r.out;
    EXPECT_EQ(Module(StatusJson(), "modMain")["readOnly"], true);
    // The command for a single line must refuse the file in the same way as the one for the whole
    // project.
    EXPECT_EQ(Run({"comment", "--line", "20", "ex/modMain.bas"}).exit, 4);
    EXPECT_EQ(ReadFile(ex / "modMain.bas"), before);
}

TEST_F(Commands, FailureInsideAnOperationLeavesThatFileAsItWas) {
    // The numbering field holds four digits: the 10,000th numbered line fails.
    std::vector<std::string> lines{"Option Explicit", "", "Public Sub Huge()"};
    // Writes 10,001 lines to number. Numbers 1 to 9999 fit the field, so the failure comes at the
    // 10,000th, when thousands of lines have already been handled; the file must still come out
    // untouched.
    for (int i = 0; i < 10001; ++i)
        lines.push_back("    x = " + std::to_string(i));
    lines.push_back("End Sub");
    const std::string huge = qzcli::BasModule("modHuge", lines);
    qzcli::WriteFile(dir / "modHuge.bas", huge);
    const std::string small = ReadFile(ex / "modMain.bas");

    // The failing module is named first, so the second one shows that the run goes on after a
    // failure.
    const Result r = Run({"add-line-numbers", "modHuge.bas", "ex/modMain.bas"});
    EXPECT_EQ(r.exit, 4);
    EXPECT_NE(
        r.err.find("qzaddin: modHuge.bas: cannot number Huge: it has 10,000 lines or more to number, and a "
                   "line number holds four digits at most (1 to 9999)\n"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("An error has occurred."), std::string::npos)
        << "the add-in's internal-error report";
    EXPECT_NE(r.err.find("qzaddin: modHuge.bas: not written; the file is left as it was"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "modHuge.bas"), huge);
    EXPECT_NE(ReadFile(ex / "modMain.bas"), small) << "the other module's result still counts";
}

TEST_F(Commands, WrongUsageAndBadInputChangeNothing) {
    qzcli::WriteFile(dir / "broken.bas", "Attribute VB_Name = \"No Name\"\r\nSub NoName()\r\nEnd Sub\r\n");
    qzcli::WriteFile(dir / "notes.txt", "hello");
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string message;
    };
    // Exit code 2 is for a command line that is wrong in itself, 3 for one that is well formed but
    // names something that can't be used or found. For example, "Balance(Put)" is 2 because Put is
    // no accessor, while "Deposit(Get)" is 3 because clsAccount has no such routine.
    const Case cases[] = {
        {{}, 2, "A subcommand is required"},
        {{"frobnicate", vbp}, 2, "frobnicate is not a command"},
        {{"status"}, 2, "PATH is required"},
        {{"status", "--format", "xml", vbp}, 2, "--format"},
        {{"tidy", "--line", "3", "--routine", "Main", "ex/modMain.bas"}, 2, "excludes"},
        {{"delete-routine", vbp}, 2, "--routine is required"},
        {{"comment", vbp}, 2, "--line is required"},
        {{"tidy", "--line", "20", vbp}, 2, "--line needs exactly one module"},
        {{"tidy", "--routine", "Balance(Put)", vbp}, 2, "Name(Get), Name(Let) or Name(Set)"},
        {{"settings", "set", "colour", "1"}, 2, "no setting named colour"},
        {{"settings", "set", "include", "yes"}, 2, "the value is 1 (yes) or 0 (no)"},
        {{"status", "ex/missing.vbp"}, 3, "ex/missing.vbp: no such file"},
        {{"tidy", "broken.bas"}, 3, "broken.bas:1: Attribute VB_Name \"No Name\" is no module name"},
        {{"tidy", "notes.txt"}, 3, "notes.txt: not a VB6 project"},
        {{"tidy", "ex"}, 3, "ex: is a folder"},
        {{"tidy", "--module", "modNope", vbp}, 3, "no module named modNope"},
        {{"tidy", "--routine", "Nope", vbp},
         3,
         "no routine Nope in modules modMain, clsAccount, frmMain, ucMeter"},
        {{"tidy", "--routine", "Deposit(Get)", "--module", "clsAccount", vbp},
         3,
         "no routine Deposit(Get) in module clsAccount"},
        {{"stats", "--module", "nope", vbp}, 3, "no module named nope"},
    };
    const qzcli::Tree before = Snapshot(ex);
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The complaint goes to stderr alone, so a script that reads stdout gets nothing instead
        // of half a result.
        EXPECT_EQ(r.out, "") << c.message;
    }
    EXPECT_EQ(Snapshot(ex), before);
    EXPECT_FALSE(StoreExists()) << "a refused command stamps nothing";
}

TEST_F(Commands, DamagedSettingsStopTheAddInUntilReset) {
    // The bad value is put directly into the store, because `settings set` would refuse it.
    // `include` must be a number, so "abc" stops the add-in at its start.
    StoreValues("ErrorHandling", {{"Version", "3.6.0"}, {"include", "abc"}});
    Result r = Run({"add-error-handling", vbp});
    EXPECT_EQ(r.exit, 3);
    EXPECT_NE(r.err.find("the add-in cannot start: Type mismatch"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("run: qzaddin settings reset"), std::string::npos) << r.err;
    // The reset has to work while the store can't be read as settings, or the advice in the
    // message above would lead nowhere. The last run shows that the add-in starts again.
    r = Run({"settings", "reset"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Run({"add-error-handling", vbp}).exit, 0);
}

TEST_F(Commands, ModuleNamedWithItsProjectIsLoadedOnce) {
    // modMain is named twice, through the project and by its own path. The output has one line for
    // each of the project's four modules; a second load would add a fifth.
    const Result r = Run({"add-line-numbers", vbp, "ex/modMain.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;
}

// A project that names a module the checkout lacks: a warning, and the rest is
// worked on; --strict refuses it, status --check reports it.
TEST_F(Commands, MissingModuleOfAProjectIsLeftOutWithAWarning) {
    std::string project = ReadFile(ex / "Example.vbp");
    project.insert(project.find("Class=clsAccount"),
                   "Class=clsOld; ..\\Old\\x.cls\r\nRelatedDoc=readme.txt\r\n");
    qzcli::WriteFile(ex / "Example.vbp", project);
    const std::string warning =
        "qzaddin: warning: ex/Example.vbp:4: module file not found: ..\\Old\\x.cls; left out\n";

    // Taken after the project file is changed, so it holds the project as the runs below find it.
    const qzcli::Tree before = Snapshot(ex);
    // The strict run comes first, while the files are still untouched, to show that it refuses
    // before anything is written.
    Result r = Run({"tidy", "--strict", vbp});
    EXPECT_EQ(r.exit, 3);
    EXPECT_NE(r.err.find("ex/Example.vbp:4: module file not found: ..\\Old\\x.cls; with --strict"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Snapshot(ex), before);

    r = Run({"status", vbp});
    EXPECT_EQ(r.exit, 0);
    // The whole of stderr is compared: one warning, and nothing about the RelatedDoc line.
    EXPECT_EQ(r.err, warning);
    EXPECT_NE(r.out.find("clsAccount"), std::string::npos);
    // The example's unhandled routines would be enough for exit code 1 here. Only the last check
    // of this test, made when they are all handled, pins it on the missing file.
    EXPECT_EQ(Run({"status", "--check", vbp}).exit, 1);

    r = Run({"add-error-handling", vbp});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err.rfind(warning, 0), 0u) << r.err;
    EXPECT_NE(ReadFile(ex / "modMain.bas"), before.at("modMain.bas"));
    // The entry for the missing module must survive: leaving the module out of the run doesn't
    // take it out of the project.
    EXPECT_EQ(ReadFile(ex / "Example.vbp"), project);
    // Every routine is handled now, but the checkout is still incomplete.
    EXPECT_EQ(Run({"status", "--check", vbp}).exit, 1);
}

// A group that leaves nothing to load is bad input, said in words, for the
// reading commands (status --check must not pass on nothing) and the writing ones.
TEST_F(Commands, GroupWithNoLoadableProjectIsNothingToWorkOn) {
    // The first group lists no project at all; the second lists two that don't exist. Both leave
    // nothing to load, by different ways.
    qzcli::WriteFile(ex / "none.vbg", "VBGROUP 5.0\r\n");
    qzcli::WriteFile(ex / "gone.vbg", "VBGROUP 5.0\r\nStartupProject=Old\\Old.vbp\r\nProject=Other.vbp\r\n");
    const qzcli::Tree before = Snapshot(ex);
    for (const char* group : {"none.vbg", "gone.vbg"})
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"status", "--check"}, {"stats"}, {"tidy"}, {"add-error-handling"}}) {
            std::vector<std::string> args = command;
            args.push_back(std::string("ex/") + group);
            const Result r = Run(args);
            EXPECT_EQ(r.exit, 3) << group << " " << command[0] << ": " << r.err;
            // The message must name the group file, the path the user typed, and not only the
            // projects it failed to find.
            EXPECT_NE(r.err.find(std::string("ex/") + group + ": "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("nothing to work on"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("An error has occurred"), std::string::npos) << r.err;
        }
    EXPECT_EQ(Snapshot(ex), before);
}

TEST_F(Commands, UnreadableFileIsBadInput) {
    // Permission bits don't stop root from reading, so under root the run would succeed and the
    // test would fail for no reason in the program.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    fs::permissions(ex / "modMain.bas", fs::perms::owner_read, fs::perm_options::remove);
    const Result r = Run({"status", "ex/modMain.bas"});
    EXPECT_EQ(r.exit, 3);
    EXPECT_NE(r.err.find("ex/modMain.bas: cannot be read"), std::string::npos) << r.err;
}

TEST_F(Commands, HelpOfEveryCommandHasAnExample) {
    for (const char* command :
         {"status", "add-error-handling", "replace-error-handling", "remove-error-handling",
          "add-line-numbers", "remove-line-numbers", "tidy", "delete-routine", "comment", "stats", "settings",
          "register", "example-module"}) {
        // Help counts as success, also for commands that need a path or an option, though none is
        // given here.
        const Result r = Run({command, "--help"});
        EXPECT_EQ(r.exit, 0) << command;
        EXPECT_NE(r.out.find(std::string("Example:\n  qzaddin ") + command), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Exit codes: 0 done"), std::string::npos) << command;
    }
}

// ---------------------------------------------------------------- stats, settings, register

TEST_F(Commands, StatsJsonTotalsAreTheSumOfTheModules) {
    Result r = Run({"stats", "--format", "json", vbp});
    ASSERT_EQ(r.exit, 0) << r.err;
    json stats = json::parse(r.out);
    EXPECT_EQ(stats["version"], QZ_VERSION_TEXT);
    EXPECT_EQ(stats["project"], "Example");
    EXPECT_EQ(stats["file"], vbp);
    ASSERT_EQ(stats["modules"].size(), 4u);
    EXPECT_EQ(stats["total"]["modules"], 4);
    // Each figure in the total is added up again from the module rows, so the test holds whatever
    // the example files contain.
    for (const char* figure : {"routines", "total", "declaration", "blank", "comments", "code"}) {
        long sum = 0;
        for (const json& m : stats["modules"])
            sum += m[figure].get<long>();
        EXPECT_EQ(stats["total"][figure], sum) << figure;
    }
    // A copy and not a reference, because `stats` gets a new document further down and this row is
    // compared with it.
    const json account = stats["modules"][1];
    EXPECT_EQ(account["name"], "clsAccount");
    EXPECT_EQ(account["file"], "ex/clsAccount.cls");
    EXPECT_EQ(account["routines"], 4); // Balance and Owner count once each
    // The four kinds of line must add up to the total, so no line is counted twice or left out.
    EXPECT_EQ(account["total"].get<long>(),
              account["declaration"].get<long>() + account["blank"].get<long>() +
                  account["comments"].get<long>() + account["code"].get<long>());
    // The list of routines is filled only when --module picks the modules, as in the second run
    // below.
    EXPECT_TRUE(stats["routines"].empty());

    // --module filters the rows as status does, and the total is theirs; the routines come with them.
    r = Run({"stats", "--format", "json", "--module", "clsAccount", vbp});
    ASSERT_EQ(r.exit, 0) << r.err;
    stats = json::parse(r.out);
    ASSERT_EQ(stats["modules"].size(), 1u);
    // Filtering must not change a module's own figures: the row equals the one from the unfiltered
    // run.
    EXPECT_EQ(stats["modules"][0], account);
    EXPECT_EQ(stats["total"]["modules"], 1);
    EXPECT_EQ(stats["total"]["code"], account["code"]);
    std::vector<std::string> rows;
    for (const json& routine : stats["routines"]) {
        EXPECT_EQ(routine["module"], "clsAccount");
        rows.push_back(routine["name"].get<std::string>() + "/" + routine["kind"].get<std::string>());
    }
    // Seven rows against a `routines` figure of 4: the accessors have a row each here, and
    // (Declarations) has one too. Let stands before Get, unlike in status, which follows the file,
    // where Balance's Get comes first.
    EXPECT_EQ(rows, (std::vector<std::string>{"(Declarations)/", "Balance/Let", "Balance/Get", "Owner/Let",
                                              "Owner/Get", "Deposit/", "Class_Terminate/"}));
}

TEST_F(Commands, StatsCoverEveryProjectNamed) {
    // The second project lies in the test's folder and shares modMain.bas with the first. The
    // module must be counted in both, and its path is still shown from the working folder, as
    // "ex/modMain.bas".
    qzcli::WriteFile(dir / "Other.vbp", "Type=Exe\r\nModule=modMain; ex/modMain.bas\r\nName=\"Other\"\r\n");
    const Result r = Run({"stats", "--format", "json", vbp, "Other.vbp"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const json stats = json::parse(r.out);
    EXPECT_EQ(stats["project"], "Example") << "the first project stays at the top, as before";
    ASSERT_EQ(stats["projects"].size(), 2u);
    EXPECT_EQ(stats["projects"][1]["project"], "Other");
    EXPECT_EQ(stats["projects"][1]["file"], "Other.vbp");
    ASSERT_EQ(stats["projects"][1]["modules"].size(), 1u);
    EXPECT_EQ(stats["projects"][1]["modules"][0]["file"], "ex/modMain.bas");
    // modMain is in both projects, so the filter leaves each of them one row and a total for one
    // module.
    const Result text = Run({"stats", "--module", "modMain", vbp, "Other.vbp"});
    EXPECT_NE(text.out.find("Statistics for Example  ex/Example.vbp\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Statistics for Other  Other.vbp\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  Total (1 modules)"), std::string::npos) << text.out;
}

TEST_F(Commands, StatsTextHasATotalRow) {
    const Result r = Run({"stats", vbp});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("Statistics for Example  ex/Example.vbp\n  Module             Routines  Total  "
                         "Declaration  Blank  "
                         "Comments  Code\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  Total (4 modules)"), std::string::npos) << r.out;
}

TEST_F(Commands, SettingsSetShowAndResetGoThroughTheStore) {
    // Read before anything is set, so these are the built-in values; they are kept to compare with
    // after the reset.
    const json defaults = json::parse(Run({"settings", "--format", "json"}).out);
    std::vector<std::string> keys;
    // The document type keeps keys in the order they were printed, so this checks the order as
    // well as the names.
    for (const auto& [key, value] : defaults.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"version", "routine", "error", "add", "include", "line", "debug",
                                        "print", "menu", "select", "insert", "comment", "after", "forms"}));
    EXPECT_EQ(defaults["routine"], "ErrorLog");
    EXPECT_EQ(defaults["insert"], "' %d %u:");
    EXPECT_EQ(defaults["include"], 1);
    EXPECT_EQ(defaults["forms"], "1111110111111110");

    Result r = Run({"settings", "set", "routine", "LogIt"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "routine = LogIt\n");
    // The value is given with a bare line feed and must come back with CR LF, the line end of the
    // code it will be written into.
    ASSERT_EQ(Run({"settings", "set", "add", "' first\n' second"}).exit, 0);
    const json changed = json::parse(Run({"settings", "--format", "json"}).out);
    EXPECT_EQ(changed["routine"], "LogIt");
    EXPECT_EQ(changed["add"], "' first\r\n' second");
    // Setting the value that is already there says so instead of reporting a change.
    EXPECT_EQ(Run({"settings", "set", "routine", "LogIt"}).out, "routine is already LogIt\n");

    // The add-in uses the stored name in the handlers it writes at once.
    ASSERT_EQ(Run({"add-error-handling", "--module", "frmMain", vbp}).exit, 0);
    // Proves that the setting reaches the generated code: frmMain's handler calls LogIt where the
    // default would be ErrorLog.
    EXPECT_NE(ReadFile(ex / "frmMain.frm").find("    LogIt \"frmMain.cmdDigit_Click\""), std::string::npos);

    r = Run({"settings", "reset"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(json::parse(Run({"settings", "--format", "json"}).out), defaults);
    // The file exists only when the program runs on its own; under a launcher the settings are in
    // the registry. The check of StoredValues below works for both, and both say that only the
    // version is left after a reset.
    if (!qzcli::UnderLauncher()) {
        EXPECT_EQ(ReadFile(config / "qzAddIn2" / "settings.ini"), "[ErrorHandling]\nVersion=3.6.0\n");
    }
    EXPECT_EQ(StoredValues("ErrorHandling"), (std::map<std::string, std::string>{{"Version", "3.6.0"}}));
}

TEST_F(Commands, ExampleModuleIsAModuleFileTheToolTakes) {
    const Result r = Run({"example-module"});
    ASSERT_EQ(r.exit, 0) << r.err;
    // Only the first line is checked by its text; the remainder is compared below with the text
    // that the add-in itself supplies.
    ASSERT_TRUE(r.out.starts_with("Attribute VB_Name = \"modErrorLog\"\r\n")) << r.out.substr(0, 80);
    std::string text = frmQZAddIn::ExampleModuleText();
    // The supplied text may end without a line end, but the printed file must have one, so it is
    // added before comparing.
    if (text.back() != '\n') text += "\r\n";
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1), text);
    size_t lineEnds = 0, crlf = 0;
    // Counts all line feeds and those with a carriage return before them. The counts are equal
    // only if no bare line feed got in; i > 0 keeps the look back inside the text.
    for (size_t i = 0; i < r.out.size(); ++i)
        if (r.out[i] == '\n') ++lineEnds, crlf += i > 0 && r.out[i - 1] == '\r';
    EXPECT_EQ(crlf, lineEnds) << "every line ends in CR LF";
    // The output is saved byte for byte and handed back to the tool, which must read it as a
    // module with the name in its first line.
    qzcli::WriteFile(dir / "modErrorLog.bas", r.out);
    const Result status = Run({"status", "--format", "json", "modErrorLog.bas"});
    ASSERT_EQ(status.exit, 0) << status.err;
    EXPECT_EQ(json::parse(status.out)["projects"][0]["modules"][0]["name"], "modErrorLog");
}

// ---------------------------------------------------------------- the routines the handling calls

TEST_F(Commands, TheRoutinesTheHandlingCallsAreLeftAloneAndSaySo) {
    // Kept for the comparison at the end, after add and replace have both run over the whole
    // project.
    const std::string before = ReadFile(ex / "modMain.bas");
    // A routine asked for by name but left alone is no failure: the exit code is 0 and stderr
    // gives the reason.
    Result r = Run({"add-error-handling", "--routine", "ErrorSave", vbp});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(
        r.err.find("qzaddin: ex/modMain.bas: Standard Error Handling should not be added to ErrorSave: ") !=
        std::string::npos)
        << r.err;
    // The code window's command at a line inside one.
    r = Run({"add-error-handling", "--line", "41", "ex/modMain.bas"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.err.find("Standard Error Handling should not be added to ErrorRestore: ") !=
                std::string::npos)
        << r.err;
    ASSERT_EQ(Run({"add-error-handling", vbp}).exit, 0);
    ASSERT_EQ(Run({"replace-error-handling", "--yes", vbp}).exit, 0);
    const std::string after = ReadFile(ex / "modMain.bas");
    for (const char* routine : {"Sub ErrorLog(", "Sub ErrorSave(", "Sub ErrorRestore("}) {
        // Cuts from the routine's name to its first "End Sub". If the routine has gone, find gives
        // npos and substr throws, so a deleted routine fails the test too.
        const auto body = [&](const std::string& text) {
            const size_t start = text.find(routine);
            return text.substr(start, text.find("End Sub", start) - start);
        };
        EXPECT_EQ(body(after), body(before)) << routine;
    }
}

TEST_F(Commands, AMissingLoggingRoutineIsToldOnceARun) {
    // Three modules for three needs: Main's handler calls ErrorLog, modWork's public routines pass
    // their errors on and call nothing, and the class has a Class_Terminate, whose handling also
    // needs ErrorSave and ErrorRestore.
    qzcli::WriteFile(dir / "main.bas", qzcli::BasModule("modMain", {"Sub Main()", "    x = 1", "End Sub"}));
    qzcli::WriteFile(dir / "work.bas",
                     qzcli::BasModule("modWork", {"Public Sub Work()", "    x = 1", "End Sub", "",
                                                  "Public Sub More()", "    x = 2", "End Sub"}));
    // Written out by hand because a class file starts with a header block that BasModule doesn't
    // produce.
    qzcli::WriteFile(dir / "items.cls",
                     "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\nEND\r\n"
                     "Attribute VB_Name = \"clsItems\"\r\nPrivate Sub Class_Terminate()\r\n"
                     "    x = 1\r\nEnd Sub\r\n");
    const std::string warning = "qzaddin: warning: the error handling calls routines that no module defines";
    // Counts how often the warning appears, which a plain search could not tell: a warning for
    // each routine or each module would give more than 1.
    const auto told = [&](const Result& r) {
        size_t times = 0;
        for (size_t at = r.err.find(warning); at != std::string::npos; at = r.err.find(warning, at + 1))
            ++times;
        return times;
    };
    // Raising tails call nothing of the project's.
    Result r = Run({"add-error-handling", "work.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(told(r), 0u) << r.err;

    // work.bas is given again so that the run covers more than one module and the single warning
    // is tested on several.
    r = Run({"add-error-handling", "main.bas", "work.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(told(r), 1u) << r.err;
    EXPECT_TRUE(r.err.find(warning + " (Project1: ErrorLog), so the code will not compile; `qzaddin "
                                     "example-module > modErrorLog.bas` writes a module that defines them") !=
                std::string::npos)
        << r.err;
    // Main has its handling by now, so replace is used to write it anew. The names are collected
    // over both modules and told together in one list.
    r = Run({"replace-error-handling", "main.bas", "items.cls"});
    EXPECT_TRUE(r.err.find("(Project1: ErrorLog, ErrorSave, ErrorRestore)") != std::string::npos) << r.err;

    // Follows the advice in the warning itself: the tool's own example module is added to the run,
    // and the warning must go away.
    qzcli::WriteFile(dir / "modErrorLog.bas", Run({"example-module"}).out);
    r = Run({"replace-error-handling", "main.bas", "items.cls", "modErrorLog.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(told(r), 0u) << r.err;
}

// Replace, then remove: the Class_Terminate form goes in and comes out again, to the byte.
TEST_F(Commands, ReplaceThenRemoveLeavesClassTerminateAsItWas) {
    const std::string before = ReadFile(ex / "clsAccount.cls");
    const json statusBefore = StatusJson();
    // The same options serve all three runs and limit them to Class_Terminate, so any other change
    // in the file would be a mistake.
    const std::vector<std::string> only{"--module", "clsAccount", "--routine", "Class_Terminate", vbp};
    const auto run = [&](const char* command) {
        std::vector<std::string> args{command};
        args.insert(args.end(), only.begin(), only.end());
        const Result r = Run(args);
        EXPECT_EQ(r.exit, 0) << command << ": " << r.err;
    };
    run("replace-error-handling");
    const std::string replaced = ReadFile(ex / "clsAccount.cls");
    // Checks that the replacement did write something; without it, commands that did nothing would
    // pass the comparison with `before`.
    EXPECT_NE(replaced.find("\r\n        ErrorSave\r\n"), std::string::npos) << replaced;
    EXPECT_EQ(RoutineStatus(Module(StatusJson(), "clsAccount"), "Class_Terminate"), "OK");
    run("replace-error-handling");
    EXPECT_EQ(ReadFile(ex / "clsAccount.cls"), replaced) << "replacing twice is replacing once";
    run("remove-error-handling");
    EXPECT_EQ(ReadFile(ex / "clsAccount.cls"), before);
    // The status must be the same again too, not just the bytes of this one file, since it takes
    // in every module of the project.
    EXPECT_EQ(StatusJson(), statusBefore);
}

TEST_F(Commands, RegisterWritesOnlyTheAddInList) {
    const Result r = Run({"register"});
    ASSERT_EQ(r.exit, 0) << r.err;
    // The exact bytes are compared, so a second section or entry in the file would fail.
    EXPECT_EQ(ReadFile(config / "vbaddin.ini"), "[Add-Ins32]\nqzAddIn2.ErrorHandle=0\n");
    EXPECT_FALSE(StoreExists()) << "started on its own, the add-in leaves its settings alone";
}

} // namespace
