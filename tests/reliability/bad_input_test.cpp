// Hard and bad inputs through the built qzaddin: each run ends in time, with
// the exit code and a message that names the file and what is wrong, and a
// run that does not succeed leaves every input file as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli_harness.h"

namespace {

namespace fs = std::filesystem;
using qzcli::BasModule;
using qzcli::ReadFile;
using qzcli::Result;

// Closes most of the project files below. It comes after the Module lines, so it does not shift
// the line numbers that the expected messages give.
const std::string kVbpTail = "Name=\"Broken\"\r\n";

// Adds neither an Attribute line nor an indent, so a caller can count lines exactly: a body of one
// line makes three lines, and the next text starts on the fourth.
std::string Routine(const std::string& name, const std::vector<std::string>& body) {
    std::string text = "Public Sub " + name + "()\r\n";
    for (const auto& line : body)
        text += line + "\r\n";
    return text + "End Sub\r\n";
}

// A module whose one routine holds `depth` nested If blocks.
std::string NestedIfs(int depth) {
    // Every line starts at column one, so any indent in the result is the tool's work. The text
    // has 2 * depth + 4 lines.
    std::string text = "Attribute VB_Name = \"modDeep\"\r\nPublic Sub Deep()\r\n";
    for (int i = 0; i < depth; ++i)
        text += "If x Then\r\n";
    text += "x = 1\r\n";
    for (int i = 0; i < depth; ++i)
        text += "End If\r\n";
    return text + "End Sub\r\n";
}

// Values count from 0, so the nth line assigns n - 1. The numbering test relies on this to
// recognise the last line.
std::vector<std::string> Assignments(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("    x = " + std::to_string(i));
    return lines;
}

// A temporary file of an atomic write is there.
bool HasTemporaries(const fs::path& root) {
    // Looks at the last part of each path only, so a folder further up with such a name does not
    // count for the files inside it.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().find(".qztmp-") != std::string::npos) return true;
    return false;
}

class BadInput : public qzcli::CliTest {
protected:
    // Set after the base class is constructed, since it needs `dir`. Commands name these files as
    // `in/...`, and the messages repeat that form.
    fs::path in = dir / "in";
    BadInput() { fs::create_directories(in); }
    void Put(const std::string& name, const std::string& bytes) { qzcli::WriteFile(in / name, bytes); }
};

// All inputs are laid out first and one snapshot serves every case, so a run that changes a file
// also fails the cases after it. Some files, such as modA.bas and copyA.bas, are sound alone and
// fail only in combination.
TEST_F(BadInput, EachEndsWithItsCodeAndAMessageNamingTheFileAndChangesNothing) {
    // Sound on its own, so the projects that name it fail only for the reason they are meant to
    // show.
    const std::string modA =
        BasModule("modA", {"Option Explicit", "", "Public Sub A()", "    x = 1", "End Sub"});
    Put("modA.bas", modA);
    // The same bytes under a second file name give two files whose module is named modA.
    Put("copyA.bas", modA);
    // The name ends as a module's does, so the extension cannot tell the tool that this is a
    // folder.
    fs::create_directories(in / "folder.bas");
    // Opening a pipe for reading blocks until something writes to it. A run that opened this one
    // without checking its kind would hang, which the time limit turns into a failure.
    ASSERT_EQ(::mkfifo((in / "pipe.bas").c_str(), 0644), 0);
    // Reaches the same pipe through a project, where the message has to give the Module line (2)
    // as well as the file.
    Put("piped.vbp", "Type=Exe\r\nModule=modPipe; pipe.bas\r\n" + kVbpTail);
    Put("empty.bas", "");
    // Not zero bytes, but blank lines and spaces; it is expected to be called empty all the same.
    Put("empty.vbp", "\r\n  \r\n");
    std::string binary;
    // 37 is odd, so each stretch of 256 bytes holds every byte value once: 0, 37, 74 and so on,
    // with 259 wrapping to 3. The 4096 bytes are 16 such stretches.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 37) & 0xFF));
    Put("picture.frm", binary);
    Put("nul.bas", BasModule("modNul", {"Public Sub A()", std::string("    s = \"a\0b\"", 14), "End Sub"}));
    // One line of 1,048,576 characters without an equals sign. It checks that the message quotes
    // just the start of what it refuses.
    Put("group.vbp", "Type=Exe\r\n" + std::string(1 << 20, 'x') + "\r\n");
    // Neither a closing quote nor a line end follows. The message is to show 60 characters, the
    // opening quote and 59 of the y's, and then three dots.
    Put("oneline.bas", "Attribute VB_Name = \"" + std::string(1 << 20, 'y'));
    Put("cut.frm",
        "VERSION 5.00\r\nBegin VB.Form frmCut\r\n   Caption = \"Cut\"\r\n   Begin VB.CommandButton cmdGo\r\n"
        "      Caption = \"Go\"\r\n");
    Put("twice.vbp", "Type=Exe\r\nModule=modA; modA.bas\r\nModule=modA; modA.bas\r\n" + kVbpTail);
    Put("samename.vbp", "Type=Exe\r\nModule=modA; modA.bas\r\nModule=modA; copyA.bas\r\n" + kVbpTail);
    Put("lost.vbp", "Type=Exe\r\nModule=modA; modA.bas\r\nModule=modGone; modGone.bas\r\n" + kVbpTail);
    Put("stray.bas", "Attribute VB_Name = \"modStray\"\r\n" + Routine("A", {"    x = 1"}) + "End Sub\r\n" +
                         Routine("B", {"    y = 2"}));
    Put("open.bas", "Attribute VB_Name = \"modOpen\"\r\n" + Routine("A", {"    x = 1"}) +
                        "Public Sub Last()\r\n    y = 2\r\n");
    Put("inner.bas",
        "Attribute VB_Name = \"modInner\"\r\nPublic Sub Outer()\r\n    x = 1\r\n" + Routine("Inner", {}));
    // The same fault with both headers split by a continuation. The message joins the parts as
    // written: the space before the underscore and the next line's four make the five spaces in
    // the expected text, and the line given is the header's first (2 and 5).
    Put("continued.bas",
        "Attribute VB_Name = \"modContinued\"\r\nPublic Sub _\r\n    Outer(ByVal x As Long)\r\n"
        "    x = 1\r\nPrivate Function _\r\n    Inner() As Long\r\nEnd Function\r\n");
    // 10,000 lines to number is one more than four digits can hold. The routine of 9,999 lines
    // further down tests the other side of this limit.
    Put("huge.bas", BasModule("modHuge", [] {
            std::vector<std::string> lines{"Public Sub Huge()"};
            for (auto& l : Assignments(10000))
                lines.push_back(l);
            lines.push_back("End Sub");
            return lines;
        }()));
    // Blocks nested deeper than an indent can go.
    Put("nested.bas", BasModule("modNested", [] {
            std::vector<std::string> lines{"Public Sub Nested()"};
            lines.insert(lines.end(), 100000, "If x Then");
            lines.insert(lines.end(), 100000, "End If");
            lines.push_back("End Sub");
            return lines;
        }()));
    // Two lines open each level, so 50,000 levels take 100,000 lines before the first End Select.
    // The case runs add-line-numbers but expects a message about indenting, so the depth limit has
    // to hold for that command too.
    Put("selects.bas", BasModule("modSelects", [] {
            std::vector<std::string> lines{"Public Sub Selects()"};
            for (int i = 0; i < 50000; ++i)
                lines.insert(lines.end(), {"Select Case x", "Case 1"});
            lines.insert(lines.end(), 50000, "End Select");
            lines.push_back("End Sub");
            return lines;
        }()));
    // What follows the three bytes is the sound modA text, so the mark alone can be the reason for
    // the refusal.
    Put("bom.bas", "\xEF\xBB\xBF" + modA);
    // Beside `in`, whose snapshot cannot follow a loop.
    const fs::path loops = dir / "loops";
    fs::create_directories(loops);
    // A link's target is read relative to the link's own folder and need not exist yet, so the
    // first link can point at one made on the next line. Neither name ever leads to a real file.
    fs::create_symlink("loop2.bas", loops / "loop1.bas");
    fs::create_symlink("loop1.bas", loops / "loop2.bas");
    qzcli::WriteFile(loops / "loop.vbp", "Type=Exe\r\nModule=modLoop; loop1.bas\r\n" + kVbpTail);
    // Names itself as its startup project. A tool that opened whatever a group lists would go
    // round for ever; this one is to refuse the entry by its kind.
    Put("self.vbg", "VBGROUP 5.0\r\nStartupProject=self.vbg\r\n");
    Put("locked.bas", BasModule("modLocked", {"Public Sub A()", "    x = 1", "End Sub"}));
    // Takes away write permission for everyone and leaves the read bits, so the module can still
    // be loaded and is refused just for being read-only.
    fs::permissions(in / "locked.bas",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    // The last of `args` has to be the input under test, as it labels the case and decides whether
    // it is skipped. `message` needs to be only a part of the error output.
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string message;
    };
    // Code 3 goes with inputs that are refused as they are read, and code 4 with modules that load
    // but cannot be changed as asked. Both must leave the folder alone.
    const Case cases[] = {
        {{"tidy", "in/missing.bas"}, 3, "qzaddin: in/missing.bas: no such file"},
        {{"tidy", "in/folder.bas"}, 3, "qzaddin: in/folder.bas: is a folder"},
        {{"tidy", "in/pipe.bas"}, 3, "qzaddin: in/pipe.bas: is not a regular file"},
        {{"tidy", "in/piped.vbp"}, 3, "in/piped.vbp:2: in/pipe.bas: is not a regular file"},
        {{"add-error-handling", "in/empty.bas"}, 3, "in/empty.bas:1: the file is empty; not a VB6 module"},
        {{"status", "in/empty.vbp"}, 3, "in/empty.vbp:1: the file is empty; not a VB6 project file"},
        {{"tidy", "in/picture.frm"}, 3, "in/picture.frm:1: not a VB6 module (binary data)"},
        {{"tidy", "in/nul.bas"}, 3, "in/nul.bas:3: not a VB6 module (binary data)"},
        {{"status", "in/group.vbp"}, 3, "in/group.vbp:2: not a Key=Value line: xxxxxxxxxx"},
        {{"tidy", "in/oneline.bas"},
         3,
         "in/oneline.bas:1: the module name in Attribute VB_Name has no closing quote: \"" +
             std::string(59, 'y') + "...\n"},
        {{"tidy", "in/cut.frm"}, 3, "in/cut.frm:2: the designer block that starts here never ends"},
        {{"add-error-handling", "--strict", "in/twice.vbp"},
         3,
         "in/twice.vbp:3: module file modA.bas: the project names this file already; with --strict"},
        {{"add-error-handling", "--strict", "in/samename.vbp"},
         3,
         "in/samename.vbp:3: module file copyA.bas: its module is named modA, as in/modA.bas's is; with "
         "--strict"},
        {{"add-error-handling", "in/modA.bas", "in/copyA.bas"},
         3,
         "in/copyA.bas: the project already has a module named modA"},
        {{"add-error-handling", "--strict", "in/lost.vbp"},
         3,
         "qzaddin: in/lost.vbp:3: module file not found: modGone.bas; with --strict nothing is left out"},
        {{"add-error-handling", "in/stray.bas"}, 3, "in/stray.bas:5: End Sub stands outside any procedure"},
        {{"add-line-numbers", "in/open.bas"}, 3, "in/open.bas:5: Public Sub Last never ends"},
        {{"tidy", "in/inner.bas"},
         3,
         "in/inner.bas:2: Public Sub Outer does not end before Public Sub Inner begins (line 4)"},
        {{"tidy", "in/continued.bas"},
         3,
         "in/continued.bas:2: Public Sub     Outer does not end before Private Function     Inner begins "
         "(line 5)"},
        {{"tidy", "in/bom.bas"},
         3,
         "in/bom.bas:1: the file starts with a UTF-8 byte-order mark, which VB6 neither writes nor reads"},
        {{"tidy", "loops/loop1.bas"}, 3, "qzaddin: loops/loop1.bas: is a loop of symbolic links"},
        {{"status", "loops/loop.vbp"}, 3, "loops/loop.vbp:2: loops/loop1.bas: is a loop of symbolic links"},
        {{"status", "in/self.vbg"},
         3,
         "in/self.vbg:2: a project group holds projects (.vbp), and cannot hold a group: self.vbg"},
        {{"add-line-numbers", "in/huge.bas"},
         4,
         "qzaddin: in/huge.bas: cannot number Huge: it has 10,000 lines or more to number, and a line number "
         "holds "
         "four digits at most (1 to 9999)\nqzaddin: in/huge.bas: not written; the file is left as it was"},
        {{"tidy", "in/nested.bas"},
         4,
         "qzaddin: in/nested.bas: cannot indent Nested: its blocks nest more than 32,767 levels deep, and an "
         "indent holds 32,767 levels at most\nqzaddin: in/nested.bas: not written; the file is left as it "
         "was"},
        {{"add-line-numbers", "in/selects.bas"},
         4,
         "qzaddin: in/selects.bas: cannot indent Selects: its blocks nest more than 32,767 levels deep"},
        {{"add-error-handling", "in/locked.bas"},
         4,
         "qzaddin: in/locked.bas: A read-only module cannot be updated."},
    };
    // Taken after the last file is written and locked.yet before the first run; an input added
    // below this line would make every comparison fail.
    const qzcli::Tree before = qzcli::Snapshot(in);
    timeout = std::chrono::seconds(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Windows has no pipes in folders, and "nul" (any extension) is its null device; a
        // loop of links is a file not found there.
        const std::string& named = c.args.back();
        // "pipe" matches both pipe.bas and piped.vbp, so the project that names the pipe is
        // skipped along with it.
        if (qzcli::UnderLauncher() &&
            (named.find("pipe") != std::string::npos || named == "in/nul.bas" || named.starts_with("loops/")))
            continue;
        const Result r = Run(c.args);
        // Ends the whole test, not just this case: if one run hangs, the remaining ones are not
        // waited for.
        ASSERT_FALSE(r.timedOut) << "no answer within a minute";
        EXPECT_EQ(r.exit, c.exit) << r.err;
        // The IDE names a module's file as the platform writes paths.
        std::string err = r.err;
        if (qzcli::UnderLauncher()) std::replace(err.begin(), err.end(), '\\', '/');
        // The failure text is cut to 2,000 characters because a faulty message could carry a
        // megabyte of input.
        EXPECT_NE(err.find(c.message), std::string::npos) << r.err.substr(0, 2000);
        EXPECT_LT(r.err.size(), 2000u) << "the message quotes the input at length";
        EXPECT_EQ(qzcli::Snapshot(in), before);
        EXPECT_FALSE(HasTemporaries(in));
    }
}

// The length of a line is no reason to refuse a module: the run has to succeed and keep the line
// whole.
TEST_F(BadInput, MegabyteLineIsKeptByteForByte) {
    const std::string longLine = "    s = \"" + std::string(1 << 20, 'a') + "\"";
    Put("long.bas", BasModule("modLong", {"Option Explicit", "", "Public Sub A()", longLine, "End Sub"}));
    const Result r = Run({"add-error-handling", "in/long.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string after = ReadFile(in / "long.bas");
    // Including the line ends on both sides shows that the line was neither split nor indented
    // afresh.
    EXPECT_NE(after.find("\r\n" + longLine + "\r\n"), std::string::npos);
    // Shows that the file really was rewritten; without this, a run that did nothing would pass
    // the check above.
    EXPECT_NE(after.find("On Error GoTo Error_Routine"), std::string::npos);
}

// 5,000 levels is far below the limit of 32,767, so this depth has to work rather than be refused.
TEST_F(BadInput, FiveThousandNestedIfsAreIndentedLevelByLevel) {
    constexpr int depth = 5000;
    const std::string deep = NestedIfs(depth);
    Put("deep.bas", deep);
    // Error handling only reads the routine's ends.
    EXPECT_EQ(Run({"add-error-handling", "--dry-run", "in/deep.bas"}).exit, 0);
    // Tidy indents every level by one tab, which the editor holds as four spaces.
    const Result r = Run({"tidy", "in/deep.bas"});
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string after = ReadFile(in / "deep.bas");
    // The assignment lies inside 5,000 If blocks and the routine itself, 5,001 levels in all,
    // which makes 20,004 spaces.
    EXPECT_NE(after.find("\r\n" + std::string(4 * (depth + 1), ' ') + "x = 1\r\n"), std::string::npos);
    EXPECT_NE(after.find("Sub Deep()\r\n    If x Then\r\n        If x Then\r\n"), std::string::npos);
    // The last 21 bytes are the outermost End If with four spaces and its line end (12) and End
    // Sub with its line end (9).
    EXPECT_EQ(after.substr(after.size() - 21), "    End If\r\nEnd Sub\r\n");
}

// The largest routine that can be numbered: the limit of 9,999 is itself allowed.
TEST_F(BadInput, RoutineOfExactlyNineThousandNineHundredNinetyNineLinesIsNumbered) {
    std::vector<std::string> lines{"Public Sub Full()"};
    for (auto& l : Assignments(9999))
        lines.push_back(l);
    lines.push_back("End Sub");
    Put("full.bas", BasModule("modFull", lines));
    const Result r = Run({"add-line-numbers", "in/full.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string after = ReadFile(in / "full.bas");
    // The last assignment gets number 9999 but holds 9998, as the values start at 0. End Sub
    // follows without a number.
    EXPECT_NE(after.find("\r\n9999    x = 9998\r\nEnd Sub"), std::string::npos)
        << after.substr(after.size() - 80);
}

TEST_F(BadInput, ProjectNamedWithoutAFolderFindsItsFilesInAnyLetterCase) {
    qzcli::WriteFile(dir / "modA.bas", BasModule("modA", {"Public Sub A()", "    x = 1", "End Sub"}));
    // The project writes the name in capitals while the file on disk is modA.bas, so a lookup by
    // exact name would fail on a file system that tells case apart.
    qzcli::WriteFile(dir / "Case.vbp", "Type=Exe\r\nModule=modA; MODA.BAS\r\n" + kVbpTail);
    const Result r = Run({"status", "Case.vbp"});
    EXPECT_EQ(r.exit, 0) << r.err;
    // Windows finds the file by the name as the project writes it, as VB6 does.
    EXPECT_NE(r.out.find(qzcli::UnderLauncher() ? "  MODA.BAS\n" : "  modA.bas\n"), std::string::npos)
        << r.out;
}

// The lines a command inserts end as most of the file's lines do (CR LF on a
// tie), and a file of CR-only line ends has its lines counted.
TEST_F(BadInput, InsertedLinesTakeTheUsualLineEndOfTheirFile) {
    struct Ends {
        size_t crLf = 0, lf = 0, cr = 0;
    };
    // Counts each line end once, by kind: "a\r\nb\n" gives one CR LF and one LF. The LF of a pair
    // is skipped, or it would be counted again by itself.
    auto count = [](const std::string& text) {
        Ends ends;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++ends.crLf, ++i;
            else if (text[i] == '\r')
                ++ends.cr;
            else if (text[i] == '\n')
                ++ends.lf;
        }
        return ends;
    };
    const struct Case {
        const char* what;
        std::string bytes;
        char usual; // 'W': CR LF, 'L': LF, 'C': CR
        std::string counts;
    } cases[] = {
        {"mostly CR LF, the first LF",
         "Attribute VB_Name = \"modM\"\nPublic Sub A()\r\n    x = 1\r\nEnd Sub\r\n", 'W', "(4 -> 11 lines)"},
        {"mostly LF, the first CR LF", "Attribute VB_Name = \"modM\"\r\nPublic Sub A()\n    x = 1\nEnd Sub\n",
         'L', "(4 -> 11 lines)"},
        {"as many LF as CR LF", "Attribute VB_Name = \"modM\"\nPublic Sub A()\n    x = 1\r\nEnd Sub\r\n", 'W',
         "(4 -> 11 lines)"},
        {"CR only", "Attribute VB_Name = \"modM\"\rPublic Sub A()\r    x = 1\rEnd Sub\r", 'C',
         "(4 -> 11 lines)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("ends.bas", c.bytes);
        const Result r = Run({"add-error-handling", "in/ends.bas"});
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_NE(r.out.find("written in/ends.bas " + c.counts), std::string::npos) << r.out;
        // On the tie, the text starts with two CR LF and two LF and has to end with nine CR LF and
        // two LF.
        const Ends before = count(c.bytes), after = count(ReadFile(in / "ends.bas"));
        // The lines that were there keep their ends; all the new ones have the usual one.
        EXPECT_EQ(after.crLf - before.crLf + after.lf - before.lf + after.cr - before.cr, 7u);
        // Just the usual kind may grow. Taken with the sum of seven above, this places all the
        // inserted lines in that kind.
        EXPECT_EQ(after.crLf > before.crLf, c.usual == 'W');
        EXPECT_EQ(after.lf > before.lf, c.usual == 'L');
        EXPECT_EQ(after.cr > before.cr, c.usual == 'C');
    }
}

// A result beyond the file size limit (ulimit -f) fails its write instead of
// ending the run by SIGXFSZ: exit 4, the file as it was, no temporary left.
TEST_F(BadInput, ResultBeyondTheFileSizeLimitIsRefused) {
    if (qzcli::UnderLauncher()) GTEST_SKIP() << "a file size limit per process (ulimit -f) is POSIX's";
    std::vector<std::string> lines;
    // Handlers are added routine by routine, so many short routines make the result grow a lot.
    // The On Error line alone, 29 bytes with its CR LF, comes to 5,800 bytes over 200 routines,
    // well past the 1,024 to spare.
    for (int i = 0; i < 200; ++i) {
        lines.push_back("Public Sub Work" + std::to_string(i) + "()");
        for (auto& l : Assignments(20))
            lines.push_back(l);
        lines.push_back("End Sub");
    }
    const std::string big = BasModule("modBig", lines);
    Put("big.bas", big);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    // Lowers only the soft limit. The hard limit stays, so this process may raise its own limit
    // again.
    limited.rlim_cur = big.size() + 1024; // the module fits; with its handlers it does not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    Running running = Start({"add-error-handling", "in/big.bas"}); // the run inherits the limit
    // The started run keeps the limit it inherited, so the test can lift its own at once and is
    // not held to it while it finishes.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    const Result r = Finish(running);
    EXPECT_EQ(r.exit, 4) << r.err;
    EXPECT_NE(r.err.find("qzaddin: in/big.bas: cannot write the file ("), std::string::npos) << r.err;
    // The system's text for EFBIG, the error a write gives at the limit when SIGXFSZ does not end
    // the process.
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(in / "big.bas"), big);
    EXPECT_FALSE(HasTemporaries(in));
}

} // namespace
