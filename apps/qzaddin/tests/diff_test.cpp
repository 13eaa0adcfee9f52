// The unified diff of --dry-run, applied back, gives the new text byte for
// byte; and the code-page conversions at the terminal's edge.
#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include <dtl/dtl.hpp>

#include "cli_harness.h"
#include "diff.h"
#include "shortest_edits.h"
#include "text_encoding.h"

namespace {

class DiffTest : public qzcli::CliTest {
protected:
    std::string Applied(const std::string& before, const std::string& after) {
        qzcli::WriteFile(dir / "m.bas", before);
        qzcli::ApplyUnifiedDiff(dir, cli::UnifiedDiff("m.bas", before, after));
        return qzcli::ReadFile(dir / "m.bas");
    }
};

TEST_F(DiffTest, AppliedDiffGivesTheNewBytes) {
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    std::string spread = many;
    spread.replace(spread.find("line 3\r\n"), 8, "line 3\r\nnew a\r\n");
    spread.replace(spread.find("line 30\r\n"), 9, "");
    struct Case {
        const char* what;
        std::string before, after;
    };
    const Case cases[] = {
        {"insert at the start", "a\r\nb\r\n", "x\r\na\r\nb\r\n"},
        {"append at the end", "a\r\nb\r\n", "a\r\nb\r\nc\r\n"},
        {"two hunks far apart", many, spread},
        {"last line without a line end", "a\r\nb", "a\r\nc"},
        {"line end added to the last line", "a\r\nb", "a\r\nb\r\n"},
        {"everything removed", "a\r\nb\r\n", ""},
        {"from nothing", "", "a\r\n"},
        {"LF line ends and Windows-1252 bytes", "caf\xe9\n\x80\n", "caf\xe9\n\x80 x\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Applied(c.before, c.after), c.after) << c.what;
}

// A module of many routines re-indented throughout, with lines that repeat
// (End Sub, blank lines) and a run of changes too long to diff exactly: the
// diff is cut at the lines found once on each side, and still applies.
TEST_F(DiffTest, LargeFileChangedThroughoutStillApplies) {
    std::string before, after;
    for (int r = 0; r < 3000; ++r) {
        const std::string name = "Routine" + std::to_string(r);
        before += "Public Sub " + name + "()\r\n";
        after += "Public Sub " + name + "()\r\n";
        for (int l = 0; l < 4; ++l) {
            const std::string statement = "x = " + std::to_string(l) + "\r\n";
            before += (r % 3 ? "    " : "  ") + statement;
            after += (r % 5 ? "    " : "\t") + statement;
            if (r % 7 == 0) after += "\r\n";
        }
        before += "End Sub\r\n\r\n";
        after += "End Sub\r\n\r\n";
    }
    // Long stretches with no line that stands once: replaced whole, still right.
    for (int i = 0; i < 3000; ++i)
        before += "    Debug.Print\r\n", after += "\tDebug.Print\r\n";
    EXPECT_EQ(Applied(before, after), after);
}

TEST_F(DiffTest, HunkHeadersCountEachSide) {
    EXPECT_EQ(cli::UnifiedDiff("m.bas", "a\nb\nc\n", "a\nB\nc\n"),
              "--- m.bas\n+++ m.bas\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n");
    EXPECT_EQ(cli::UnifiedDiff("m.bas", "", "a\n"), "--- m.bas\n+++ m.bas\n@@ -0,0 +1 @@\n+a\n");
    EXPECT_EQ(cli::UnifiedDiff("m.bas", "same\n", "same\n"), "");
}

// Where several shortest scripts exist the diff shows one in particular: the
// one the general-purpose diff library picks, as earlier diffs did. Lines
// drawn from a few values, so that ties abound; both sides as long too.
TEST(ShortestEdits, PicksTheScriptTheLibraryPicks) {
    const std::string_view values[] = {"a\n", "b\n", "c\n", "End Sub\n", "\n"};
    std::mt19937 random(29);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string_view> a(random() % 24), b(round % 3 == 0 ? a.size() : random() % 24);
        const size_t kinds = 2 + random() % 4;
        for (auto& line : a)
            line = values[random() % kinds];
        for (auto& line : b)
            line = values[random() % kinds];

        dtl::Diff<std::string_view, std::vector<std::string_view>> library(a, b);
        library.compose();
        std::vector<cli::EditOp> expected;
        for (const auto& [line, info] : library.getSes().getSequence())
            expected.push_back(info.type == dtl::SES_ADD      ? cli::EditOp::Add
                               : info.type == dtl::SES_DELETE ? cli::EditOp::Delete
                                                              : cli::EditOp::Common);
        std::vector<cli::EditOp> ops;
        cli::AppendShortestEdits(a, b, ops);
        ASSERT_EQ(ops, expected) << "round " << round << ": " << a.size() << " lines against " << b.size();
    }
}

TEST(TextEncoding, Windows1252MeetsUtf8) {
    EXPECT_EQ(cli::Cp1252ToUtf8("\x80 caf\xe9 \x96"), "\xe2\x82\xac caf\xc3\xa9 \xe2\x80\x93");
    EXPECT_EQ(cli::Utf8ToCp1252("\xe2\x82\xac caf\xc3\xa9 \xe2\x80\x93"), "\x80 caf\xe9 \x96");
    EXPECT_EQ(cli::Utf8ToCp1252("\xe6\x97\xa5"), std::nullopt) << "no Windows-1252 form";
    // Text already in UTF-8 (a path) stays; module text is read as Windows-1252.
    EXPECT_EQ(cli::DisplayText("Zo\xc3\xab"), "Zo\xc3\xab");
    EXPECT_EQ(cli::DisplayText("Zo\xeb"), "Zo\xc3\xab");
    EXPECT_EQ(cli::ArgumentText("Zo\xc3\xab"), "Zo\xeb");
}

} // namespace
