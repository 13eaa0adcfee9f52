/*
 * Checks AddIn::AddComment, which fills in the template held in g_sInsert and inserts the result
 * as a new line above the cursor's line. Each test sets the template, builds a module, places the
 * cursor with Cursor and runs the command through g_connection. It then reads back the text, the
 * pane's selection and the message boxes recorded by the scripted platform. The template is a
 * global, so a test has to set it before the call.
 */
#include <gtest/gtest.h>

#include "commands/code_window.h"
#include "commands/code_window_fixture.h"

namespace {

using qztest::ErrorOf;
using qztest::Text;

const std::vector<std::string> kModule = {
    "Option Explicit",       // 1
    "",                      // 2
    "Public Sub Foo()",      // 3
    "    If True Then",      // 4
    "        Debug.Print 1", // 5
    "    End If",            // 6
    "End Sub",               // 7
};

class CommentStampTest : public qztest::CodeWindowTest {
protected:
    // The caret: start and end of the pane's selection.
    std::vector<int32_t> Selection(vbide::CodeModule& module) {
        int32_t sl = 0, sc = 0, el = 0, ec = 0;
        module.CodePane().GetSelection(sl, sc, el, ec);
        return {sl, sc, el, ec};
    }
};

TEST_F(CommentStampTest, TheStampGoesAboveTheCursorLineWithTheCaretBehindIt) {
    // The scripted clock stands at 12/22/2026 2:05:09 PM; the user is "tester".
    const struct {
        // In a template %d gives the date, %t the date with the time, and %u the user name; other
        // characters are copied as they stand.
        const char* setting;
        const char* stamp;
    } cases[] = {
        {"' %d %u:", "' 12/22/2026 tester:"}, // the default
        {"'%T", "'12/22/2026 2:05:09 PM"},    // letters regardless of case
        {"' %t / %d", "' 12/22/2026 2:05:09 PM / 12/22/2026"},
        {"' %U%U", "' testertester"},
        {"", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        g_sInsert = c.setting;
        // A fresh module per case keeps the line numbers below valid, as the previous module
        // already holds a stamp.
        auto& module = Module("modStamp" + std::to_string(++n), kModule);
        Cursor(module, 5, 9); // inside an indented block
        AddIn::AddComment(g_connection);
        EXPECT_EQ(Line(module, 5), c.stamp); // column 1, no indentation added
        EXPECT_EQ(Line(module, 6), "        Debug.Print 1");
        EXPECT_EQ(module.CountOfLines(), 8);
        // Columns count from 1, so the caret behind a stamp of 20 characters stands at 21, and
        // behind the empty stamp at 1 of a blank line.
        const int32_t caret = static_cast<int32_t>(std::string_view(c.stamp).size()) + 1;
        EXPECT_EQ(Selection(module), (std::vector<int32_t>{5, caret, 5, caret}));
    }
    EXPECT_TRUE(platform.box.shown.empty());
}

TEST_F(CommentStampTest, ASelectionIsReplacedByTheCaretAfterTheStampAboveIt) {
    g_sInsert = "' %d %u:";
    platform.system.userName.reset(); // an unreadable name is left out
    auto& module = Module("modStamp", kModule);
    Cursor(module, 4, 3, 6, 2);
    AddIn::AddComment(g_connection);
    EXPECT_EQ(Line(module, 4), "' 12/22/2026 :");
    EXPECT_EQ(Line(module, 5), "    If True Then");
    EXPECT_EQ(Selection(module), (std::vector<int32_t>{4, 15, 4, 15}));
}

TEST_F(CommentStampTest, RefusesReadOnlyModulesAndNeedsAnActivePane) {
    g_sInsert = "' %d %u:";
    auto& locked = FileModule("modLocked", kModule, platform::AttrReadOnly);
    const std::string before = Text(locked);
    Cursor(locked, 5);
    AddIn::AddComment(g_connection);
    EXPECT_EQ(Text(locked), before);
    ASSERT_EQ(platform.box.shown.size(), 1u);
    EXPECT_EQ(platform.box.shown[0].text, "A read-only module cannot be updated.");

    ide.SetActiveCodePane(nullptr);
    const auto error = ErrorOf([] { AddIn::AddComment(g_connection); });
    EXPECT_EQ(error.number, vb::errnum::ObjectNotSet);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(error.source.rfind("AddIn.AddComment(3):", 0), 0u) << error.source;
}

} // namespace
