// Hard and bad inputs through the built qzaddin: each run ends in time, with
// the exit code and a message that names the file and what is wrong, and a
// run that does not succeed leaves every input file as it was.
#include <gtest/gtest.h>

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

const std::string kVbpTail = "Name=\"Broken\"\r\n";

std::string Routine(const std::string& name, const std::vector<std::string>& body) {
    std::string text = "Public Sub " + name + "()\r\n";
    for (const auto& line : body) text += line + "\r\n";
    return text + "End Sub\r\n";
}

// A module whose one routine holds `depth` nested If blocks.
std::string NestedIfs(int depth) {
    std::string text = "Attribute VB_Name = \"modDeep\"\r\nPublic Sub Deep()\r\n";
    for (int i = 0; i < depth; ++i) text += "If x Then\r\n";
    text += "x = 1\r\n";
    for (int i = 0; i < depth; ++i) text += "End If\r\n";
    return text + "End Sub\r\n";
}

std::vector<std::string> Assignments(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("    x = " + std::to_string(i));
    return lines;
}

// A temporary file of an atomic write is there.
bool HasTemporaries(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().find(".qztmp-") != std::string::npos) return true;
    return false;
}

class BadInput : public qzcli::CliTest {
protected:
    fs::path in = dir / "in";
    BadInput() { fs::create_directories(in); }
    void Put(const std::string& name, const std::string& bytes) { qzcli::WriteFile(in / name, bytes); }
};

TEST_F(BadInput, EachEndsWithItsCodeAndAMessageNamingTheFileAndChangesNothing) {
    const std::string modA = BasModule("modA", {"Option Explicit", "", "Public Sub A()", "    x = 1", "End Sub"});
    Put("modA.bas", modA);
    Put("copyA.bas", modA);
    fs::create_directories(in / "folder.bas");
    ASSERT_EQ(::mkfifo((in / "pipe.bas").c_str(), 0644), 0);
    Put("piped.vbp", "Type=Exe\r\nModule=modPipe; pipe.bas\r\n" + kVbpTail);
    Put("empty.bas", "");
    Put("empty.vbp", "\r\n  \r\n");
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37) & 0xFF));
    Put("picture.frm", binary);
    Put("nul.bas", BasModule("modNul", {"Public Sub A()", std::string("    s = \"a\0b\"", 14), "End Sub"}));
    Put("group.vbp", "Type=Exe\r\n" + std::string(1 << 20, 'x') + "\r\n");
    Put("oneline.bas", std::string(1 << 20, 'y'));
    Put("cut.frm", "VERSION 5.00\r\nBegin VB.Form frmCut\r\n   Caption = \"Cut\"\r\n   Begin VB.CommandButton cmdGo\r\n"
                   "      Caption = \"Go\"\r\n");
    Put("twice.vbp", "Type=Exe\r\nModule=modA; modA.bas\r\nModule=modA; modA.bas\r\n" + kVbpTail);
    Put("samename.vbp", "Type=Exe\r\nModule=modA; modA.bas\r\nModule=modA; copyA.bas\r\n" + kVbpTail);
    Put("lost.vbp", "Type=Exe\r\nModule=modA; modA.bas\r\nModule=modGone; modGone.bas\r\n" + kVbpTail);
    Put("stray.bas", "Attribute VB_Name = \"modStray\"\r\n" + Routine("A", {"    x = 1"}) + "End Sub\r\n" +
                         Routine("B", {"    y = 2"}));
    Put("open.bas", "Attribute VB_Name = \"modOpen\"\r\n" + Routine("A", {"    x = 1"}) +
                        "Public Sub Last()\r\n    y = 2\r\n");
    Put("inner.bas", "Attribute VB_Name = \"modInner\"\r\nPublic Sub Outer()\r\n    x = 1\r\n" + Routine("Inner", {}));
    Put("continued.bas", "Attribute VB_Name = \"modContinued\"\r\nPublic Sub _\r\n    Outer(ByVal x As Long)\r\n"
                         "    x = 1\r\nPrivate Function _\r\n    Inner() As Long\r\nEnd Function\r\n");
    Put("huge.bas", BasModule("modHuge", [] {
            std::vector<std::string> lines{"Public Sub Huge()"};
            for (auto& l : Assignments(10000)) lines.push_back(l);
            lines.push_back("End Sub");
            return lines;
        }()));
    Put("locked.bas", BasModule("modLocked", {"Public Sub A()", "    x = 1", "End Sub"}));
    fs::permissions(in / "locked.bas", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string message;
    };
    const Case cases[] = {
        {{"tidy", "in/missing.bas"}, 3, "qzaddin: in/missing.bas: no such file"},
        {{"tidy", "in/folder.bas"}, 3, "qzaddin: in/folder.bas: is a folder"},
        {{"tidy", "in/pipe.bas"}, 3, "qzaddin: in/pipe.bas: is not a regular file"},
        {{"tidy", "in/piped.vbp"}, 3, "in/piped.vbp, line 2: in/pipe.bas: is not a regular file"},
        {{"add-error-handling", "in/empty.bas"}, 3, "in/empty.bas, line 1: the file is empty; not a VB6 module"},
        {{"status", "in/empty.vbp"}, 3, "in/empty.vbp, line 1: the file is empty; not a VB6 project file"},
        {{"tidy", "in/picture.frm"}, 3, "in/picture.frm, line 1: not a VB6 module (binary data)"},
        {{"tidy", "in/nul.bas"}, 3, "in/nul.bas, line 3: not a VB6 module (binary data)"},
        {{"status", "in/group.vbp"}, 3, "in/group.vbp, line 2: not a Key=Value line: xxxxxxxxxx"},
        {{"tidy", "in/oneline.bas"}, 3, "in/oneline.bas, line 1: not a VB6 module (no Attribute VB_Name line)"},
        {{"tidy", "in/cut.frm"}, 3, "in/cut.frm, line 2: the designer block that starts here never ends"},
        {{"add-error-handling", "in/twice.vbp"}, 3,
         "in/twice.vbp, line 3: in/modA.bas: the project already has a module named modA (in/modA.bas)"},
        {{"add-error-handling", "in/samename.vbp"}, 3,
         "in/samename.vbp, line 3: in/copyA.bas: the project already has a module named modA (in/modA.bas)"},
        {{"add-error-handling", "in/modA.bas", "in/copyA.bas"}, 3,
         "in/copyA.bas: the project already has a module named modA"},
        {{"add-error-handling", "in/lost.vbp"}, 3, "in/lost.vbp, line 3: file not found: modGone.bas"},
        {{"add-error-handling", "in/stray.bas"}, 3, "in/stray.bas, line 5: End Sub stands outside any procedure"},
        {{"add-line-numbers", "in/open.bas"}, 3, "in/open.bas, line 5: Public Sub Last never ends"},
        {{"tidy", "in/inner.bas"}, 3,
         "in/inner.bas, line 2: Public Sub Outer does not end before Public Sub Inner begins (line 4)"},
        {{"tidy", "in/continued.bas"}, 3,
         "in/continued.bas, line 2: Public Sub     Outer does not end before Private Function     Inner begins "
         "(line 5)"},
        {{"add-line-numbers", "in/huge.bas"}, 4, "qzaddin: in/huge.bas: not written; the file is left as it was"},
        {{"add-error-handling", "in/locked.bas"}, 4, "qzaddin: in/locked.bas: A read-only module cannot be updated."},
    };
    const qzcli::Tree before = qzcli::Snapshot(in);
    timeout = std::chrono::seconds(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Windows has no pipes in folders, and "nul" (any extension) is its null device.
        const std::string& named = c.args.back();
        if (qzcli::UnderLauncher() && (named.find("pipe") != std::string::npos || named == "in/nul.bas")) continue;
        const Result r = Run(c.args);
        ASSERT_FALSE(r.timedOut) << "no answer within a minute";
        EXPECT_EQ(r.exit, c.exit) << r.err;
        // The IDE names a module's file as the platform writes paths.
        std::string err = r.err;
        if (qzcli::UnderLauncher()) std::replace(err.begin(), err.end(), '\\', '/');
        EXPECT_NE(err.find(c.message), std::string::npos) << r.err.substr(0, 2000);
        EXPECT_LT(r.err.size(), 2000u) << "the message quotes the input at length";
        EXPECT_EQ(qzcli::Snapshot(in), before);
        EXPECT_FALSE(HasTemporaries(in));
    }
}

TEST_F(BadInput, MegabyteLineIsKeptByteForByte) {
    const std::string longLine = "    s = \"" + std::string(1 << 20, 'a') + "\"";
    Put("long.bas", BasModule("modLong", {"Option Explicit", "", "Public Sub A()", longLine, "End Sub"}));
    const Result r = Run({"add-error-handling", "in/long.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string after = ReadFile(in / "long.bas");
    EXPECT_NE(after.find("\r\n" + longLine + "\r\n"), std::string::npos);
    EXPECT_NE(after.find("On Error GoTo Error_Routine"), std::string::npos);
}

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
    EXPECT_NE(after.find("\r\n" + std::string(4 * (depth + 1), ' ') + "x = 1\r\n"), std::string::npos);
    EXPECT_NE(after.find("Sub Deep()\r\n    If x Then\r\n        If x Then\r\n"), std::string::npos);
    EXPECT_EQ(after.substr(after.size() - 21), "    End If\r\nEnd Sub\r\n");
}

TEST_F(BadInput, RoutineOfExactlyNineThousandNineHundredNinetyNineLinesIsNumbered) {
    std::vector<std::string> lines{"Public Sub Full()"};
    for (auto& l : Assignments(9999)) lines.push_back(l);
    lines.push_back("End Sub");
    Put("full.bas", BasModule("modFull", lines));
    const Result r = Run({"add-line-numbers", "in/full.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string after = ReadFile(in / "full.bas");
    EXPECT_NE(after.find("\r\n9999    x = 9998\r\nEnd Sub"), std::string::npos) << after.substr(after.size() - 80);
}

TEST_F(BadInput, ProjectNamedWithoutAFolderFindsItsFilesInAnyLetterCase) {
    qzcli::WriteFile(dir / "modA.bas", BasModule("modA", {"Public Sub A()", "    x = 1", "End Sub"}));
    qzcli::WriteFile(dir / "Case.vbp", "Type=Exe\r\nModule=modA; MODA.BAS\r\n" + kVbpTail);
    const Result r = Run({"status", "Case.vbp"});
    EXPECT_EQ(r.exit, 0) << r.err;
    // Windows finds the file by the name as the project writes it, as VB6 does.
    EXPECT_NE(r.out.find(qzcli::UnderLauncher() ? "  MODA.BAS\n" : "  modA.bas\n"), std::string::npos) << r.out;
}

} // namespace
