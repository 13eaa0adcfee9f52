/*
 * Feeds short bodies to FindJumps and compares the line numbers it reports as jump targets with
 * the expected ones. Found reduces each jump to its element and target, and on the way checks that
 * offset and length mark exactly the number's digits.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "linenumbers/jumps.h"

namespace {

using Common32::List;

// (element, target) of each jump, and the number's text at its offset.
std::vector<std::pair<size_t, int32_t>> Found(const List& lines) {
    std::vector<std::pair<size_t, int32_t>> out;
    for (const auto& jump : modLine::FindJumps(lines)) {
        // EXPECT rather than ASSERT, as Google Test's fatal checks can be used in void functions
        // only.
        EXPECT_EQ(lines[jump.line].substr(jump.offset, jump.length), std::to_string(jump.target));
        out.emplace_back(jump.line, jump.target);
    }
    return out;
}

// A jump belongs to the element its number stands in, not to the one its statement begins in: in
// the continued `On k GoTo 10, 20, _`, the 30 on the next line is reported for element 1. A
// comment that ends in ` _` runs on too, so the `GoTo 40` below it is no jump.
TEST(FindJumps, EveryStatementThatJumpsToALineNumber) {
    const struct {
        const char* name;
        List lines;
        std::vector<std::pair<size_t, int32_t>> jumps;
    } cases[] = {
        {"GoTo, GoSub, Resume, On Error GoTo",
         {"\tGoTo 10", "\tGoSub 20", "Resume 30", "\tOn Error GoTo 40", "\tOn Local Error GoTo 50"},
         {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 50}}},
        {"On x GoTo a list, continued",
         {"\tOn k GoTo 10, 20, _", "\t\t30", "\tOn k GoSub 40,50"},
         {{0, 10}, {0, 20}, {1, 30}, {2, 40}, {2, 50}}},
        {"a bare number after Then and Else",
         {"\tIf a Then 10 Else 20", "\tIf a Then GoTo 30 Else Resume 40"},
         {{0, 10}, {0, 20}, {1, 30}, {1, 40}}},
        {"behind a line number, a label and a colon",
         {"10  \tx = 1: GoTo 10", "Again: Resume 20", "30 GoTo 40"},
         {{0, 10}, {1, 20}, {2, 40}}},
        {"letter case as typed", {"\tgoto 10", "\tRESUME 20"}, {{0, 10}, {1, 20}}},
        {"zero is no line", {"\tOn Error GoTo 0", "\tResume 0", "\tGoTo 0"}, {}},
        {"no jumps: names, Next, numbers elsewhere",
         {"\tGoTo Oops", "\tResume Next", "\tOn Error Resume Next", "\tx = 10", "\tIf Erl = 10 Then x = 1",
          "\tSelect Case x", "\tCase Else", "\tCall Me.GoTo(10)", "\tx = y.Resume 10", "\tGoTo 10#"},
         {}},
        {"strings and comments",
         {"\tMsgBox \"GoTo 10\"", "\tx = 1 ' GoTo 20", "\t' Resume 30 _", "\tGoTo 40", "\tRem GoTo 50"},
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.lines), c.jumps) << c.name;
}

} // namespace
