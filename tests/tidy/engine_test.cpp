/*
 * Checks the indentation engine on plain lists of lines in memory, with no module or IDE behind
 * them, so an expected indent is written as tabs. The fixture loads the process-wide opener and
 * closer lists after its base has reset the globals. A table case is tidied in place on a copy,
 * compared, and usually tidied again to show that the result holds. The start level picks the
 * lists: 0 takes the declaration pair, another level the routine pair. A small second fixture
 * loads nothing itself and checks how the lists are filled.
 */
#include <gtest/gtest.h>

#include "settings/globals.h"
#include "test_support.h"
#include "tidy/engine.h"

namespace {

using Common32::List;

// `out` may have fewer lines than `in`, since runs of blank lines shrink. In routine cases the
// last element is treated as the line that closes the routine, whatever it says, so a case needs
// one after the lines it is about.
struct TidyCase {
    const char* name;
    List in;
    List out;
    bool stable = true; // tidying the result again changes nothing
};

// Works with the keyword tables of the add-in rather than lists made up here, so a keyword dropped
// from a table fails these cases too.
class TidyUpCodeTest : public qztest::AddInTest {
protected:
    // Runs after the base constructor, whose reset of the globals would otherwise undo the load.
    TidyUpCodeTest() { Tidy::ReadInTidy(g_keywordTables); }

    // Comments indented with the code, Case lines level with their Select.
    static constexpr AddIn::FormatStyle kStyle{false, 1};

    // Tidies `in`, compares with `out`, and tidies the result once more.
    static void Expect(const TidyCase& c, int32_t startLevel, const AddIn::FormatStyle& style = kStyle) {
        // TidyUpCode rewrites the list it is given, so the case's input is copied and stays whole.
        List lines = c.in;
        Tidy::TidyUpCode(lines, Openers(startLevel), Closers(startLevel), startLevel, style);
        EXPECT_EQ(lines, c.out) << c.name;
        // This run reads the tabs the first one wrote. If they were taken for text, "\tx = 1"
        // would come back as "\t\tx = 1".
        if (c.stable) {
            Tidy::TidyUpCode(lines, Openers(startLevel), Closers(startLevel), startLevel, style);
            EXPECT_EQ(lines, c.out) << c.name << " (second run)";
        }
    }
    // Level 1 stands for the body of a routine: a plain statement gets one tab, the body of a
    // block inside it two.
    static void ExpectRoutine(const std::vector<TidyCase>& cases, const AddIn::FormatStyle& style = kStyle) {
        for (const auto& c : cases)
            Expect(c, 1, style);
    }
    // Has to pair with Closers for the same level: a keyword that opens by one list and has no
    // closer in the other would shift the lines after it.
    static const List& Openers(int32_t startLevel) { return startLevel == 0 ? g_sDeclOpeners : g_sOpeners; }
    static const List& Closers(int32_t startLevel) { return startLevel == 0 ? g_sDeclClosers : g_sClosers; }
};

// ---- blocks and statements --------------------------------------------------

TEST_F(TidyUpCodeTest, BlocksRaiseTheLevelOfTheirBody) {
    // A closer at the start of a line acts before that line is indented, an opener after it. From
    // level 1, `If a Then` puts its body at 2, `Else` drops to 1 and raises to 2 again, and `End
    // If` lands at 1. A closer behind a colon acts late: `x = 1: End If` keeps two tabs and the
    // next line gets one. Text after Then makes a single-line If, even when ` _` carries it to the
    // next line. Continuation lines get one extra tab in all, not one more per line. Surplus
    // closers leave the lines in column 1 and raise no error.
    ExpectRoutine({
        {"block If",
         {"If a Then", "x = 1", "Else", "x = 2", "End If", "End Sub"},
         {"\tIf a Then", "\t\tx = 1", "\tElse", "\t\tx = 2", "\tEnd If", "End Sub"}},
        {"ElseIf",
         {"If a Then", "x = 1", "ElseIf b Then", "x = 2", "End If", "End Sub"},
         {"\tIf a Then", "\t\tx = 1", "\tElseIf b Then", "\t\tx = 2", "\tEnd If", "End Sub"}},
        {"single-line If",
         {"If a Then x = 1", "If a Then: x = 1", "If a Then x = 1 Else x = 2", "y = 1", "End Sub"},
         {"\tIf a Then x = 1", "\tIf a Then: x = 1", "\tIf a Then x = 1 Else x = 2", "\ty = 1", "End Sub"}},
        {"block If with a comment after Then",
         {"If a Then ' why", "x = 1", "End If", "End Sub"},
         {"\tIf a Then ' why", "\t\tx = 1", "\tEnd If", "End Sub"}},
        {"condition continued onto a line ending in Then",
         {"If a And _", "b Then", "x = 1", "End If", "End Sub"},
         {"\tIf a And _", "\t\tb Then", "\t\tx = 1", "\tEnd If", "End Sub"}},
        {"single-line If continued after Then",
         {"If a Then _", "x = 1", "y = 1", "End Sub"},
         {"\tIf a Then _", "\t\tx = 1", "\ty = 1", "End Sub"}},
        {"loops and With, closers with more words or a colon",
         {"Do While a", "For Each v In c", "For i = 1 To 2", "While b", "With o", ".x = 1", "End With",
          "Wend", "Next: x = 1", "Next v", "Loop Until a", "End Sub"},
         {"\tDo While a", "\t\tFor Each v In c", "\t\t\tFor i = 1 To 2", "\t\t\t\tWhile b",
          "\t\t\t\t\tWith o", "\t\t\t\t\t\t.x = 1", "\t\t\t\t\tEnd With", "\t\t\t\tWend", "\t\t\tNext: x = 1",
          "\t\tNext v", "\tLoop Until a", "End Sub"}},
        {"keywords inside strings and after an apostrophe",
         {"x = \"If a Then\"", "y = \"it's\": If b Then", "z = 1 ' For each", "End If", "s = \"\"\"If \"\"\"",
          "End Sub"},
         {"\tx = \"If a Then\"", "\ty = \"it's\": If b Then", "\t\tz = 1 ' For each", "\tEnd If",
          "\ts = \"\"\"If \"\"\"", "End Sub"}},
        {"conditional compilation",
         {"#If Win32 Then", "x = 1", "#ElseIf Win16 Then", "x = 2", "#Else", "x = 3", "#End If", "End Sub"},
         {"\t#If Win32 Then", "\t\tx = 1", "\t#ElseIf Win16 Then", "\t\tx = 2", "\t#Else", "\t\tx = 3",
          "\t#End If", "End Sub"}},
        {"continued statement",
         {"x = a + _", "b + _", "c", "y = 1", "End Sub"},
         {"\tx = a + _", "\t\tb + _", "\t\tc", "\ty = 1", "End Sub"}},
        {"a line of the underscore alone continues too",
         {"x = 1 + _", "_", "2", "If a Then", "y = 3", "End If", "End Sub"},
         {"\tx = 1 + _", "\t\t_", "\t\t2", "\tIf a Then", "\t\ty = 3", "\tEnd If", "End Sub"}},
        {"a blank line ends a continued statement",
         {"x = 1 + _", "", "If a Then", "y = 3", "End If", "End Sub"},
         {"\tx = 1 + _", "", "\tIf a Then", "\t\ty = 3", "\tEnd If", "End Sub"}},
        {"labels stay at the current level",
         {"x = 1", "Exit_Routine:", "Exit Sub", "End Sub"},
         {"\tx = 1", "\tExit_Routine:", "\tExit Sub", "End Sub"}},
        {"more closers than openers",
         {"End If", "Loop", "Next", "x = 1", "End Sub"},
         {"End If", "Loop", "Next", "x = 1", "End Sub"}},
        {"a closer behind a colon lowers the level after the line",
         {"Do", "x = 1", ": Loop", "If a Then", "x = 1: End If", "y = 1", "End Sub"},
         {"\tDo", "\t\tx = 1", "\t\t: Loop", "\tIf a Then", "\t\tx = 1: End If", "\ty = 1", "End Sub"}},
        {"blocks on one line",
         {"For i = 1 To 3: s = s + i: Next", "Do: x = x + 1: Loop Until x > 9", "With o: .a = 1: End With",
          "Select Case a: Case 1: x = 1: End Select", "y = 1", "End Sub"},
         {"\tFor i = 1 To 3: s = s + i: Next", "\tDo: x = x + 1: Loop Until x > 9",
          "\tWith o: .a = 1: End With", "\tSelect Case a: Case 1: x = 1: End Select", "\ty = 1", "End Sub"}},
        {"letter case of keywords",
         {"do", "x = 1", "LOOP", "End Sub"},
         {"\tdo", "\t\tx = 1", "\tLOOP", "End Sub"}},
    });
}

// A keyword followed directly by a colon opens as it closes: "Else:" and
// "Do: x = x + 1" must not leave the rest of the routine one level left.
TEST_F(TidyUpCodeTest, OpenerFollowedByAColonOpens) {
    // `Do: x = x + 1` stands at one tab, `y = 1` below it gets two, and `Loop While x < 9` returns
    // to one. `If a Then:` differs, because text behind Then makes it a single-line If. `Case 1: x
    // = 1` closes the level before it and opens its own, so `End Select` still finds one level to
    // close.
    ExpectRoutine({
        {"Else: statement",
         {"If a Then", "x = 1", "Else: x = 2", "y = 3", "End If", "z = 4", "End Sub"},
         {"\tIf a Then", "\t\tx = 1", "\tElse: x = 2", "\t\ty = 3", "\tEnd If", "\tz = 4", "End Sub"}},
        {"Else: alone",
         {"If a Then", "x = 1", "Else:", "y = 3", "End If", "z = 4", "End Sub"},
         {"\tIf a Then", "\t\tx = 1", "\tElse:", "\t\ty = 3", "\tEnd If", "\tz = 4", "End Sub"}},
        {"Do: statement",
         {"Do: x = x + 1", "y = 1", "Loop While x < 9", "z = 4", "End Sub"},
         {"\tDo: x = x + 1", "\t\ty = 1", "\tLoop While x < 9", "\tz = 4", "End Sub"}},
        {"a label alone changes nothing",
         {"Exit_Routine:", "x = 1", "End Sub"},
         {"\tExit_Routine:", "\tx = 1", "End Sub"}},
        {"If ... Then: stays a single-line If",
         {"If a Then: x = 1", "y = 1", "End Sub"},
         {"\tIf a Then: x = 1", "\ty = 1", "End Sub"}},
        {"Case with a statement after its colon",
         {"Select Case a", "Case 1: x = 1", "Case Else: x = 2", "End Select", "y = 1", "End Sub"},
         {"\tSelect Case a", "\tCase 1: x = 1", "\tCase Else: x = 2", "\tEnd Select", "\ty = 1", "End Sub"}},
    });
}

// The editor lists a leading label in column 1 and moves the indent behind
// it: the blanks between a label and its statement are indentation, and the
// statement is what opens and closes.
TEST_F(TidyUpCodeTest, StatementBehindALabelIsIndented) {
    // What stands before the colon decides. `Done:         z = 1` at level 2 becomes two tabs, the
    // label, one blank and the statement. `Beep:   y = 1` keeps its three blanks because Beep is a
    // reserved word, while DoEvents counts as a label. In the last case `Retry:   b)` continues
    // the Call, so it keeps its blanks and the extra tab. It has no underscore and thus ends the
    // statement, so `10   c` starts a new one at level 1 and its blanks shrink to one.
    ExpectRoutine({
        {"the blanks behind a label are the indent",
         {"Again:     x = x + 1", "If x Then", "Done:         z = 1", "End If", "DoEvents:\t DoEvents",
          "Oops: ' why", "End Sub"},
         {"\tAgain: x = x + 1", "\tIf x Then", "\t\tDone: z = 1", "\tEnd If", "\tDoEvents: DoEvents",
          "\tOops: ' why", "End Sub"}},
        {"the statement behind a label or a line number opens and closes",
         {"Again: If x Then", "y = 1", "Done:   End If", "10      Do", "x = 1", "20 Loop", "30", "End Sub"},
         {"\tAgain: If x Then", "\t\ty = 1", "\tDone: End If", "\t10 Do", "\t\tx = 1", "\t20 Loop", "\t30",
          "End Sub"}},
        {"reserved words with a colon are statements",
         {"If x Then", "Beep:   y = 1", "Else:   y = 2", "End If", "End Sub"},
         {"\tIf x Then", "\t\tBeep:   y = 1", "\tElse:   y = 2", "\tEnd If", "End Sub"}},
        {"a continuation line holds no label",
         {"Call f(a, _", "Retry:   b)", "10   c", "End Sub"},
         {"\tCall f(a, _", "\t\tRetry:   b)", "\t10 c", "End Sub"}},
    });
}

// With the rule on, Select Case is worth two levels: from level 1, Case lands at 2, its statements
// at 3, and End Select drops both to land at 1. With it off, Case closes the level that Select
// opened and so stands level with it.
TEST_F(TidyUpCodeTest, SelectRuleIndentsCaseLinesUnderSelect) {
    const List in = {"Select Case a", "Case 1",     "x = 1", "Case Else",
                     "x = 2",         "End Select", "y = 1", "End Sub"};
    constexpr AddIn::FormatStyle select{true, 1};
    ExpectRoutine({{"select on",
                    in,
                    {"\tSelect Case a", "\t\tCase 1", "\t\t\tx = 1", "\t\tCase Else", "\t\t\tx = 2",
                     "\tEnd Select", "\ty = 1", "End Sub"}}},
                  select);
    ExpectRoutine({{"select off",
                    in,
                    {"\tSelect Case a", "\tCase 1", "\t\tx = 1", "\tCase Else", "\t\tx = 2", "\tEnd Select",
                     "\ty = 1", "End Sub"}}});
    // The rule belongs to routine bodies: another start level never doubles.
    List lines = {"Select Case a", "Case 1", "x = 1", "End Select", "y"};
    // From level 2 the Case line stays at two tabs although `select` asks for the rule. The last
    // line, `y`, is indented as a statement here, where at level 1 it would be taken as the
    // closing line.
    Tidy::TidyUpCode(lines, g_sOpeners, g_sClosers, 2, select);
    EXPECT_EQ(lines, (List{"\t\tSelect Case a", "\t\tCase 1", "\t\t\tx = 1", "\t\tEnd Select", "\t\ty"}));
}

// ---- comments -----------------------------------------------------------------

TEST_F(TidyUpCodeTest, CommentsArePlacedByTheCommentSetting) {
    // Holds a comment line in column 1, an indented one, a trailing comment and a Rem line,
    // because the settings tell these apart.
    const List in = {"If a Then",  "' top",  "   ' inner", "x = 1 ' trailing",
                     "Rem remark", "End If", "End Sub"};
    // Setting 0 leaves comment lines as they are, 1 indents them with the code, 2 does so just for
    // those that are not in column 1, and 3 moves them to column 1. `x = 1 ' trailing` is indented
    // as a statement under all four, and Rem follows the same rules as the apostrophe.
    const struct {
        int16_t setting;
        List out;
    } cases[] = {
        {0,
         {"\tIf a Then", "' top", "   ' inner", "\t\tx = 1 ' trailing", "Rem remark", "\tEnd If", "End Sub"}},
        {1,
         {"\tIf a Then", "\t\t' top", "\t\t' inner", "\t\tx = 1 ' trailing", "\t\tRem remark", "\tEnd If",
          "End Sub"}},
        {2,
         {"\tIf a Then", "' top", "\t\t' inner", "\t\tx = 1 ' trailing", "Rem remark", "\tEnd If",
          "End Sub"}},
        {3, {"\tIf a Then", "' top", "' inner", "\t\tx = 1 ' trailing", "Rem remark", "\tEnd If", "End Sub"}},
    };
    // The second run inside Expect matters most for setting 2: the tabs put before `' inner` keep
    // it out of column 1, so it is indented with the code again.
    for (const auto& c : cases)
        Expect({"comment setting", in, c.out}, 1, {false, c.setting});
}

// The blanks after the tabs are as wide as the comment mark with the blanks behind it: two for `'
// one`, four for `Rem one`, four for `''  three`. Text under a continued comment is not read for
// keywords, so the `If a Then` there opens nothing and `x = 1` stays at one tab. The last case
// writes no such blanks, since its empty line ends the comment, and can therefore be checked for a
// second run.
TEST_F(TidyUpCodeTest, ContinuedCommentsLineUpUnderTheirFirstWord) {
    // In memory the blanks after the tabs are read again as part of the text;
    // in a module the tabs become blanks and a second run changes nothing.
    ExpectRoutine({
        {"apostrophe",
         {"If a Then", "' one _", "two _", "three", "x = 1", "End If", "End Sub"},
         {"\tIf a Then", "\t\t' one _", "\t\t  two _", "\t\t  three", "\t\tx = 1", "\tEnd If", "End Sub"},
         false},
        {"Rem and doubled apostrophes",
         {"Rem one _", "two", "''  three _", "four", "End Sub"},
         {"\tRem one _", "\t    two", "\t''  three _", "\t    four", "End Sub"},
         false},
        {"the line after a continued comment belongs to it",
         {"' one _", "If a Then", "x = 1", "End Sub"},
         {"\t' one _", "\t  If a Then", "\tx = 1", "End Sub"},
         false},
        {"a blank line ends a continued comment",
         {"' one _", "", "#If DEBUG Then", "x = 1", "#End If", "y = 1", "End Sub"},
         {"\t' one _", "", "\t#If DEBUG Then", "\t\tx = 1", "\t#End If", "\ty = 1", "End Sub"}},
    });
}

// Tabs alone under a continued comment are no text of it: with comments in
// column 1 they became blanks, and the next run read those as a blank line
// and the statement after it as the comment's continuation.
TEST_F(TidyUpCodeTest, TabsAloneUnderAContinuedCommentStay) {
    // The tabs-only line also ends the comment that `' Keep _` continues: it comes out as two tabs
    // under both settings, and `y = 2` is indented as a statement with one.
    const List in = {"x = 1", "' Keep _", "\t\t", "y = 2", "End Sub"};
    Expect({"comments in column 1", in, {"\tx = 1", "' Keep _", "\t\t", "\ty = 2", "End Sub"}}, 1,
           {false, 3});
    Expect({"comments with the code", in, {"\tx = 1", "\t' Keep _", "\t\t", "\ty = 2", "End Sub"}}, 1,
           {false, 1});
}

// ---- blank lines and the closing line -----------------------------------------

TEST_F(TidyUpCodeTest, BlankRunsCollapseAndTheClosingLineIsTrimmed) {
    // The list can come back shorter: an empty line, three blanks and another empty line leave one
    // empty line. A line of tabs is not such a blank: at level 2 its three tabs become two, and it
    // is not emptied. The closing line loses the blanks at both ends but keeps a tab of its own.
    ExpectRoutine({
        {"runs of blanks",
         {"x = 1", "", "   ", "", "y = 1", "", "End Sub"},
         {"\tx = 1", "", "\ty = 1", "", "End Sub"}},
        {"tabs only",
         {"If a Then", "\t\t\t", "End If", "End Sub"},
         {"\tIf a Then", "\t\t", "\tEnd If", "End Sub"}},
        {"closing line", {"x = 1", "   End Sub   "}, {"\tx = 1", "End Sub"}},
        {"closing line with its own tab", {"\tEnd Sub "}, {"\tEnd Sub"}},
        {"closing line of anything", {"  If a Then  "}, {"If a Then"}},
        {"blank body", {"", "", "", "End Sub"}, {"", "End Sub"}},
        {"leading blanks", {"", "", "x", "End Sub"}, {"", "\tx", "End Sub"}},
    });
}

// ---- declarations -------------------------------------------------------------

TEST_F(TidyUpCodeTest, DeclarationsIndentTypeEnumAndConditionalBlocks) {
    // At level 0 statements outside a block stay in column 1 and block bodies get one tab.
    // `Private Declare Sub` must not open a level, or the `#Else` after it would land one tab in.
    Expect(
        {"declarations",
         {"Option Explicit", "", "  Private Type tPoint", "x As Long", "    y As Long", "End Type",
          "Public Enum eMode", "mOne", "End Enum", "#If Win32 Then", "Private Declare Sub A Lib \"k\" ()",
          "#Else", "Private Declare Sub B Lib \"k\" ()", "#End If", "Dim m_x As Long", ""},
         {"Option Explicit", "", "Private Type tPoint", "\tx As Long", "\ty As Long", "End Type",
          "Public Enum eMode", "\tmOne", "End Enum", "#If Win32 Then", "\tPrivate Declare Sub A Lib \"k\" ()",
          "#Else", "\tPrivate Declare Sub B Lib \"k\" ()", "#End If", "Dim m_x As Long", ""}},
        0);
}

// ---- limits ---------------------------------------------------------------------

TEST_F(TidyUpCodeTest, LevelIsASixteenBitValue) {
    List lines = {"Do", "Do", "x = 1"};
    const auto error =
        qztest::ErrorOf([&] { Tidy::TidyUpCode(lines, g_sOpeners, g_sClosers, 32766, kStyle); });
    // Error 6 is VB's Overflow. The first Do takes the level from 32766 to 32767, the highest
    // signed 16-bit value, and the second would need 32768.
    EXPECT_EQ(error.number, 6);
    // rfind with position 0 matches at the start or not at all, so this asks for a prefix and
    // leaves the rest of the chain open.
    EXPECT_EQ(error.source.rfind("Tidy.TidyUpCode(2):", 0), 0u) << error.source;

    // 40000 fits the int32_t parameter but not the level, so the call fails even for a line that
    // opens nothing.
    EXPECT_EQ(qztest::ErrorOf([] {
                  List one = {"x"};
                  Tidy::TidyUpCode(one, g_sOpeners, g_sClosers, 40000, kStyle);
              }).number,
              6);
}

// The lists are indexed once per run: lists that change in between, even in
// place, are read as they are now.
TEST_F(TidyUpCodeTest, ListsChangedBetweenRunsAreReadAnew) {
    const List in = {"With x", "y = 1", "End With", "End Sub"};
    const List indented = {"\tWith x", "\t\ty = 1", "\tEnd With", "End Sub"};
    // Copies, so the process-wide lists stay whole and can be used to restore these two further
    // down.
    List openers = g_sOpeners;
    List closers = g_sClosers;
    // Captures the lists by reference, so the edits below reach the next run through the same two
    // objects. An index remembered by a list's address would give the old result.
    const auto tidied = [&] {
        List lines = in;
        Tidy::TidyUpCode(lines, openers, closers, 1, kStyle);
        return lines;
    };
    EXPECT_EQ(tidied(), indented);
    // Both words have to go. With `End With` still a closer, its line would lower the level from 1
    // to 0 and lose its tab.
    std::erase(openers, "With");
    std::erase(closers, "End With");
    EXPECT_EQ(tidied(), (List{"\tWith x", "\ty = 1", "\tEnd With", "End Sub"}));
    // Assigning refills the same two objects, so a result remembered from the shortened lists
    // would show up here.
    openers = g_sOpeners;
    closers = g_sClosers;
    EXPECT_EQ(tidied(), indented);
}

// Loads nothing in its constructor, so the counts checked below come from the test's own calls.
class ReadInTidyTest : public qztest::AddInTest {};

TEST_F(ReadInTidyTest, ReplacesTheListsOnEveryCall) {
    Tidy::ReadInTidy(g_keywordTables);
    Tidy::ReadInTidy(g_keywordTables);
    // Two calls must leave the counts of one. If the second call appended, this list would hold 24
    // entries and the next one 26.
    EXPECT_EQ(g_sOpeners.size(), 12u);
    EXPECT_EQ(g_sClosers.size(), 13u);
    EXPECT_EQ(g_sDeclOpeners.size(), 9u);
    EXPECT_EQ(g_sDeclClosers.size(), 5u);
    // The first entries are checked as well, because a list filled with the wrong words could
    // still have the right count.
    EXPECT_EQ(g_sOpeners.front(), "Select Case");
    EXPECT_EQ(g_sClosers.front(), "End Select");
}

} // namespace
