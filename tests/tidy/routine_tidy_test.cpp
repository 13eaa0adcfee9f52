/*
 * Tidies routines and declarations inside a module of our IDE, where the engine's tabs are listed
 * as blanks, four to a level. A test hands source text to Tidied, which builds a one-module
 * project, tidies the named part and returns the whole module text, so lines outside that part are
 * checked as well. Expected texts pass through Crlf to match the form in which a module lists its
 * lines. The short Tidied uses the process-wide tables and settings, the long one the values
 * passed to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "ide/ide.h"
#include "settings/globals.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "tidy/routine_tidy.h"
#include "vbide/vbide.h"

namespace {

using qztest::Crlf;
using qztest::Text;

class RoutineTidyTest : public qztest::AddInTest {
protected:
    // Set after the base class has reset the globals. The short Tidied reads them through
    // CurrentFormatStyle at each call, so the Select rule is on there.
    RoutineTidyTest() {
        Tidy::ReadInTidy(g_keywordTables);
        g_iComment = 1;
        g_iSelect = 1;
    }

    // Tidies routine `name` (or the declarations, for "") of a module made of `code`.
    std::string Tidied(std::string_view code, std::string_view name, int32_t kind = vbide::pk::Proc) {
        return Tidied(code, name, kind, g_keywordTables, AddIn::CurrentFormatStyle());
    }
    static std::string Tidied(std::string_view code, std::string_view name, int32_t kind,
                              const AddIn::KeywordTables& keywords, const AddIn::FormatStyle& style) {
        // The IDE lives for this call alone and `module` refers into it, so the text is handed
        // back by value.
        ide::Ide ide;
        auto& module =
            *ide.AddComponent(ide.AddProject("P"), "modA", vbide::ct::StdModule, code).CodeModule();
        if (name.empty())
            Tidy::Tidy_Declarations(module, keywords, style);
        else
            Tidy::Tidy_Routine(module.Members().Item(name), kind, keywords, style);
        return Text(module);
    }
};

TEST_F(RoutineTidyTest, RoutineBodyIsReindentedBetweenItsDeclarationAndClosingLine) {
    // In the label case the indent moves behind the label: `Done:` at level 2 is followed by one
    // blank plus eight, `Again:` at level 1 by one plus four. In the first case the two-line
    // declaration of F keeps its layout, the body starts below it, and G stays as written.
    const struct {
        const char* name;
        const char* routine;
        const char* in;
        const char* out;
    } cases[] = {
        {"numbers are stripped and not put back", "F",
         "Option Explicit\n"
         "Function F(ByVal a As Long, _\n"
         "    ByVal b As Long) As Long\n"
         "1   If a Then\n"
         "2       F = b\n"
         "    Else\n"
         "3   F = a\n"
         "4   End If\n"
         "  End Function\n"
         "Sub G()\n"
         "x = 1\n"
         "End Sub\n",
         "Option Explicit\n"
         "Function F(ByVal a As Long, _\n"
         "    ByVal b As Long) As Long\n"
         "    If a Then\n"
         "        F = b\n"
         "    Else\n"
         "        F = a\n"
         "    End If\n"
         "End Function\n"
         "Sub G()\n"
         "x = 1\n"
         "End Sub\n"},
        {"blank runs collapse", "A", "Sub A()\nx = 1\n\n\n\ny = 2\nEnd Sub\n",
         "Sub A()\n    x = 1\n\n    y = 2\nEnd Sub\n"},
        {"closing line alone is trimmed", "A", "Sub A()\n   End Sub\n", "Sub A()\nEnd Sub\n"},
        {"Select rule", "A", "Sub A()\nSelect Case a\nCase 1\nb = 2\nEnd Select\nEnd Sub\n",
         "Sub A()\n    Select Case a\n        Case 1\n            b = 2\n    End Select\nEnd Sub\n"},
        // The editor keeps a leading label in column 1 and the indent behind it.
        {"labels with statements", "A",
         "Sub A()\nAgain: x = x + 1\nIf x Then\nDone: z = 1\nEnd If\n  DoEvents:   DoEvents\nEnd Sub\n",
         "Sub A()\nAgain:     x = x + 1\n    If x Then\nDone:         z = 1\n    End If\n"
         "DoEvents:     DoEvents\nEnd Sub\n"},
    };
    for (const auto& c : cases) {
        const std::string once = Tidied(c.in, c.routine);
        EXPECT_EQ(once, Crlf(c.out)) << c.name;
        // Feeds the expected text back in, numbers gone and indents in place, to show that a
        // tidied routine stays as it is.
        EXPECT_EQ(Tidied(c.out, c.routine), once) << c.name << " (second run)";
    }
}

// Each branch of the #If declares the routine and holds its first
// statements: the whole block is the declaration, and stays as it is.
TEST_F(RoutineTidyTest, DeclarationPerIfBranchWithStatementsStaysAsItIs) {
    // One `On Error` line has no indent and the other has two blanks. Both must survive, which
    // shows that the body starts after `#End If`.
    const std::string head = "Option Explicit\n"
                             "#If FAST Then\n"
                             "Public Function Calc(ByVal a As Long) As Long\n"
                             "On Error GoTo Fail\n"
                             "#Else\n"
                             "Public Function Calc(ByVal a As Long, ByVal b As Long) As Long\n"
                             "  On Error GoTo Fail\n"
                             "#End If\n";
    // `Fail:` is listed in column 1 although it belongs to the body at level 1, because a module
    // keeps a label there.
    const std::string tidied = head + "    If a Then\n        Calc = 1\n    End If\nFail:\nEnd Function\n";
    EXPECT_EQ(Tidied(head + "If a Then\nCalc = 1\nEnd If\nFail:\nEnd Function\n", "Calc"), Crlf(tidied));
    EXPECT_EQ(Tidied(tidied, "Calc"), Crlf(tidied));
}

TEST_F(RoutineTidyTest, DeclarationsAreIndentedAndTheRoutinesLeftAlone) {
    const std::string once = Tidied("Option Explicit\n"
                                    "  Private Type tPoint\n"
                                    "x As Long\n"
                                    "        y As Long\n"
                                    "End Type\n"
                                    "#If Win32 Then\n"
                                    "Const A = 1\n"
                                    "#End If\n"
                                    "\n"
                                    "Sub A()\n"
                                    "x = 1\n"
                                    "End Sub\n",
                                    "");
    EXPECT_EQ(once, Crlf("Option Explicit\n"
                         "Private Type tPoint\n"
                         "    x As Long\n"
                         "    y As Long\n"
                         "End Type\n"
                         "#If Win32 Then\n"
                         "    Const A = 1\n"
                         "#End If\n"
                         "\n"
                         "Sub A()\n"
                         "x = 1\n"
                         "End Sub\n"));
}

TEST_F(RoutineTidyTest, ModuleWithoutDeclarationsIsLeftAlone) {
    // Nothing stands before Sub A, so the call has no lines to tidy and must return without
    // raising an error.
    EXPECT_EQ(Tidied("Sub A()\nx = 1\nEnd Sub\n", ""), Crlf("Sub A()\nx = 1\nEnd Sub\n"));
}

TEST_F(RoutineTidyTest, FailuresCarryTheOperationsSource) {
    ide::Ide ide;
    auto& module = *ide.AddComponent(ide.AddProject("P"), "modA", vbide::ct::StdModule, "Sub A()\nEnd Sub\n")
                        .CodeModule();
    const auto error = qztest::ErrorOf([&] {
        // A is a Sub, so the name is found, but there is no Property Let of that name. That gives
        // VB's error 35, Sub or Function not defined.
        Tidy::Tidy_Routine(module.Members().Item("A"), vbide::pk::Let, g_keywordTables,
                           AddIn::CurrentFormatStyle());
    });
    EXPECT_EQ(error.number, 35);
    EXPECT_EQ(error.source.rfind("Tidy.Tidy_Routine(2):", 0), 0u) << error.source;
}

TEST_F(RoutineTidyTest, EachStyleAndKeywordSetIndentsByItself) {
    // Settings side by side in one process, used in turn: each tidy follows
    // the style and the tables it is given, not the process-wide values (the
    // module lists each tab as four blanks).
    const std::string code = Crlf("Sub S()\n"
                                  "Select Case x\n"
                                  "Case 1\n"
                                  "y = 1\n"
                                  "End Select\n"
                                  "End Sub\n");
    const AddIn::KeywordTables standard = g_keywordTables;
    AddIn::KeywordTables none;
    // The globals now contradict the arguments used below: with the rule off and no openers, a
    // tidy that still read them could not give the first expected text.
    g_iSelect = 0;
    g_sOpeners.clear();
    // In the second round the standard tables come right after the empty ones, so anything kept
    // from the call before would show.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(
            Tidied(code, "S", vbide::pk::Proc, standard, {true, 1}),
            Crlf("Sub S()\n    Select Case x\n        Case 1\n            y = 1\n    End Select\nEnd Sub"));
        EXPECT_EQ(Tidied(code, "S", vbide::pk::Proc, standard, {false, 1}),
                  Crlf("Sub S()\n    Select Case x\n    Case 1\n        y = 1\n    End Select\nEnd Sub"));
        // With empty tables no keyword raises or lowers the level, so the body stays at four
        // blanks even with the Select rule on.
        EXPECT_EQ(Tidied(code, "S", vbide::pk::Proc, none, {true, 1}),
                  Crlf("Sub S()\n    Select Case x\n    Case 1\n    y = 1\n    End Select\nEnd Sub"));
    }
}

} // namespace
