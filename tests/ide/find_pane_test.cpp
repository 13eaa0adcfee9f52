// CodeModule.Find and the code pane.
#include "ide_fixture.h"

namespace {

using idetest::IdeTest;
using qztest::ErrorOf;
using namespace vbide;

struct FindCase {
    const char* target;
    // Start line, start column, end line and end column as passed to Find.
    int32_t sl, sc, el, ec;
    bool whole, matchCase, pattern;
    bool found;
    int32_t rl, rsc, rel, rec; // the range after the call
};

TEST_F(IdeTest, FindSearchesTheRangeAndMovesItToTheMatch) {
    CodeModule& m = Module({
        "Private Sub Foo_Click()",  // 1
        "    foo = Foo2 + 1 ' FOO", // 2
        "    s = \"Foo\"",          // 3
        "End Sub",                  // 4
    });
    const std::vector<FindCase> cases = {
        {"Foo", 1, 1, -1, -1, false, false, false, true, 1, 13, 1, 16},
        {"Foo", 1, 14, -1, -1, false, false, false, true, 2, 5, 2, 8},
        {"Foo", 1, 14, -1, -1, false, true, false, true, 2, 11, 2, 14},
        {"Foo", 1, 14, -1, -1, true, true, false, true, 3, 10, 3, 13},
        {"Foo", 1, 1, 0, 0, true, false, false, true, 1, 13, 1, 16}, // "_" ends a word
        {"foo", 2, 1, 2, 7, false, false, false, true, 2, 5, 2, 8},
        {"foo", 2, 6, 2, 13, false, false, false, true, 2, 11, 2,
         14}, // the end column is the last one searched
        {"foo", 2, 6, 2, 12, false, false, false, false, 2, 6, 2, 12},
        {"Sub", 2, 0, 9, 0, false, false, false, true, 4, 5, 4, 8}, // columns below 1 and lines past the end
        {"F?o#", 1, 1, -1, -1, false, false, true, true, 2, 11, 2, 15},
        {"s = \"*\"", 1, 1, -1, -1, false, false, true, true, 3, 5, 3, 14},
        {"[!a-z ]Foo", 1, 1, -1, -1, true, false, true, true, 3, 9, 3, 13},
        {"nothing", 1, 1, -1, -1, false, false, false, false, 1, 1, -1, -1},
    };
    for (const auto& c : cases) {
        // Find takes the range by reference and overwrites it on a hit, so each row works on
        // copies. After a miss the four values must come back as they went in.
        int32_t sl = c.sl, sc = c.sc, el = c.el, ec = c.ec;
        EXPECT_EQ(m.Find(c.target, sl, sc, el, ec, c.whole, c.matchCase, c.pattern), c.found) << c.target;
        EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{c.rl, c.rsc, c.rel, c.rec}))
            << c.target << " from " << c.sl << "," << c.sc;
    }
    int32_t sl = 1, sc = 1, el = -1, ec = -1;
    // Match case combined with pattern matching is refused with error 5; the pattern rows in the
    // table all leave match case off.
    EXPECT_EQ(ErrorOf([&] { m.Find("x", sl, sc, el, ec, false, true, true); }).number, 5);
}

TEST_F(IdeTest, CodePaneKeepsSelectionAndTopLineInsideTheModule) {
    CodeModule& m = Module({"Sub A()", "    x = 1", "End Sub"});
    CodePane& pane = m.CodePane();
    int32_t sl, sc, el, ec;
    pane.GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{1, 1, 1, 1}));
    pane.SetSelection(2, 5, 2, 10);
    pane.GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{2, 5, 2, 10}));
    // Both lines clamp to the last one, 3, and column 99 clamps to 8, one past the seven
    // characters of End Sub.
    pane.SetSelection(40, 3, 90, 99);
    pane.GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{3, 3, 3, 8}));
    pane.SetSelection(0, 0, -5, 0);
    pane.GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{1, 1, 1, 1}));
    pane.SetTopLine(2);
    EXPECT_EQ(pane.TopLine(), 2);
    pane.SetTopLine(77);
    EXPECT_EQ(pane.TopLine(), 3);
    EXPECT_EQ(&pane.CodeModule(), &m);
    EXPECT_EQ(pane.Window().Type(), wt::CodeWindow);

    CodePane& empty = Module({}).CodePane();
    empty.SetSelection(5, 5, 5, 5);
    empty.GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST_F(IdeTest, ActivePaneAndSelectionBelongToTheIde) {
    CodeModule& m = Module({"Sub A()", "End Sub"});
    // Creating the module leaves no pane active; that takes the explicit call below.
    EXPECT_EQ(ide.ActiveCodePane(), nullptr);
    ide.SetActiveCodePane(&m);
    ASSERT_NE(ide.ActiveCodePane(), nullptr);
    EXPECT_EQ(&ide.ActiveCodePane()->CodeModule(), &m);
    EXPECT_EQ(ide.ActiveVBProject(), &m.Parent().Collection());
    ide.SetSelectedComponent(&m.Parent());
    EXPECT_EQ(ide.SelectedVBComponent(), &m.Parent());
    // Closing the active pane's window must also clear the active pane.
    ide.ActiveCodePane()->Window().Close();
    EXPECT_EQ(ide.ActiveCodePane(), nullptr);
}

} // namespace
