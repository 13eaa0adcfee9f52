/*
 * Runs AddLineNumbers and RemoveLineNumbers over short routine bodies and compares the lists they
 * leave behind. Both change the list they are given, so a copy is passed wherever the input is
 * still needed. Number cases go out and back: numbering and then stripping must return the input.
 * Strip cases go one way, since their input may hold text that numbering would not write.
 * Generated bodies test the width of the number field and its upper end.
 */
#include <gtest/gtest.h>

#include <string>

#include "linenumbers/engine.h"
#include "test_support.h"

namespace {

using Common32::List;

// `in` must be a list that stripping leaves as it is, because ExpectNumbers compares the stripped
// result with it twice.
struct NumberCase {
    const char* name;
    List in;
    List numbered;
};

// Numbers `in`, compares with `numbered`, strips the numbers again (which
// gives `in` back) and checks that a second strip changes nothing.
void ExpectNumbers(const NumberCase& c) {
    List lines = c.in;
    modLine::AddLineNumbers(lines);
    EXPECT_EQ(lines, c.numbered) << c.name;
    modLine::RemoveLineNumbers(lines);
    EXPECT_EQ(lines, c.in) << c.name << " (stripped)";
    modLine::RemoveLineNumbers(lines);
    EXPECT_EQ(lines, c.in) << c.name << " (stripped twice)";
}

struct StripCase {
    const char* name;
    List in;
    List out;
};

void ExpectStripped(const StripCase& c) {
    List lines = c.in;
    modLine::RemoveLineNumbers(lines);
    EXPECT_EQ(lines, c.out) << c.name;
}

// A body of `count` numbered statements, one blank line in the middle.
List Statements(int count) {
    List lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("\tx = " + std::to_string(i));
    // With a count of 1000 the blank goes to index 500: statements 1 to 500 stand at indexes 0 to
    // 499, and after the blank a statement's index equals its number.
    lines.insert(lines.begin() + count / 2, "");
    return lines;
}

// Numbers count up from 1, and lines such as comments get four blanks instead, so that the code
// keeps its columns. Empty lines stay empty, and a body with nothing to number stays untouched.
TEST(AddLineNumbers, NumbersCodeAndFillsTheRest) {
    // In the Select Case body, `Select Case a` takes 1, the comment and `Case 1` get blanks, `x =
    // 1` takes 2 and `Case 2` takes 3: VB allows no line number between Select Case and its first
    // Case.
    const NumberCase cases[] = {
        {"only the handler tail",
         {"", "Exit_Routine:", "\tExit Sub", "Error_Routine:", "\tErr.Raise 5"},
         {"", "Exit_Routine:", "\tExit Sub", "Error_Routine:", "\tErr.Raise 5"}},
        {"comments and blank lines only", {"\t' one", "", "Rem two", "  "}, {"\t' one", "", "Rem two", "  "}},
        {"Select Case and its first Case",
         {"\tSelect Case a", "\t' why", "\tCase 1", "", "\t\tx = 1", "\tCase 2"},
         {"1   \tSelect Case a", "    \t' why", "    \tCase 1", "", "2   \t\tx = 1", "3   \tCase 2"}},
        {"a statement continued over three lines",
         {"\tx = a + _", "\t\tb + _", "\t\tc", "\ty = 1"},
         {"1   \tx = a + _", "    \t\tb + _", "    \t\tc", "2   \ty = 1"}},
        {"a line of the underscore alone continues too",
         {"\tx = 1 + _", "\t\t_", "\t\t2", "\ty = 1"},
         {"1   \tx = 1 + _", "    \t\t_", "    \t\t2", "2   \ty = 1"}},
        {"never numbered",
         {"\tOn Error GoTo Error_Routine", "", "\t#If Win32 Then", "\t' c", "\t\tx = 1", "\t#End If", "  \t"},
         {"    \tOn Error GoTo Error_Routine", "", "    \t#If Win32 Then", "    \t' c", "1   \t\tx = 1",
          "    \t#End If", "      \t"}},
        {"standard block",
         {"\tOn Error GoTo Error_Routine", "", "\tx = 1", "Exit_Routine:", "\tExit Sub",
          "Error_Routine:", "\tErr.Raise 5"},
         {"    \tOn Error GoTo Error_Routine", "", "1   \tx = 1", "Exit_Routine:", "\tExit Sub",
          "Error_Routine:", "\tErr.Raise 5"}},
        {"comment before the first code line",
         {"' about it", "", "\tx = 1", "\tRem", "Label:"},
         {"    ' about it", "", "1   \tx = 1", "2   \tRem", "Label:"}},
    };
    for (const auto& c : cases)
        ExpectNumbers(c);
}

// A line may carry one label only: a line that begins with one, a name or a
// number, keeps it and gets neither a number nor filler.
TEST(AddLineNumbers, LeavesLinesThatBeginWithALabelAlone) {
    // Labelled lines use up no number: `If x Then` gets 2 although two of them stand between it
    // and number 1. A word with a colon is not enough for a label, as `Else:` and `Beep:` show,
    // and on a continued line `Oops: 1)` is only the rest of the call.
    const NumberCase cases[] = {
        {"a label alone and with a statement",
         {"\tOn Error GoTo Oops", "\tx = 1", "Oops:", "Again: x = x + 1", "\tIf x Then", "\t\tDone: z = 1",
          "\tEnd If", "DoEvents: DoEvents", "Retry: ' once more"},
         {"    \tOn Error GoTo Oops", "1   \tx = 1", "Oops:", "Again: x = x + 1", "2   \tIf x Then",
          "\t\tDone: z = 1", "3   \tEnd If", "DoEvents: DoEvents", "Retry: ' once more"}},
        {"reserved words with a colon are statements",
         {"\tIf a Then", "\tElse: b = 1", "\tEnd If", "\tBeep: Beep"},
         {"1   \tIf a Then", "2   \tElse: b = 1", "3   \tEnd If", "4   \tBeep: Beep"}},
        {"no label: no colon, a colon that is no label's, a continued line",
         {"\tx = a:b", "\tDebug.Print: y", "\tCall F(a, _", "\tOops: 1)"},
         {"1   \tx = a:b", "2   \tDebug.Print: y", "3   \tCall F(a, _", "    \tOops: 1)"}},
        {"a body of labels alone is left as it is", {"Oops:", "\tAgain:"}, {"Oops:", "\tAgain:"}},
        // The tail's label stops numbering wherever it stands, as it stops stripping.
        {"the tail label as the first line after Select Case",
         {"\tSelect Case a", "\tExit_Routine:", "\tCase 1"},
         {"1   \tSelect Case a", "\tExit_Routine:", "\tCase 1"}},
    };
    for (const auto& c : cases)
        ExpectNumbers(c);
    // A line that begins with a number already is no line to number again.
    List kept = {"10  \tx = 1", "\ty = 2", "20", "30: z"};
    modLine::AddLineNumbers(kept);
    // Existing numbers do not move the count, so `y = 2` gets 1 below a line numbered 10. This
    // list cannot go through ExpectNumbers, because stripping would take the 10 off as well.
    EXPECT_EQ(kept, (List{"10  \tx = 1", "1   \ty = 2", "20", "30: z"}));
}

TEST(AddLineNumbers, NumberFieldIsFourCharactersWide) {
    List lines = Statements(1000);
    modLine::AddLineNumbers(lines);
    EXPECT_EQ(lines[0], "1   \tx = 1");
    EXPECT_EQ(lines[9], "10  \tx = 10");
    EXPECT_EQ(lines[99], "100 \tx = 100");
    EXPECT_EQ(lines[500], "");
    // Four digits fill the field, so the tab follows them with no blank between.
    EXPECT_EQ(lines[1000], "1000\tx = 1000");
}

// Three-digit numbers lose their one blank of filler too, so stripping
// undoes numbering for every routine the numbers still fit in a field for.
TEST(RemoveLineNumbers, UndoesNumberingUpToThreeDigits) {
    const List in = Statements(999);
    List numbered = in;
    modLine::AddLineNumbers(numbered);
    // The expected list comes from the engine itself, so what this really tests is the way back.
    // One statement more would break it: `1000\tx` reads as one word to the stripper and keeps its
    // number.
    ExpectNumbers({"999 statements", in, numbered});
}

TEST(AddLineNumbers, TenThousandthNumberFailsWithAnInvalidArgument) {
    // The 10000th statement would need a fifth digit, and numbering raises error 5 rather than
    // widen the field.
    List lines = Statements(10000);
    const auto error = qztest::ErrorOf([&] { modLine::AddLineNumbers(lines); });
    EXPECT_EQ(error.number, 5);
    EXPECT_EQ(error.source, "modLine.AddLineNumbers(1):");
    List fits = Statements(9999);
    modLine::AddLineNumbers(fits);
    EXPECT_EQ(fits.back(), "9999\tx = 9999");
}

TEST(RemoveLineNumbers, StripsOnlyWhatLooksLikeANumber) {
    // Filler goes only when the list holds a number, since leading blanks in unnumbered code are
    // its own indentation. A colon goes with its number: `12: x = 1` keeps one blank, while `1:  x
    // = 1` loses all four characters of the field.
    const StripCase cases[] = {
        {"no numbers: filler-like blanks stay", {"    x = 1", "    y = 2"}, {"    x = 1", "    y = 2"}},
        {"label with a colon keeps the blank after it", {"12: x = 1", "    y = 2"}, {" x = 1", "y = 2"}},
        {"short label with a colon", {"1:  x = 1"}, {"x = 1"}},
        {"digits that are no number", {"1a x = 1", "2   y = 2"}, {"1a x = 1", "y = 2"}},
        {"four digits before a tab are one word", {"1000\tx = 1", "1001 y = 2"}, {"1000\tx = 1", " y = 2"}},
        {"less text than the field", {"1 x", "2"}, {" x", ""}},
        {"continuation lines lose their filler only",
         {"1   x = a + _", "    1 + _", "      2", "2   y"},
         {"x = a + _", "1 + _", "  2", "y"}},
        {"a number on a continuation line stays", {"1   x = _", "2   y"}, {"x = _", "2   y"}},
        {"digits behind a line of the underscore alone continue a statement",
         {"x = 1 + _", "_", "2", "y"},
         {"x = 1 + _", "_", "2", "y"}},
        {"blank lines", {"1   x", "", "   ", "2   y"}, {"x", "", "   ", "y"}},
        {"lines that begin with a label stay",
         {"1   x", "    Oops:", "    \tAgain: x = x + 1", "    Else: y", "2       Done: z = 1"},
         {"x", "    Oops:", "    \tAgain: x = x + 1", "Else: y", "    Done: z = 1"}},
    };
    for (const auto& c : cases)
        ExpectStripped(c);
}

// The tail label stops both engines, wherever tidying has put it.
TEST(RemoveLineNumbers, StopsAtTheTailLabel) {
    // Below the tail label both blanks and digits stay, so `10  y` keeps its number. The label
    // must be alone on its line: with `x` behind it, stripping goes on.
    const StripCase cases[] = {
        {"in column 1",
         {"1   x = 1", "Exit_Routine:", "    Exit Sub", "10  y"},
         {"x = 1", "Exit_Routine:", "    Exit Sub", "10  y"}},
        {"indented",
         {"1   \tx = 1", "\tExit_Routine:", "    Exit Sub", "10  y"},
         {"\tx = 1", "\tExit_Routine:", "    Exit Sub", "10  y"}},
        {"before any number", {"Exit_Routine:", "1   x = 1"}, {"Exit_Routine:", "1   x = 1"}},
        {"a longer word is no tail label",
         {"1   x", "Exit_Routine: x", "    y"},
         {"x", "Exit_Routine: x", "y"}},
    };
    for (const auto& c : cases)
        ExpectStripped(c);
    // Numbering must put no filler into the tail, since stripping stops at the label and could not
    // take it out again.
    ExpectNumbers({"tidied handler tail",
                   {"\tx = 1", "\tExit_Routine:", "\tExit Sub", "\tError_Routine:", "\tErr.Raise 5"},
                   {"1   \tx = 1", "\tExit_Routine:", "\tExit Sub", "\tError_Routine:", "\tErr.Raise 5"}});
}

} // namespace
