/*
 * Pins the exact text that numbering and stripping give on small handwritten modules, along with
 * the errors they raise. A test loads code into an in-memory IDE, runs Number or Strip on one
 * routine by name, and compares the whole module, so that changes outside the routine show as
 * well. Most tests repeat a command or follow numbering with stripping, because numbering has to
 * be repeatable and stripping has to take the numbers out again. The expected texts use plain line
 * feeds and pass through Crlf before they are compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/routine_numbers.h"
#include "ide/ide.h"
#include "settings/globals.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "tidy/routine_tidy.h"
#include "vbide/vbide.h"

namespace {

using qztest::Crlf;
using qztest::Text;

class RoutineNumbersTest : public qztest::AddInTest {
protected:
    // The keyword tables must be read before any command runs, as numbering and tidying take them
    // as an argument. The comment setting is fixed because the expected texts depend on the
    // resulting layout.
    RoutineNumbersTest() {
        Tidy::ReadInTidy(g_keywordTables);
        g_iComment = 1;
    }
    // The module belongs to m_ide, so the reference is good for the length of the test.
    vbide::CodeModule& Module(std::string_view code) {
        auto& project = m_ide.AddProject("Project1");
        return *m_ide.AddComponent(project, "modTest", vbide::ct::StdModule, code).CodeModule();
    }
    // The member is looked up by name on each call, so a test can repeat the command without
    // holding on to a member across edits.
    static void Number(vbide::CodeModule& module, std::string_view name, int32_t kind = vbide::pk::Proc) {
        AddIn::AddLineNumbers_Mem(module.Members().Item(name), kind, g_keywordTables,
                                  AddIn::CurrentFormatStyle());
    }
    static void Strip(vbide::CodeModule& module, std::string_view name, int32_t kind = vbide::pk::Proc) {
        AddIn::RemoveLineNumbers_Member(module.Members().Item(name), kind);
    }

    // Google Test builds a new fixture for each test, so no modules carry over from one test to
    // the next.
    ide::Ide m_ide;
};

// Our editor turns the add-in's tabs into blanks at a tab width of 4.
constexpr std::string_view kHandled = "Option Explicit\n"
                                      "\n"
                                      "Private Sub Work(ByVal a As Long, _\n"
                                      "                 ByVal b As Long)\n"
                                      "' Works.\n"
                                      "    On Error GoTo Error_Routine\n"
                                      "\n"
                                      "    Select Case a\n"
                                      "    Case 1\n"
                                      "        b = 2\n"
                                      "    End Select\n"
                                      "Exit_Routine:\n"
                                      "    Exit Sub\n"
                                      "Error_Routine:\n"
                                      "    Err.Raise Err.Number\n"
                                      "End Sub\n"
                                      "\n"
                                      "Private Sub Other()\n"
                                      "  x = 1\n"
                                      "End Sub\n";

// A number and its blanks fill 8 columns, and nested code goes 4 further: "2" is followed by 11
// blanks, which puts b = 2 behind column 12. The comment, On Error and Case lines get 8 blanks
// instead of a number, and the blank line stays empty. From Exit_Routine on nothing is numbered,
// and Other keeps its odd indent of 2 because it is not the routine asked for.
constexpr std::string_view kHandledNumbered = "Option Explicit\n"
                                              "\n"
                                              "Private Sub Work(ByVal a As Long, _\n"
                                              "                 ByVal b As Long)\n"
                                              "        ' Works.\n"
                                              "        On Error GoTo Error_Routine\n"
                                              "\n"
                                              "1       Select Case a\n"
                                              "        Case 1\n"
                                              "2           b = 2\n"
                                              "3       End Select\n"
                                              "Exit_Routine:\n"
                                              "    Exit Sub\n"
                                              "Error_Routine:\n"
                                              "    Err.Raise Err.Number\n"
                                              "End Sub\n"
                                              "\n"
                                              "Private Sub Other()\n"
                                              "  x = 1\n"
                                              "End Sub\n";

TEST_F(RoutineNumbersTest, NumbersTheBodyUpToTheHandlerTail) {
    auto& module = Module(kHandled);
    Number(module, "Work");
    EXPECT_EQ(Text(module), Crlf(kHandledNumbered));
    // Numbering again starts from clean code and gives the same text.
    Number(module, "Work");
    EXPECT_EQ(Text(module), Crlf(kHandledNumbered));
}

TEST_F(RoutineNumbersTest, StrippingGivesTheTidiedBodyBackButForTheCommentBlock) {
    auto& module = Module(kHandledNumbered);
    // The code lines go from 8 columns of filler back to an indent of 4, but the comment above the
    // first statement keeps its 8 blanks. The result therefore differs from kHandled in that one
    // line.
    Strip(module, "Work");
    EXPECT_EQ(Text(module), Crlf("Option Explicit\n"
                                 "\n"
                                 "Private Sub Work(ByVal a As Long, _\n"
                                 "                 ByVal b As Long)\n"
                                 "        ' Works.\n"
                                 "    On Error GoTo Error_Routine\n"
                                 "\n"
                                 "    Select Case a\n"
                                 "    Case 1\n"
                                 "        b = 2\n"
                                 "    End Select\n"
                                 "Exit_Routine:\n"
                                 "    Exit Sub\n"
                                 "Error_Routine:\n"
                                 "    Err.Raise Err.Number\n"
                                 "End Sub\n"
                                 "\n"
                                 "Private Sub Other()\n"
                                 "  x = 1\n"
                                 "End Sub\n"));
    const std::string stripped = Text(module);
    Strip(module, "Work");
    // A second run finds no numbers and must not take away any of the real indent.
    EXPECT_EQ(Text(module), stripped);
}

// Numbers that the code jumps to are labels it needs: numbering renumbers the
// jumps with their lines, tidying keeps the numbers, stripping keeps those
// jumped to. A line that begins with a label takes no number.
TEST_F(RoutineNumbersTest, JumpsToLineNumbersKeepTheirLines) {
    // The numbers are out of order on purpose, with 30 after 40, and 40 is the one number without
    // a jump to it. GoTo, GoSub, Resume and the list form On ... GoTo all appear, and GoSub 30
    // leads forward. Numbering maps 10 to 1, 20 to 2, 40 to 3 and 30 to 6, so "GoTo 20, 30" must
    // become "GoTo 2, 6". Tidying keeps 40, while stripping drops it.
    constexpr std::string_view kJumps = "Sub Work()\n"
                                        "    On Error GoTo Oops\n"
                                        "10  x = 1\n"
                                        "    ' why\n"
                                        "20  If x > 1 Then GoTo 10\n"
                                        "40  y = 2\n"
                                        "    GoSub 30\n"
                                        "    Exit Sub\n"
                                        "30  z = 3: Return\n"
                                        "Oops:\n"
                                        "    If Err.Number = 5 Then Resume 10\n"
                                        "    On Err.Number GoTo 20, 30\n"
                                        "End Sub\n";
    // The commands are lambdas without captures, so they convert to plain function pointers and
    // get their module as an argument.
    const struct {
        const char* name;
        void (*command)(vbide::CodeModule&);
        std::string_view out;
    } cases[] = {
        {"numbering", [](vbide::CodeModule& m) { Number(m, "Work"); },
         "Sub Work()\n"
         "        On Error GoTo Oops\n"
         "1       x = 1\n"
         "        ' why\n"
         "2       If x > 1 Then GoTo 1\n"
         "3       y = 2\n"
         "4       GoSub 6\n"
         "5       Exit Sub\n"
         "6       z = 3: Return\n"
         "Oops:\n"
         "7       If Err.Number = 5 Then Resume 1\n"
         "8       On Err.Number GoTo 2, 6\n"
         "End Sub\n"},
        {"tidying",
         [](vbide::CodeModule& m) {
             Tidy::Tidy_Routine(m.Members().Item("Work"), vbide::pk::Proc, g_keywordTables,
                                AddIn::CurrentFormatStyle());
         },
         "Sub Work()\n"
         "        On Error GoTo Oops\n"
         "10      x = 1\n"
         "        ' why\n"
         "20      If x > 1 Then GoTo 10\n"
         "40      y = 2\n"
         "        GoSub 30\n"
         "        Exit Sub\n"
         "30      z = 3: Return\n"
         "Oops:\n"
         "        If Err.Number = 5 Then Resume 10\n"
         "        On Err.Number GoTo 20, 30\n"
         "End Sub\n"},
        {"stripping", [](vbide::CodeModule& m) { Strip(m, "Work"); },
         "Sub Work()\n"
         "On Error GoTo Oops\n"
         "10  x = 1\n"
         "' why\n"
         "20  If x > 1 Then GoTo 10\n"
         "y = 2\n"
         "GoSub 30\n"
         "Exit Sub\n"
         "30  z = 3: Return\n"
         "Oops:\n"
         "If Err.Number = 5 Then Resume 10\n"
         "On Err.Number GoTo 20, 30\n"
         "End Sub\n"},
    };
    // Each command starts from the same kJumps text in an IDE of its own; otherwise tidying would
    // be given the renumbered code.
    for (const auto& c : cases) {
        ide::Ide ide;
        auto& module =
            *ide.AddComponent(ide.AddProject("P"), "modA", vbide::ct::StdModule, kJumps).CodeModule();
        c.command(module);
        EXPECT_EQ(Text(module), Crlf(c.out)) << c.name;
        c.command(module);
        EXPECT_EQ(Text(module), Crlf(c.out)) << c.name << " (again)";
    }
}

// With no statement to number, the command still tidies: three blank lines shrink to one, and
// comments and On Error move to an indent of 4. No room for numbers is added, so the indent is 4
// and not 8.
TEST_F(RoutineNumbersTest, BodiesWithoutCode) {
    const struct {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"empty body", "Sub A()\nEnd Sub\n", "Sub A()\nEnd Sub\n"},
        {"blank body", "Sub A()\n\n   \n\nEnd Sub\n", "Sub A()\n\nEnd Sub\n"},
        // The closing line is no line to number, so comments get no filler.
        {"comments only", "Sub A()\n' one\n  ' two\nEnd Sub\n", "Sub A()\n    ' one\n    ' two\nEnd Sub\n"},
        {"On Error only", "Sub A()\nOn Error Resume Next\nEnd Sub\n",
         "Sub A()\n    On Error Resume Next\nEnd Sub\n"},
    };
    for (const auto& c : cases) {
        ide::Ide ide;
        auto& module =
            *ide.AddComponent(ide.AddProject("P"), "modA", vbide::ct::StdModule, c.in).CodeModule();
        Number(module, "A");
        EXPECT_EQ(Text(module), Crlf(c.out)) << c.name;
        // There is nothing to strip, so the text must equal that after numbering, comment lines
        // included.
        Strip(module, "A");
        EXPECT_EQ(Text(module), Crlf(c.out)) << c.name << " (stripped)";
    }
}

// Where each branch of an #If declares the routine and starts its body, the
// whole block is the declaration: none of it is indented or numbered.
TEST_F(RoutineNumbersTest, DeclarationPerIfBranchIsNotNumbered) {
    // Both branches hold an On Error line so that the block ends inside the body and not at the
    // declaration. The same constant goes into the input and the expected texts, which is how the
    // test shows that its seven lines stay as they are.
    constexpr std::string_view kBlock = "#If FAST Then\n"
                                        "Public Function Calc(ByVal a As Long) As Long\n"
                                        "On Error Resume Next\n"
                                        "#Else\n"
                                        "Public Function Calc(ByVal a As Long, ByVal b As Long) As Long\n"
                                        "On Error Resume Next\n"
                                        "#End If\n";
    auto& module =
        Module("Option Explicit\n" + std::string(kBlock) + "Calc = a\nCalc = Calc + 1\nEnd Function\n");
    // The body counts from the first line after #End If, so Calc = a gets 1 although On Error
    // lines of the routine stand above it.
    Number(module, "Calc");
    const std::string numbered = Text(module);
    EXPECT_EQ(numbered, Crlf("Option Explicit\n" + std::string(kBlock) +
                             "1       Calc = a\n2       Calc = Calc + 1\nEnd Function\n"));
    Number(module, "Calc");
    EXPECT_EQ(Text(module), numbered);
    // The input had its body at column 1, but stripping leaves an indent of 4. It gives back the
    // tidied layout, not the text from before the numbering.
    Strip(module, "Calc");
    EXPECT_EQ(Text(module), Crlf("Option Explicit\n" + std::string(kBlock) +
                                 "    Calc = a\n    Calc = Calc + 1\nEnd Function\n"));
}

// The 10000 statements would need numbers up to 10000, which the numbering refuses with error 5.
TEST_F(RoutineNumbersTest, TooManyLinesFailAndLeaveTheModuleAsItWas) {
    std::string code = "Sub A()\n";
    for (int i = 0; i < 10000; ++i)
        code += "x = 1\n";
    code += "End Sub\n";
    auto& module = Module(code);
    const std::string before = Text(module);
    const auto error = qztest::ErrorOf([&] { Number(module, "A"); });
    EXPECT_EQ(error.number, 5);
    // The source lists the outer operation first and the one that raised the error last, each with
    // its own position in brackets.
    EXPECT_EQ(error.source, "AddIn.AddLineNumbers_Mem(6):modLine.AddLineNumbers(1):");
    // The input lines have no indent, so equal text also shows that no tidying was left behind by
    // the failed command.
    EXPECT_EQ(Text(module), before);
}

// A is a Sub, so asking for its Get procedure makes both operations fail. Only the start of the
// source is compared, which leaves the inner operations named after it open.
TEST_F(RoutineNumbersTest, FailuresCarryTheOperationsSource) {
    auto& module = Module("Sub A()\nEnd Sub\n");
    auto& member = module.Members().Item("A");
    EXPECT_EQ(qztest::ErrorOf([&] {
                  AddIn::AddLineNumbers_Mem(member, vbide::pk::Get, g_keywordTables,
                                            AddIn::CurrentFormatStyle());
              }).source.rfind("AddIn.AddLineNumbers_Mem(2):", 0),
              0u);
    // Stripping has to report under its own name, not under that of the numbering command.
    EXPECT_EQ(qztest::ErrorOf([&] {
                  AddIn::RemoveLineNumbers_Member(member, vbide::pk::Get);
              }).source.rfind("AddIn.RemoveLineNumbers_Member(2):", 0),
              0u);
}

} // namespace
