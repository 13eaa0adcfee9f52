// Constructs of real VB6 projects, end to end: Type members named like
// keywords, declarations doubled under #If, labels in column 1.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_harness.h"

namespace {

namespace fs = std::filesystem;
using qzcli::Lines;
using qzcli::ReadFile;
using qzcli::Result;

// The same constant serves as input and as expectation: the fixture writes it into a module, and
// the tests search the file for it with the next expected line appended. It holds the header in
// each branch and stops after "#End If", so the text that follows belongs to all branches.
const std::string kPtrDeclaration =
    Lines({"#If VBA7 Then", "Public Function Ptr(ByVal h As LongPtr) As LongPtr", "#Else",
           "Public Function Ptr(ByVal h As Long) As Long", "#End If"});
const std::string kHandleGet = Lines({"#If VBA7 Then", "Public Property Get Handle() As LongPtr", "#Else",
                                      "Public Property Get Handle() As Long", "#End If"});
const std::string kHandleLet = Lines({"#If VBA7 Then", "Public Property Let Handle(ByVal v As LongPtr)",
                                      "#Else", "Public Property Let Handle(ByVal v As Long)", "#End If"});
// Three headers for one handler, and the middle one is continued with "_" over two lines. Both
// physical lines must come through tidy and numbering exactly as written here.
const std::string kKeyDown =
    Lines({"#If VBA7 Then", "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)",
           "#ElseIf Win16 Then", "Private Sub Form_KeyDown(KeyCode As Integer, _", "    Shift As Integer)",
           "#Else", "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)", "#End If"});

// gtest builds the fixture anew for each test, so every test starts from freshly written files and
// may change them freely.
class RealCode : public qzcli::CliTest {
protected:
    RealCode() {
        fs::create_directories(dir / "p");
        // Only these three modules belong to the project. The modules that later tests write are
        // not listed here, so those tests pass the .bas path itself to the command.
        qzcli::WriteFile(dir / "p/Dbl.vbp",
                         Lines({"Type=Exe", "Module=modPtr; modPtr.bas", "Class=clsBox; clsBox.cls",
                                "Form=frmMain.frm", "Name=\"Dbl\""}));
        // sUB occurs twice, as a Type member and as an Enum member, ahead of the doubled function.
        // "Ptr = h" follows the "#End If" and is the body of both headers.
        qzcli::WriteFile(dir / "p/modPtr.bas",
                         Lines({"Attribute VB_Name = \"modPtr\"", "Option Explicit", "Private Type QSStack",
                                "    sLB As Long", "    sUB As Long", "End Type", "Public Enum Bounds",
                                "    sUB = 1", "End Enum", ""}) +
                             kPtrDeclaration + Lines({"    Ptr = h", "End Function"}));
        // Get and Let share the name Handle, so this class has two routines that differ only in
        // kind, each with a doubled header.
        qzcli::WriteFile(
            dir / "p/clsBox.cls",
            Lines({"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END",
                   "Attribute VB_Name = \"clsBox\"", "Attribute VB_GlobalNameSpace = False",
                   "Attribute VB_Creatable = True", "Attribute VB_PredeclaredId = False",
                   "Attribute VB_Exposed = False", "Option Explicit", "Private m_h As Long", ""}) +
                kHandleGet + Lines({"    Handle = m_h", "End Property", ""}) + kHandleLet +
                Lines({"    m_h = v", "End Property"}));
        qzcli::WriteFile(
            dir / "p/frmMain.frm",
            Lines({"VERSION 5.00", "Begin VB.Form frmMain ", "   Caption         =   \"Main\"", "End",
                   "Attribute VB_Name = \"frmMain\"", "Attribute VB_GlobalNameSpace = False",
                   "Attribute VB_Creatable = False", "Attribute VB_PredeclaredId = True",
                   "Attribute VB_Exposed = False", "Option Explicit", ""}) +
                kKeyDown + Lines({"    KeyCode = 0", "End Sub"}));
        // Must come after the last write: the round trip compares the whole directory with this
        // snapshot.
        original = qzcli::Snapshot(dir / "p");
    }
    std::string File(const std::string& name) { return ReadFile(dir / "p" / name); }

    const std::string vbp = "p/Dbl.vbp";
    qzcli::Tree original;
};

// One routine per doubled declaration, whose handler is armed in every branch.
TEST_F(RealCode, DeclarationDoubledUnderIfIsOneRoutineWhoseBodyStartsAfterTheEndIf) {
    const Result status = Run({"status", "--format", "json", vbp});
    ASSERT_EQ(status.exit, 0) << status.err;
    size_t rows = 0;
    const auto json = nlohmann::json::parse(status.out);
    // Expected are Ptr, Handle Get, Handle Let and Form_KeyDown. Counting every header line
    // instead would give 2 + 2 + 2 + 3 = 9.
    for (const auto& module : json["projects"][0]["modules"])
        rows += module["routines"].size() - 1; // without "(Declarations)"
    EXPECT_EQ(rows, 4u);

    ASSERT_EQ(Run({"add-error-handling", vbp}).exit, 0);
    // Appended directly to the declaration block, so a match proves that nothing stands between
    // "#End If" and the handler, and that no branch was split by an insertion.
    const std::string header = "    On Error GoTo Error_Routine\r\n";
    EXPECT_NE(File("modPtr.bas").find(kPtrDeclaration + header), std::string::npos) << File("modPtr.bas");
    EXPECT_NE(File("clsBox.cls").find(kHandleGet + header), std::string::npos);
    EXPECT_NE(File("clsBox.cls").find(kHandleLet + header), std::string::npos);
    EXPECT_NE(File("frmMain.frm").find(kKeyDown + header), std::string::npos);
    EXPECT_EQ(Run({"status", "--check", vbp}).exit, 0);

    // Tidy and numbering leave the declaration blocks as they are.
    ASSERT_EQ(Run({"tidy", vbp}).exit, 0);
    ASSERT_EQ(Run({"add-line-numbers", vbp}).exit, 0);
    // The On Error line had four blanks when it was inserted and has eight now, with no number on
    // it. A number on any line of the declaration block would break the match as well.
    EXPECT_NE(File("modPtr.bas").find(kPtrDeclaration + "        On Error"), std::string::npos)
        << File("modPtr.bas");
    EXPECT_NE(File("clsBox.cls").find(kHandleLet + "        On Error"), std::string::npos);
    EXPECT_NE(File("frmMain.frm").find(kKeyDown + "        On Error"), std::string::npos)
        << File("frmMain.frm");

    // Undone in reverse order, numbers first and then handlers. No command undoes the tidy, so the
    // fixture's code must already be indented as tidy would leave it, or the final comparison
    // fails.
    ASSERT_EQ(Run({"remove-line-numbers", vbp}).exit, 0);
    ASSERT_EQ(Run({"remove-error-handling", vbp}).exit, 0);
    EXPECT_EQ(qzcli::Snapshot(dir / "p"), original);
}

// "sUB As Long" in a Type is a member: every command takes the module.
TEST_F(RealCode, TypeMemberNamedLikeAKeywordIsAMember) {
    // The body of Push is indented by two blanks on purpose, so that the tidy has something to
    // change.
    qzcli::WriteFile(dir / "p/modStack.bas",
                     Lines({"Attribute VB_Name = \"modStack\"", "Option Explicit", "Private Type QSStack",
                            "    sLB As Long", "    sUB As Long", "End Type", "Public Enum Bounds",
                            "    sUB = 1", "End Enum", "", "Public Sub Push()", "  x = 1", "End Sub"}));
    Result r = Run({"tidy", "p/modStack.bas"});
    EXPECT_EQ(r.exit, 0) << r.err;
    // Two blanks have become four, which shows that the module was processed and not merely
    // accepted with exit code 0.
    EXPECT_NE(File("modStack.bas").find("Public Sub Push()\r\n    x = 1\r\n"), std::string::npos);
    r = Run({"stats", "--module", "modStack", "--format", "json", "p/modStack.bas"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto stats = nlohmann::json::parse(r.out);
    // Only Push counts. A parser that took "sUB As Long" or "sUB = 1" for a Sub header would get a
    // different number.
    EXPECT_EQ(stats["modules"][0]["routines"], 1);
    // Eight is the number of lines from "Option Explicit" to "End Enum": one option, five... of
    // Type and Enum lines together make the other seven, without the Attribute line above or the
    // blank line below.
    EXPECT_EQ(stats["modules"][0]["declaration"], 8);
}

// The editor lists labels in column 1, so a tidy leaves them there.
TEST_F(RealCode, TidyLeavesLabelsInColumnOne) {
    // "Retry:" starts indented and has to move out to column 1. "Else:" also ends in a colon but
    // is a keyword, so it must not be treated as a label.
    qzcli::WriteFile(
        dir / "p/modLabels.bas",
        Lines({"Attribute VB_Name = \"modLabels\"", "Sub Work()", "    On Error GoTo ErrorHandler",
               "    Retry:", "    If x Then", "    Else:", "    x = 1", "    End If", "    Exit Sub",
               "ErrorHandler:", "    Resume Retry", "End Sub"}));
    ASSERT_EQ(Run({"tidy", "p/modLabels.bas"}).exit, 0);
    // The whole file is compared, so lines that should stay put are checked too: "Else:" keeps the
    // level of its If, while "x = 1" inside the branch goes from four blanks to eight.
    EXPECT_EQ(File("modLabels.bas"),
              Lines({"Attribute VB_Name = \"modLabels\"", "Sub Work()", "    On Error GoTo ErrorHandler",
                     "Retry:", "    If x Then", "    Else:", "        x = 1", "    End If", "    Exit Sub",
                     "ErrorHandler:", "    Resume Retry", "End Sub"}));
}

} // namespace
