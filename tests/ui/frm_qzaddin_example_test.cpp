// The Example ErrorLog page and the contact labels.
#include <gtest/gtest.h>

#include "ui/example_page.h"
#include "ui/frm_qzaddin_fixture.h"
#include "util/common32.h"

namespace {

using ExampleTest = qztest::MainWindowTest;

// The text box, the clipboard and ExampleModuleText() must hold one and the same string, after
// which that string is checked for line ends, for the order of its parts and for its line numbers.
// ASSERT guards the two clicks, since without them the later comparisons would say nothing.
TEST_F(ExampleTest, CopyPutsExactlyTheExampleModuleOnTheClipboard) {
    // Text planted beforehand makes a click that copies nothing fail the comparison below.
    platform.clipboard.text = "something else";
    Open(0);
    ASSERT_TRUE(Get<ui::TabStrip>("TabStrip1").ClickTab(4));
    ASSERT_TRUE(Get<ui::CommandButton>("cmdCopy").Click());
    const std::string& copied = platform.clipboard.text;
    EXPECT_EQ(copied, Get<ui::TextBox>("txtErrText").Text());
    EXPECT_EQ(copied, frmQZAddIn::ExampleModuleText());

    // CR LF between lines and nowhere a lone line feed.
    const Common32::List lines = Common32::GetList(copied, "\r\n", true);
    // The split at CR LF leaves a lone CR or LF inside its piece, so "a\nb" stays one piece and is
    // caught here.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_EQ(lines.front(), "Option Explicit");

    // The module's parts in their order, with the lines it must carry.
    size_t at = 0;
    // The Class_Terminate remark stands twice in this list and must therefore occur twice in the
    // module, once after each routine head.
    for (const char* piece :
         {"Private m_sDesc As String",
          "Private m_lNumb As Long",
          "Private m_sSrc As String",
          "Public Sub ErrorSave()",
          "' this is used when adding error hanlding to Class_Terminate",
          "Public Sub ErrorRestore()",
          "' this is used when adding error hanlding to Class_Terminate",
          "' an example of an error logging routine",
          "Public Sub ErrorLog(sFunctionName As String)",
          "' don't put error stuff earlier - it will reset the error!",
          "On Error Resume Next",
          "\"An error has occurred.  \" & \"Contact Varnel with the following information:\"",
          "ReplaceChars(sSrc, \":\", vbCrLf & vbTab & vbTab)",
          "\"THIS INFORMATION HAS BEEN COPIED TO THE CLIPBOARD.\"",
          "\"Last known line number: \"",
          "Clipboard.SetText sText",
          "Debug.Print String$(40, \"-\")",
          "MsgBox sText, vbCritical",
          "Private Function InDebug() As Boolean",
          "Debug.Print 1 / 0",
          "Private Function ReplaceChars(ByVal sLine As String, ByVal Find As String, ByVal Replace As "
          "String, "
          "Optional compare As VbCompareMethod = vbTextCompare) As String",
          "On Error GoTo Error_Routine",
          "Exit_Routine:",
          "Exit Function",
          "Error_Routine:",
          "Debug.Print \"Error.ReplaceChars\", Err.Number, Err.Source, Err.Description",
          "Debug.Assert False",
          "Err.Raise Err.Number, \"Error.ReplaceChars(\" & Erl & \"):\" & Err.Source, Err.Description"}) {
        // Each search starts one character past the start of the last hit, so a piece that exists
        // only earlier in the text counts as missing.
        const size_t found = copied.find(piece, at);
        // A miss must end the test: npos + 1 wraps to 0, and the next search would start again
        // from the top.
        ASSERT_NE(found, std::string::npos) << piece;
        at = found + 1;
    }
    // ReplaceChars numbers its body 1 to 13 in a column of its own.
    const size_t body = copied.find("On Error GoTo Error_Routine");
    // The line break before the number and the tab after it keep 1 from matching in 11 or 13. Each
    // number is looked for from the same start, so their order is not checked.
    for (int32_t n = 1; n <= 13; ++n)
        EXPECT_NE(copied.find("\r\n" + std::to_string(n) + "\t", body), std::string::npos) << n;
}

// The click must act on the caption the label has at that moment, so the test sets captions of its
// own and does not depend on the addresses of the build.
TEST_F(ExampleTest, ContactLabelsOpenTheirAddressAndCloseTheWindow) {
    Open(0);
    // Only the addresses this build carries are shown.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Get<ui::Label>("lblEmail(" + std::to_string(i) + ")").Visible(),
                  !ui::ContactAddress(i).empty())
            << i;

    struct Case {
        int32_t index;
        const char* caption;
        const char* opened;
    };
    // Labels 0 and 1 hold mail addresses and get "mailto:" put in front; label 2 holds a web
    // address and is opened unchanged.
    const Case cases[] = {{0, "first@example.org", "mailto:first@example.org"},
                          {1, "second@example.org", "mailto:second@example.org"},
                          {2, "https://example.org/addin", "https://example.org/addin"}};
    for (const Case& c : cases) {
        // Every click closes the window, so each case has to show it again.
        Open(0);
        auto& label = Get<ui::Label>("lblEmail(" + std::to_string(c.index) + ")");
        label.SetCaption(c.caption);
        // A label without an address was left hidden by the window, as checked above, so it is
        // made visible before the click.
        label.SetVisible(true);
        // Emptied for each case, so that the comparison with a one-element list proves this click
        // opened exactly one address.
        platform.system.opened.clear();
        ASSERT_TRUE(label.Click());
        EXPECT_EQ(platform.system.opened, std::vector<std::string>{c.opened});
        EXPECT_FALSE(Window().Visible()) << c.index;
        EXPECT_TRUE(Get<ui::PictureBox>("Picture1").Visible());
    }
    // Checked once at the end, this covers all three clicks: none of them may report an error.
    EXPECT_TRUE(platform.box.shown.empty());
}

} // namespace
