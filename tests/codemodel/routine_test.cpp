// Routine structure: type word, first code line, closing line, code text.
#include <gtest/gtest.h>

#include "codemodel/ide_fixture.h"
#include "codemodel/routine.h"
#include "codemodel/routine_layout.h"
#include "util/common32.h"

namespace {

using qztest::Code;

class RoutineTest : public qztest::IdeTest {};

struct TypeCase {
    const char* label;
    std::string code;
    const char* name;
    int32_t kind;
    const char* expected;
};

// The word comes from the declaration, also when that is broken over several lines. Words in
// front, such as Private or Static, are passed over, and the accessor word is not part of the
// answer: `Friend Property Get A() As Long`, asked for as a Get, gives "Property".
TEST_F(RoutineTest, TypeWordComesFromTheDeclarationAlone) {
    const TypeCase cases[] = {
        {"private sub", Code({"Private Sub A()", "End Sub"}), "A", vbide::pk::Proc, "Sub"},
        {"no scope word", Code({"Sub A()", "End Sub"}), "A", vbide::pk::Proc, "Sub"},
        {"function with return type", Code({"Public Function A(ByVal x As Long) As String", "End Function"}),
         "A", vbide::pk::Proc, "Function"},
        {"friend property get", Code({"Friend Property Get A() As Long", "End Property"}), "A",
         vbide::pk::Get, "Property"},
        {"static function", Code({"Private Static Function A() As Long", "End Function"}), "A",
         vbide::pk::Proc, "Function"},
        {"broken after the keyword",
         Code({"Public Function _", "    A(ByVal x As Long) As Long", "End Function"}), "A", vbide::pk::Proc,
         "Function"},
        {"broken inside the parameters", Code({"Private Sub A( _", "    ByVal x As Long)", "End Sub"}), "A",
         vbide::pk::Proc, "Sub"},
        // Body text behind the "(" never decides, even when it is joined on.
        {"body mentions other keywords",
         Code({"Function A() As String", "    A = \" sub \" & _", "        \" property \"", "End Function"}),
         "A", vbide::pk::Proc, "Function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // `c` must be a reference into `cases`: its distance from the start of the array is the
        // case's index, so the third case goes into module m2.
        auto& module = Module(std::string("m") + std::to_string(&c - cases), vbide::ct::ClassModule, c.code);
        std::string type;
        EXPECT_NO_THROW(type = AddIn::GetRoutineType(module, c.name, c.kind));
        EXPECT_EQ(type, c.expected);
    }
}

// Line numbers count from 1 in the module, not in the routine. bodyStart is the line after the
// declaration, firstCode the first line from there on that is neither blank nor comment, and last
// the closing line. A body without statements makes firstCode the closing line itself, so the two
// are equal.
struct LayoutCase {
    const char* label;
    std::string code;
    int32_t firstCode, last, bodyStart;
};

TEST_F(RoutineTest, FirstCodeLineClosingLineAndBodyStart) {
    const LayoutCase cases[] = {
        {"blank lines before the statement", Code({"Sub A()", "", "", "x = 1", "End Sub"}), 4, 5, 2},
        {"comments, then a blank line", Code({"Sub A()", "' one", "' two", "", "x = 1", "End Sub"}), 4, 6, 2},
        {"continued comment", Code({"Sub A()", "' one _", "still the comment", "x = 1", "End Sub"}), 4, 5, 2},
        {"Rem comment", Code({"Sub A()", "Rem why", "x = 1", "End Sub"}), 3, 4, 2},
        {"a bare Rem is code", Code({"Sub A()", "Rem", "x = 1", "End Sub"}), 2, 4, 2},
        {"continued code under comments", Code({"Sub A()", "' one", "x = 1 + _", "    2", "End Sub"}), 3, 5,
         2},
        {"empty routine", Code({"Sub A()", "End Sub"}), 2, 2, 2},
        {"comments only", Code({"Sub A()", "' one", "End Sub"}), 3, 3, 2},
        {"continued declaration",
         Code({"Public Function A( _", "    ByVal x As Long, _", "    ByVal y As Long) As Long", "x = 1",
               "End Function"}),
         4, 5, 4},
        {"declaration broken after the keyword",
         Code({"Public Function _", "    A(ByVal x As Long) As Long", "x = 1", "End Function"}), 3, 4, 3},
        {"comment above the declaration", Code({"' about A", "Sub A()", "x = 1", "End Sub"}), 3, 4, 3},
        {"blocks, lower-case closing line with a comment",
         Code({"Sub A()", "If x Then", "With y", "End With", "End If", "end sub ' done"}), 2, 6, 2},
        {"continued comment swallows the closing line", Code({"Sub A()", "' one _", "End Sub"}), 4, 3, 2},
        {"one-line routine", Code({"Sub A(): End Sub"}), 2, 2, 2},
        {"last routine, comments after it",
         Code({"Sub Z()", "End Sub", "Sub A()", "x = 1", "End Sub", "' end"}), 4, 5, 4},
        // A declaration doubled under #If runs through the #End If closing its alternatives.
        {"declared per #If branch",
         Code({"#If VBA7 Then", "Sub A(ByVal h As LongPtr)", "#Else", "Sub A(ByVal h As Long)", "#End If",
               "x = h", "End Sub"}),
         6, 7, 6},
        {"declared per #ElseIf branch, continued, nested #If",
         Code({"#If Win64 Then", "Function A( _", "    ByVal h As LongLong) As LongLong", "#ElseIf VBA7 Then",
               "Function A(ByVal h As LongPtr) As LongPtr", "  #Else ' 32 bits", "#If X Then", "#End If",
               "Function A(ByVal h As Long) As Long", "#End If", "' note", "x = h", "End Function"}),
         12, 13, 11},
        {"declared per #If branch, each with statements",
         Code({"#If FAST Then", "Function A(ByVal a As Long) As Long", "On Error GoTo Fail", "#Else",
               "Function A(ByVal a As Long, _", "    ByVal b As Long) As Long", "' why", "On Error GoTo Fail",
               "#End If", "A = a", "Fail:", "End Function"}),
         10, 12, 10},
        {"declared per #If branch below another routine",
         Code({"Sub Z()", "End Sub", "", "#If FAST Then", "' fast", "Sub A(ByVal a As Long)",
               "On Error GoTo 0", "#Else", "Sub A(ByVal a As Long, ByVal b As Long)", "On Error GoTo 0",
               "#End If", "x = a", "End Sub"}),
         12, 13, 12},
        {"an #Else branch that does not declare the routine is its body",
         Code({"#If X Then", "Sub A()", "x = 1", "#Else", "x = 2", "#End If", "End Sub"}), 3, 7, 3},
        {"#If in the body is no alternative",
         Code({"Sub A()", "#If X Then", "x = 1", "#Else", "x = 2", "#End If", "End Sub"}), 2, 7, 2},
        {"#Else without its #End If in the routine",
         Code({"#If X Then", "Sub A()", "#Else", "x = 1", "End Sub"}), 3, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto& module = Module(std::string("m") + std::to_string(&c - cases), vbide::ct::StdModule, c.code);
        // No case expects a 0, so values left untouched by a throw cannot pass for a result.
        int32_t first = 0, last = 0, body = 0;
        EXPECT_NO_THROW(AddIn::FirstAndLast(module, "A", vbide::pk::Proc, first, last, body));
        EXPECT_EQ(first, c.firstCode);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(body, c.bodyStart);
        // FirstAndLast reads only the lines it looks at; the full read must find the same.
        const auto layout = AddIn::detail::LocateRoutine(module, "A", vbide::pk::Proc);
        EXPECT_EQ(layout.firstCodeLine, c.firstCode);
        EXPECT_EQ(layout.lastLine, c.last);
        EXPECT_EQ(layout.bodyStartLine, c.bodyStart);
    }
}

// The text is the body alone, without the declaration and the closing line. Kept lines keep their
// indentation and are joined by CR LF, with none at the end. A continued comment goes with its
// second line, while a continued statement stays whole.
TEST_F(RoutineTest, CodeTextDropsWholeLineCommentsAndBlanks) {
    auto& module = StdModule(Code({
        "Sub A()",
        "    ' leading comment",
        "    x = 1 ' trailing comment stays",
        "",
        "    ' whole line",
        "    Rem whole line _",
        "    continued Rem",
        "    y = 2 + _",
        "        3",
        "End Sub",
        "",
        "Sub Empty()",
        "End Sub",
    }));
    EXPECT_EQ(AddIn::RemoveComments(module, "A", vbide::pk::Proc),
              "    x = 1 ' trailing comment stays\r\n    y = 2 + _\r\n        3");
    EXPECT_EQ(AddIn::RemoveComments(module, "Empty", vbide::pk::Proc), "");

    // The statements in the branches of a doubled declaration are the routine's code.
    auto& doubled =
        Module("mDoubled", vbide::ct::StdModule,
               Code({"#If FAST Then", "Function A(ByVal a As Long) As Long", "  On Error GoTo Fail", "#Else",
                     "Function A(ByVal a As Long, _", "    ByVal b As Long) As Long", "' why _",
                     "  still why", "  On Error Resume Next", "#End If", "A = a", "End Function"}));
    // Of the twelve lines, 3, 9 and 11 are left, in module order. Both declarations, the # lines,
    // the continued comment and the closing line drop out.
    EXPECT_EQ(AddIn::RemoveComments(doubled, "A", vbide::pk::Proc),
              "  On Error GoTo Fail\r\n  On Error Resume Next\r\nA = a");
}

// Name and kind must both match. The module has an A, but as a Property Get, so asking for it as a
// Proc fails just as an unknown name does.
TEST_F(RoutineTest, ARoutineTheModuleLacksFailsWithTheChain) {
    auto& module = StdModule(Code({"Public Property Get A() As Long", "End Property"}));
    const auto missing = qztest::ErrorOf([&] { AddIn::RemoveComments(module, "A", vbide::pk::Proc); });
    EXPECT_EQ(missing.number, 35);
    // The outermost method comes first, so this shows the error rising from FirstAndLast through
    // RemoveComments. Only the start is compared, which leaves the rest of the chain open.
    EXPECT_TRUE(missing.source.starts_with("AddIn.RemoveComments(1):AddIn.FirstAndLast(1):"))
        << missing.source;
    // The other way round: the kind exists in the module, but not under this name.
    const auto type = qztest::ErrorOf([&] { AddIn::GetRoutineType(module, "B", vbide::pk::Get); });
    EXPECT_EQ(type.number, 35);
    EXPECT_TRUE(type.source.starts_with("AddIn.GetRoutineType(1):")) << type.source;
}

// The text sought differs from the middle line only in its capitals, so the two answers can differ
// only through the way letters are compared. No IDE is needed, hence the plain TEST.
TEST(StringInRoutine, TextVariantIgnoresCaseBinaryDoesNot) {
    const char* text = "x = 1\r\non error goto error_routine\r\ny = 2";
    EXPECT_TRUE(modSearchText::StringInRoutine(text, "On Error GoTo Error_Routine"));
    EXPECT_FALSE(modSearchBin::StringInRoutine(text, "On Error GoTo Error_Routine"));
}

} // namespace
