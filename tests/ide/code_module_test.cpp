// Code modules: who owns which line, the line calls and their failures.
#include "ide_fixture.h"

namespace {

using idetest::IdeTest;
using qztest::ErrorOf;
using namespace vbide;

// The module of the separator-rule example: declarations, Inc, Get1.
const std::vector<std::string> Example = {
    "Option Explicit",                 // 1
    "Private m_n As Long",             // 2
    "' counter",                       // 3
    "",                                // 4
    "' Adds one",                      // 5
    "Public Sub Inc()",                // 6
    "    m_n = m_n + 1",               // 7
    "End Sub",                         // 8
    "' (end of Inc)",                  // 9
    "",                                // 10
    "Private Function Get1() As Long", // 11
    "End Function",                    // 12
    "",                                // 13
    "' trailing note",                 // 14
};

// Every answer of `m` matches a module built from its text.
void ExpectSameAsFreshRead(CodeModule& m, const std::string& label) {
    // The text goes into a module of a second IDE in a single insert, so the answers there come
    // from one reading of the whole text and owe nothing to the edits `m` went through. The ASSERT
    // macros return from this helper only; a caller that must stop as well wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ide::Ide other;
    vbide::VBProject& project = other.AddProject("Fresh");
    CodeModule& fresh = *other.AddComponent(project, "Fresh", vbide::ct::StdModule, "").CodeModule();
    // An empty module has to skip this step, because inserting an empty text still adds one blank
    // line and the two counts would then differ.
    if (m.CountOfLines()) fresh.InsertLines(1, m.Lines(1, m.CountOfLines()));
    ASSERT_EQ(fresh.CountOfLines(), m.CountOfLines());
    ASSERT_EQ(m.CountOfDeclarationLines(), fresh.CountOfDeclarationLines()) << label;
    ASSERT_EQ(m.Members().Count(), fresh.Members().Count()) << label;
    // Asking line by line finds procedures without knowing their names: the owner and kind
    // reported for a line become the key for the start, body and count queries below.
    for (int32_t line = 1; line <= m.CountOfLines(); ++line) {
        int32_t k1 = 0, k2 = 0;
        const std::string owner = m.ProcOfLine(line, k1);
        ASSERT_EQ(owner, fresh.ProcOfLine(line, k2)) << label << " line " << line;
        ASSERT_EQ(k1, k2);
        // Lines without an owner, such as those of the declarations, have no name to ask about; a
        // procedure query with an empty name would raise error 35.
        if (owner.empty()) continue;
        ASSERT_EQ(m.ProcStartLine(owner, k1), fresh.ProcStartLine(owner, k2)) << label;
        ASSERT_EQ(m.ProcBodyLine(owner, k1), fresh.ProcBodyLine(owner, k2)) << label;
        ASSERT_EQ(m.ProcCountLines(owner, k1), fresh.ProcCountLines(owner, k2)) << label;
    }
}

TEST_F(IdeTest, SeparatorRuleGivesEachLineItsOwner) {
    CodeModule& m = Module(Example);
    EXPECT_EQ(m.CountOfLines(), 14);
    EXPECT_EQ(m.CountOfDeclarationLines(), 3);
    EXPECT_EQ(m.ProcStartLine("Inc", pk::Proc), 4);
    EXPECT_EQ(m.ProcBodyLine("Inc", pk::Proc), 6);
    EXPECT_EQ(m.ProcCountLines("Inc", pk::Proc), 6);
    // The lower-case name shows that procedures are found without regard to case.
    EXPECT_EQ(m.ProcStartLine("get1", pk::Proc), 10);
    EXPECT_EQ(m.ProcBodyLine("Get1", pk::Proc), 11);
    EXPECT_EQ(m.ProcCountLines("Get1", pk::Proc), 5);
    // The pairs sit on the borders of each block and also outside the module: -1, 0 and 15 are no
    // lines of it, yet they answer an empty owner instead of raising an error.
    const std::vector<std::pair<int32_t, std::string>> owners = {
        {-1, ""},   {0, ""},    {1, ""},      {3, ""},      {4, "Inc"},
        {8, "Inc"}, {9, "Inc"}, {10, "Get1"}, {14, "Get1"}, {15, ""}};
    for (const auto& [line, owner] : owners) {
        // The kind starts at a value no answer uses, so the check for 0 proves that the call
        // writes it even when the line has no owner.
        int32_t kind = 99;
        EXPECT_EQ(m.ProcOfLine(line, kind), owner) << "line " << line;
        EXPECT_EQ(kind, 0) << "line " << line;
    }
}

// One module text with the split expected of it. `start` includes the blank and comment lines
// given to the procedure, `body` is its declaration line, and `count` runs from `start`, not from
// `body`.
struct SmallCase {
    std::vector<std::string> lines;
    int32_t declarations, start, body, count;
};

TEST_F(IdeTest, SmallModulesSplitAsTheRuleSays) {
    const std::vector<SmallCase> cases = {
        {{"Sub A()", "End Sub"}, 0, 1, 1, 2},
        {{"", "Sub A()", "End Sub"}, 0, 1, 2, 3},
        {{"' header", "Sub A()", "End Sub"}, 1, 2, 2, 2},
        {{"Dim x", "", "' about A", "Sub A()", "End Sub", "", ""}, 1, 2, 4, 5},
        {{"Sub A(): End Sub", "' note", "", "Sub B()", "End Sub"}, 0, 1, 1, 2},
        {{"Public Function Calc( _", "    ByVal a As Long) As Long", "End Function"}, 0, 1, 1, 3},
        {{"Option Explicit", "Private Sub _", "    Calc(KeyAscii As Integer)", "End Sub"}, 1, 2, 2, 3},
        {{"#If Win64 Then", "Declare PtrSafe Sub Z Lib \"k\" ()", "#End If", "Sub A()", "End Sub"},
         3,
         4,
         4,
         2},
    };
    for (const auto& c : cases) {
        CodeModule& m = Module(c.lines);
        // The table holds no procedure name, so it is derived from the text: the two cases with a
        // continued declaration declare Calc, the others are asked for A. The size check comes
        // first because it guards the access to the second line.
        const bool calc = c.lines[0].rfind("Public Function", 0) == 0 ||
                          (c.lines.size() > 1 && c.lines[1] == "Private Sub _");
        const std::string name = calc ? "Calc" : "A";
        EXPECT_EQ(m.CountOfDeclarationLines(), c.declarations) << c.lines[0];
        EXPECT_EQ(m.ProcStartLine(name, 0), c.start) << c.lines[0];
        EXPECT_EQ(m.ProcBodyLine(name, 0), c.body) << c.lines[0];
        EXPECT_EQ(m.ProcCountLines(name, 0), c.count) << c.lines[0];
    }
}

TEST_F(IdeTest, DirectivesBetweenProceduresStayWithTheScopeAbove) {
    CodeModule& m =
        Module({"Sub A()", "End Sub", "#End If", "' after", "", "#If X Then", "Sub B()", "End Sub"});
    EXPECT_EQ(m.ProcCountLines("A", 0), 4);
    EXPECT_EQ(m.ProcStartLine("B", 0), 5);
}

// A member of a Type or Enum block is a member, whatever it is named.
TEST_F(IdeTest, TypeAndEnumMembersNamedLikeKeywordsAreNoProcedures) {
    CodeModule& m = Module({"Option Explicit",      // 1
                            "Private Type QSStack", // 2
                            "    sLB As Long",      // 3
                            "    sUB As Long",      // 4
                            "    Function As Long", // 5
                            "End Type",             // 6
                            "Public Enum Bounds",   // 7
                            "    sUB = 1",          // 8
                            "    Sub",              // 9
                            "End Enum",             // 10
                            "Type Plain",           // 11
                            "    sub As Integer",   // 12
                            "End Type",             // 13
                            "Dim m_x As Long",      // 14
                            "",                     // 15
                            "Public Sub Push()",    // 16
                            "End Sub"});            // 17
    EXPECT_EQ(m.CountOfDeclarationLines(), 14);
    EXPECT_EQ(m.ProcStartLine("Push", 0), 15);
    EXPECT_EQ(m.ProcBodyLine("Push", 0), 16);
    // Read as a declaration, "sub As Integer" would define a procedure named As; error 35 shows
    // that no such entry exists.
    EXPECT_EQ(ErrorOf([&] { m.ProcBodyLine("As", 0); }).number, 35);
    for (int32_t line : {4, 5, 8, 9, 12}) {
        int32_t kind = 9;
        EXPECT_EQ(m.ProcOfLine(line, kind), "") << line;
    }
    std::vector<std::string> members;
    for (int32_t i = 1; i <= m.Members().Count(); ++i)
        members.push_back(m.Members().Item(i).Name());
    // Only the variable and the procedure are members here: neither the Type and Enum blocks nor
    // the names inside them are listed.
    EXPECT_EQ(members, (std::vector<std::string>{"m_x", "Push"}));
    // Edits keep the blocks: a member renamed "Sub" stays a member.
    m.ReplaceLine(3, "    Sub As Long");
    m.InsertLines(13, "    Property As Long");
    ExpectSameAsFreshRead(m, "after edits");
    EXPECT_EQ(m.Members().Count(), 2);
}

TEST_F(IdeTest, DeclarationsOnlyAndEmptyModules) {
    CodeModule& decl = Module({"Option Explicit", "", "' note", "", ""});
    EXPECT_EQ(decl.CountOfDeclarationLines(), 3);
    int32_t kind = 5;
    EXPECT_EQ(decl.ProcOfLine(5, kind), "");
    CodeModule& empty = Module({});
    EXPECT_EQ(empty.CountOfLines(), 0);
    EXPECT_EQ(empty.CountOfDeclarationLines(), 0);
    // Asking an empty module for zero lines is allowed and gives an empty text; asking for one
    // line there raises error 5.
    EXPECT_EQ(empty.Lines(1, 0), "");
    EXPECT_EQ(ErrorOf([&] { empty.Lines(1, 1); }).number, 5);
}

TEST_F(IdeTest, PropertyAccessorsAreSeparateBlocksByKind) {
    // The Get and Let accessors share the name Item, so a procedure is identified by name and kind
    // together. ProcOfLine hands the kind back through its second argument, and a caller needs
    // that value to ask further about the right accessor.
    CodeModule& m = Module(
        {"Private m_v As Variant", "", "Public Property Get Item(Optional ByVal Key As Variant) As Variant",
         "End Property", "", "Friend Static Function Tally() As Long", "End Function", "",
         "Public Property Let Item(Optional ByVal Key As Variant, ByVal RHS As Variant)", "End Property"});
    EXPECT_EQ(m.ProcBodyLine("Item", pk::Get), 3);
    EXPECT_EQ(m.ProcBodyLine("Item", pk::Let), 9);
    int32_t kind = 0;
    EXPECT_EQ(m.ProcOfLine(10, kind), "Item");
    EXPECT_EQ(kind, pk::Let);
    EXPECT_EQ(m.ProcOfLine(4, kind), "Item");
    EXPECT_EQ(kind, pk::Get);
    // A missing name or kind raises 35; callers test for it.
    for (auto call : {+[](CodeModule& c) { c.ProcStartLine("Item", pk::Set); },
                      +[](CodeModule& c) { c.ProcBodyLine("Item", pk::Proc); },
                      +[](CodeModule& c) { c.ProcCountLines("Tally", pk::Get); },
                      +[](CodeModule& c) { c.ProcStartLine("", pk::Proc); },
                      +[](CodeModule& c) { c.ProcStartLine("m_v", pk::Proc); }}) {
        // The five calls cover an accessor that does not exist, an accessor asked for as a plain
        // procedure, a function asked for as an accessor, an empty name, and the name of a
        // variable. All of them must give the same number and text.
        const auto error = ErrorOf([&] { call(m); });
        EXPECT_EQ(error.number, 35);
        EXPECT_EQ(error.description, "Sub or Function not defined");
    }
}

TEST_F(IdeTest, DeclareAnswersLineOneForKindZero) {
    CodeModule& m =
        Module({"Option Explicit", "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "",
                "Sub Main()", "End Sub"});
    EXPECT_EQ(m.ProcStartLine("GetTickCount", 0), 1);
    EXPECT_EQ(m.ProcBodyLine("gettickcount", 0), 1);
    EXPECT_EQ(m.ProcCountLines("GetTickCount", 0), 1);
    EXPECT_EQ(ErrorOf([&] { m.ProcBodyLine("GetTickCount", pk::Get); }).number, 35);
}

TEST_F(IdeTest, LinesReadsAndFailsAsTheIdeDoes) {
    CodeModule& m = Module({"a", "b", "c"});
    EXPECT_EQ(m.Lines(1, 3), "a\r\nb\r\nc");
    // A count that reaches past the end is cut to the lines there are; it is not an error.
    EXPECT_EQ(m.Lines(2, 99999), "b\r\nc");
    EXPECT_EQ(m.Lines(3, 0), "");
    EXPECT_EQ(m.Lines(4, 0), "");
    // These fail: start 0, a start past the end with a count of one, a negative count, and a
    // negative start, which a zero count does not excuse.
    for (auto [start, count] : std::vector<std::pair<int, int>>{{0, 1}, {4, 1}, {1, -1}, {-2, 0}}) {
        const auto error = ErrorOf([&] { m.Lines(start, count); });
        EXPECT_EQ(error.number, 5) << start << "," << count;
        EXPECT_EQ(error.description, "Invalid procedure call or argument");
    }
}

// The module's own answers agree with what asking through the object model alone gives.
TEST_F(IdeTest, HasProcAndReadLinesAnswerAsTheObjectModelDoes) {
    CodeModule& m =
        Module({"Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "",
                "Public Property Get Item() As Variant", "End Property", "", "Sub Main()", "", "End Sub"});
    // The qualified call m.CodeModule::HasProc switches virtual dispatch off and runs the version
    // of CodeModule itself, so each name and kind is answered both ways and compared. The names
    // include one in another case, an unknown one and an empty one.
    for (const std::string_view name : {"Item", "item", "Main", "GetTickCount", "Nothing", ""})
        for (int32_t kind : {pk::Proc, pk::Let, pk::Set, pk::Get})
            EXPECT_EQ(m.HasProc(name, kind), m.CodeModule::HasProc(name, kind)) << name << " " << kind;
    // Fixed answers are needed beside the comparison, which would also pass if both versions were
    // wrong in the same way.
    EXPECT_TRUE(m.HasProc("item", pk::Get));
    EXPECT_FALSE(m.HasProc("Item", pk::Let));
    // The module has eight lines, so {5, 99} runs past the end, {9, 0} starts one past it with
    // nothing to read, and {0, 1} and {9, 1} are the failing calls.
    for (auto [start, count] :
         std::vector<std::pair<int, int>>{{1, 8}, {6, 3}, {7, 1}, {5, 99}, {8, 0}, {9, 0}, {0, 1}, {9, 1}}) {
        std::string text, expectedText;
        std::vector<std::string_view> lines, expected;
        // The text and the lines are compared after a failing call too, so both versions must
        // leave the caller's two output arguments in the same state.
        const int32_t error = ErrorOf([&] { m.ReadLines(start, count, text, lines); }).number;
        EXPECT_EQ(error,
                  ErrorOf([&] { m.CodeModule::ReadLines(start, count, expectedText, expected); }).number);
        EXPECT_EQ(text, expectedText) << start << "," << count;
        EXPECT_EQ(lines, expected) << start << "," << count;
        // The views point into `text`, so they hold only while that string lives and stays
        // unchanged. The pointer check would catch views made into some other buffer.
        for (const std::string_view line : lines) // views into the text read
            EXPECT_TRUE(line.data() >= text.data() && line.data() + line.size() <= text.data() + text.size());
        // Visited in place, up to the line that stops the visit.
        for (const size_t stop : {size_t{1}, size_t{2}, size_t{99}}) {
            std::vector<std::string> visited;
            const int32_t visitError = ErrorOf([&] {
                                           // The visitor returns true to go on. With stop 2, the
                                           // first line gives 1 < 2 and the visit continues; the
                                           // second gives 2 < 2, false, and it ends after two
                                           // lines. The line that stops the visit has thus been
                                           // seen as well.
                                           m.VisitLines(start, count, [&](std::string_view line) {
                                               visited.emplace_back(line);
                                               return visited.size() < stop;
                                           });
                                       }).number;
            EXPECT_EQ(visitError, error);
            // A visit ends at the stop or at the last line, whichever comes first: {6, 3} with
            // stop 2 sees two lines, and with stop 99 all three.
            const size_t seen = std::min(stop, lines.size());
            EXPECT_EQ(visited, std::vector<std::string>(lines.begin(), lines.begin() + seen))
                << start << "," << count;
        }
    }
}

TEST_F(IdeTest, InsertLinesSplitsOnEveryLineBreak) {
    CodeModule& m = Module({"a", "b"});
    // CR LF, a lone LF and a lone CR each end a line, so this text makes four lines, and reading
    // them back joins them with CR LF whatever the break was.
    m.InsertLines(2, "x\r\ny\nz\rw");
    EXPECT_EQ(m.Lines(1, 99), "a\r\nx\r\ny\r\nz\r\nw\r\nb");
    m.InsertLines(1, "first\r\n"); // a final break leaves an empty line
    EXPECT_EQ(m.Lines(1, 2), "first\r\n");
    // An empty text is still one line: the module goes from eight lines to nine.
    m.InsertLines(m.CountOfLines() + 1, "");
    EXPECT_EQ(m.CountOfLines(), 9);
    EXPECT_EQ(m.Lines(9, 1), "");
    m.InsertLines(500, "end"); // past the end appends
    EXPECT_EQ(m.Lines(m.CountOfLines(), 1), "end");
    const int32_t before = m.CountOfLines();
    m.InsertLines(before + 1, "cr\r"); // a final lone CR leaves an empty line too
    // The sequence reads as CR, CR LF, LF: three breaks, hence four empty lines. With the two
    // lines of the insert before, the module grows by six.
    m.InsertLines(before + 3, "\r\r\n\n");
    EXPECT_EQ(m.CountOfLines(), before + 6);
    EXPECT_EQ(m.Lines(before + 1, 6), "cr\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(ErrorOf([&] { m.InsertLines(0, "x"); }).number, 5);
}

TEST_F(IdeTest, DeleteAndReplaceLines) {
    CodeModule& m = Module({"a", "b", "c", "d"});
    m.DeleteLines(2);
    EXPECT_EQ(m.Lines(1, 9), "a\r\nc\r\nd");
    m.DeleteLines(2, 2);
    EXPECT_EQ(m.Lines(1, 9), "a");
    m.ReplaceLine(1, "z");
    EXPECT_EQ(m.Lines(1, 1), "z");
    // One line is left at this point. Unlike Lines, DeleteLines does not cut a count that is too
    // large: {1, 2} raises error 5 instead of deleting the one line there is.
    for (auto [start, count] : std::vector<std::pair<int, int>>{{0, 1}, {2, 1}, {1, 2}, {1, -1}})
        EXPECT_EQ(ErrorOf([&] { m.DeleteLines(start, count); }).number, 5) << start << "," << count;
    // ReplaceLine needs an existing line, whereas InsertLines appends when the number is past the
    // end.
    EXPECT_EQ(ErrorOf([&] { m.ReplaceLine(2, "x"); }).number, 5);
    EXPECT_EQ(ErrorOf([&] { m.ReplaceLine(0, "x"); }).number, 5);
}

TEST_F(IdeTest, TabsOutsideStringsBecomeSpaces) {
    // A tab runs to the next multiple of four columns. In the second line, "ab" gets two spaces to
    // reach column 4; the string keeps its tab, which counts as one character, and ends at 9; the
    // next tab adds three spaces to reach 12, and the one in the comment adds one, from 15 to 16.
    CodeModule& m = Module({"\tx = 1", "ab\t\"a\tb\"\t' c\td"});
    EXPECT_EQ(m.Lines(1, 1), "    x = 1");
    EXPECT_EQ(m.Lines(2, 1), "ab  \"a\tb\"   ' c d");
    // A quote behind Rem opens no string, so the tab after it is expanded like any other in a
    // comment.
    m.InsertLines(1, "\t\tIf a Then\r\n\tRem \"x\ty");
    EXPECT_EQ(m.Lines(1, 2), "        If a Then\r\n    Rem \"x  y");
    // Behind a line number or a label too, where numbering puts it and stripping takes it off.
    m.InsertLines(1, "1 Rem\t\"\t\r\nAgain: Rem \"x\ty");
    EXPECT_EQ(m.Lines(1, 2), "1 Rem   \"   \r\nAgain: Rem \"x   y");
    m.ReplaceLine(1, "s = \"\t\"\t'");
    EXPECT_EQ(m.Lines(1, 1), "s = \"\t\" '");
    // Runs of tabs behind text, up to the stop after each run.
    m.InsertLines(1, "1   \t\tx = \"a\"\r\nab\t\tc\td\t");
    EXPECT_EQ(m.Lines(1, 2), "1           x = \"a\"\r\nab      c   d   ");
    // The line put in after the change gets eight spaces for its tab, so the width is read from
    // the IDE and is not fixed at four.
    ide.SetTabWidth(8);
    m.InsertLines(1, "\tz");
    EXPECT_EQ(m.Lines(1, 1), "        z");
}

// The editor lists labels and line numbers in column 1, in lines loaded and in lines put in.
TEST_F(IdeTest, LabelsAndLineNumbersStandInColumnOne) {
    // The indent in front of a label or number moves behind it and adds to the blanks already
    // there: "  20  x = 1" has two and two, so "20" is followed by four. A label standing alone
    // loses its trailing blanks. In "Retry:x = 1" no blank follows the colon, so the line stays as
    // it is.
    const std::pair<const char*, const char*> cases[] = {
        {"    Retry:", "Retry:"},
        {"    Retry:   ", "Retry:"},
        {"Exit_Routine:  ", "Exit_Routine:"},
        {"    Retry: x = 1", "Retry:     x = 1"},
        {"    Retry: ' again", "Retry:     ' again"},
        {"    10", "10"},
        {"    10: Dim x", "10:     Dim x"},
        {"  20  x = 1", "20    x = 1"},
        {"\t30 ' note", "30     ' note"},
        {"\tRetry:", "Retry:"},
        {"\t\tRetry:\t", "Retry:"},
        {"10      x = 1", "10      x = 1"},
        // Statements, not labels: reserved words with a colon, and the rest.
        {"    Else:", "    Else:"},
        {"    do: x = 1", "    do: x = 1"},
        {"    Loop:", "    Loop:"},
        {"    Next: ' i", "    Next: ' i"},
        {"    Wend:", "    Wend:"},
        {"    End:", "    End:"},
        {"    Resume:", "    Resume:"},
        {"    Return:", "    Return:"},
        {"    Stop:", "    Stop:"},
        {"    Beep:", "    Beep:"},
        {"    x = 1: y = 2", "    x = 1: y = 2"},
        {"    Retry:x = 1", "    Retry:x = 1"},
        {"    f x:=1", "    f x:=1"},
        {"    1.5", "    1.5"},
        {"    ' Retry:", "    ' Retry:"},
        {"    s = \"a:\"", "    s = \"a:\""},
        {"    x = 1   ", "    x = 1   "},
    };
    for (const auto& [given, shown] : cases) {
        // Each text goes in by three ways, which must agree: loading the module, inserting, and
        // replacing a line.
        CodeModule& loaded = Module({"Sub A()", given, "End Sub"});
        EXPECT_EQ(loaded.Lines(2, 1), shown) << "loaded: " << given;
        loaded.InsertLines(2, given);
        EXPECT_EQ(loaded.Lines(2, 1), shown) << "inserted: " << given;
        loaded.ReplaceLine(3, std::string("    x = 0\r\n") + given);
        EXPECT_EQ(loaded.Lines(4, 1), shown) << "replaced: " << given;
    }
    // A line that continues the one above is no statement of its own.
    CodeModule& m = Module({"    Call f(a, _", "    Retry:)", "' note _", "    10"});
    EXPECT_EQ(m.Lines(2, 1), "    Retry:)");
    EXPECT_EQ(m.Lines(4, 1), "    10");
    m.InsertLines(2, "      b, _\r\n    20: c, _");
    EXPECT_EQ(m.Lines(3, 1), "    20: c, _");
    m.InsertLines(1, "    30: x = 1 _\r\n    40");
    EXPECT_EQ(m.Lines(1, 2), "30:     x = 1 _\r\n    40");
}

TEST_F(IdeTest, EditsKeepTheIndexCurrent) {
    CodeModule& m = Module(Example);
    // The final break makes this two lines, so Inc grows from 6 to 8 and Get1 moves from 10 to 12.
    m.InsertLines(7, "    On Error GoTo Error_Routine\r\n");
    EXPECT_EQ(m.ProcCountLines("Inc", 0), 8);
    EXPECT_EQ(m.ProcStartLine("Get1", 0), 12);
    m.DeleteLines(11, 1); // "' (end of Inc)" goes; the blank line is Get1's first
    EXPECT_EQ(m.ProcCountLines("Inc", 0), 7);
    EXPECT_EQ(m.ProcStartLine("Get1", 0), 11);
    m.DeleteLines(11, 1); // no blank line: Get1 starts at its declaration
    EXPECT_EQ(m.ProcStartLine("Get1", 0), 11);
    EXPECT_EQ(m.ProcBodyLine("Get1", 0), 11);
    m.InsertLines(11, "' touching"); // a comment touching End Sub goes to Inc
    EXPECT_EQ(m.ProcCountLines("Inc", 0), 8);
    EXPECT_EQ(m.ProcStartLine("Get1", 0), 12);
    m.ReplaceLine(6, "Public Sub Inc2()");
    EXPECT_EQ(m.ProcBodyLine("Inc2", 0), 6);
    EXPECT_EQ(ErrorOf([&] { m.ProcBodyLine("Inc", 0); }).number, 35);
    m.DeleteLines(4, 8); // Inc2 entirely
    EXPECT_EQ(m.CountOfDeclarationLines(), 3);
    EXPECT_EQ(m.ProcStartLine("Get1", 0), 4);
    // With Get1 go all the lines behind the declarations; the section must stay at three lines and
    // a procedure added afterwards must be found again.
    m.DeleteLines(4, m.CountOfLines() - 3); // no procedure left
    EXPECT_EQ(m.CountOfDeclarationLines(), 3);
    m.InsertLines(4, "Sub Z()\r\nEnd Sub");
    EXPECT_EQ(m.ProcStartLine("Z", 0), 4);
    EXPECT_EQ(m.ProcCountLines("Z", 0), 2);
}

TEST_F(IdeTest, AnEndLineRemovedJoinsTheProcedureBelow) {
    CodeModule& m = Module({"Sub A()", "End Sub", "", "Sub B()", "End Sub", "", "Sub C()", "End Sub"});
    // Without its End line A runs on to the End Sub of B: Sub A(), the blank line, Sub B() and End
    // Sub make four lines, and C starts at 5. Putting the line back must bring B up again.
    m.DeleteLines(2);
    EXPECT_EQ(m.ProcCountLines("A", 0), 4);
    EXPECT_EQ(m.ProcStartLine("C", 0), 5);
    m.InsertLines(2, "End Sub");
    EXPECT_EQ(m.ProcStartLine("B", 0), 3);
    EXPECT_EQ(m.ProcBodyLine("B", 0), 4);
}

TEST_F(IdeTest, EditsInLargeModulesKeepEveryLine) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 300; ++i)
        lines.push_back("' line " + std::to_string(i));
    CodeModule& m = Module(lines);
    m.InsertLines(150, "a\r\nb");
    m.DeleteLines(10, 3);
    m.InsertLines(290, "c");
    m.DeleteLines(200, 1);
    lines.insert(lines.begin() + 149, {"a", "b"});
    lines.erase(lines.begin() + 9, lines.begin() + 12);
    lines.insert(lines.begin() + 289, "c");
    lines.erase(lines.begin() + 199);
    EXPECT_EQ(m.Lines(1, m.CountOfLines()), idetest::Join(lines));
}

TEST_F(IdeTest, BodyEditsThatReachTheEndLineAreNoticed) {
    CodeModule& m =
        Module({"Sub A()", "    a = 1", "    b = 2", "    c = 3", "End Sub", "", "Sub B()", "End Sub"});
    m.DeleteLines(2); // inside the body
    m.InsertLines(2, "    z = 0\r\n    y = 0");
    m.DeleteLines(5, 2); // "    c = 3" and "End Sub": A now runs over B
    EXPECT_EQ(m.ProcCountLines("A", 0), 7);
    EXPECT_EQ(qztest::ErrorOf([&] { m.ProcStartLine("B", 0); }).number, 35);
    m.ReplaceLine(4, "End Sub");
    EXPECT_EQ(m.ProcCountLines("A", 0), 4);
    EXPECT_EQ(m.ProcStartLine("B", 0), 5);
    m.ReplaceLine(2, "    q = 1 _"); // a continuation: the next line is no statement of its own
    m.ReplaceLine(3, "End Sub");
    EXPECT_EQ(m.ProcCountLines("A", 0), 4);
    m.ReplaceLine(2, "    q = 1"); // A ends on line 3; the stray End touching it stays A's
    EXPECT_EQ(m.ProcCountLines("A", 0), 4);
    EXPECT_EQ(m.Members().Count(), 2);
}

TEST_F(IdeTest, ContinuationsInInsertedOrRemovedBodyLines) {
    CodeModule& m = Module({"Sub A()", "    a = 1", "End Sub", "", "Sub B()", "End Sub"});
    m.InsertLines(2, "    v = 1 _\r\n      + 2"); // continued inside the new lines only
    EXPECT_EQ(m.ProcCountLines("A", 0), 5);
    EXPECT_EQ(m.ProcStartLine("B", 0), 6);
    m.InsertLines(5, "    x = 1 _\r\n    y = 2 _"); // the End line becomes part of a statement
    EXPECT_EQ(qztest::ErrorOf([&] { m.ProcStartLine("B", 0); }).number, 35);
    m.DeleteLines(5, 2);
    EXPECT_EQ(m.ProcStartLine("B", 0), 6);
    m.InsertLines(4, "    p = 1 _\r\n    End Sub\r\n    q = 2");
    m.DeleteLines(4, 1); // the continued line is gone: its End now ends A, and the lines touching it stay A's
    EXPECT_EQ(m.ProcCountLines("A", 0), 7);
    EXPECT_EQ(m.ProcBodyLine("B", 0), 9);
}

// Each parameter is a list of texts from which the random edits draw. Every list gets its own run
// of the same test, starting from the same module and seed.
class IncrementalIndex : public IdeTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

// Every answer after a run of random edits matches a module built from the same text.
TEST_P(IncrementalIndex, MatchesAFreshRead) {
    const std::vector<std::string>& pieces = GetParam();
    // Six more procedures, S0 to S5, follow the example, so the edits have many block borders to
    // hit. Each has a blank line before it and a comment touching its end.
    std::vector<std::string> start = Example;
    for (int i = 0; i < 6; ++i)
        for (const char* line : {"", "Private Sub S()", "    a = 1", "    b = 2", "End Sub", "' after"})
            start.push_back(
                line == std::string("Private Sub S()") ? "Private Sub S" + std::to_string(i) + "()" : line);
    CodeModule& m = Module(start);
    // A fixed seed gives the same numbers on each run, so the step named in a failure can be
    // reached again.
    uint32_t seed = 7;
    // The comma expression first advances the seed, with unsigned wrap-around, then returns its
    // bits 16 to 30, a number from 0 to 32767.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int step = 0; step < 1500; ++step) {
        const int32_t n = m.CountOfLines();
        const uint32_t op = next() % 4;
        // Below six lines the step inserts whatever was drawn. The other branches rely on this:
        // they take runs of up to six or three lines and need the module to hold that many.
        if (op == 0 || n < 6) {
            m.InsertLines(1 + static_cast<int32_t>(next() % (n + 1)), pieces[next() % pieces.size()]);
        } else if (op == 3) {
            // A run rewritten in place, as the routine actions do: deleted, then inserted again re-indented,
            // as it was, or with one line swapped for a piece.
            const int32_t count = 1 + static_cast<int32_t>(next() % 6);
            const int32_t first = 1 + static_cast<int32_t>(next() % std::max(1, n - count + 1));
            // The lines are copied before the deletion, since they are put back from this copy.
            // The same `first` serves for both calls, so the run returns to its old place.
            std::vector<std::string> run = idetest::Split(m.Lines(first, std::min(count, n - first + 1)));
            const uint32_t how = next() % 3;
            if (how == 1) {
                for (std::string& line : run)
                    line.insert(0, "  ");
            } else if (how == 2) {
                // The piece may itself hold a line break; the insert splits it, so the run can
                // come back longer than it was.
                run[next() % run.size()] = pieces[next() % pieces.size()];
            }
            m.DeleteLines(first, std::min(count, n - first + 1));
            m.InsertLines(first, idetest::Join(run));
        } else if (op == 1) {
            const int32_t count = 1 + static_cast<int32_t>(next() % 3);
            m.DeleteLines(1 + static_cast<int32_t>(next() % (n - count + 1)), count);
        } else {
            m.ReplaceLine(1 + static_cast<int32_t>(next() % n), pieces[next() % pieces.size()]);
        }
        if (step % 2 && next() % 2) continue; // some edits pile up before a query
        // Four steps out of five ask about a single random line, which puts queries between the
        // edits; the full comparison, which builds another module, is left to steps divisible by
        // 5.
        if (step % 5) {
            int32_t kind = 0;
            m.ProcOfLine(1 + static_cast<int32_t>(next() % std::max(1, m.CountOfLines())), kind);
            continue;
        }
        // The wrapper ends the test at the first step that differs, so the label names the edits
        // to look at and not a later effect of them.
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsFreshRead(m, "step " + std::to_string(step)));
    }
}

// Routine actions rewrite a procedure in place (delete, then insert at the same line); the index
// keeps the procedure without reading it again only when the new lines keep its shape.
TEST_F(IdeTest, RewritesInPlaceMatchAFreshRead) {
    const std::vector<std::string> start = {
        "Sub A()",   "End Sub",   "",        "' about B", "Private Sub B(x As Long)",
        "    x = 1", "    y = 2", "End Sub", "",          "' about C",
        "Sub C()",   "End Sub"};
    // Says which lines of the start text are deleted and what goes in at the same place. The text
    // may have more or fewer lines than `count`, which moves everything below it.
    struct Rewrite {
        int32_t first, count; // from line 5 (B's declaration) or 6 (its body)
        const char* text;
    };
    const Rewrite cases[] = {
        {5, 4, "Private Sub B(x As Long)\r\n\tx = 1\r\n\ty = 2\r\nEnd Sub"}, // re-indented: shape kept
        {5, 3, "Private Sub B(x As Long)\r\n10  x = 1\r\n20  y = 2"},        // numbered, End kept
        {6, 3, "    z = 0\r\nEnd Sub"},                                      // body and End
        {5, 4, "Private Sub B2(x As Long)\r\nEnd Sub"},                      // renamed
        {5, 4, "Public Sub B(x As Long)\r\nEnd Sub"},                        // other scope
        {5, 4, "Private Function B(x As Long)\r\nEnd Function"},             // other kind, same key
        {5, 4, "Private Property Get B()\r\nEnd Property"},                  // other kind
        {5, 4, "Private Sub B(x As Long): End Sub"},                         // now one line
        {5, 4, "Private Sub B( _\r\n    x As Long)\r\nEnd Sub"},             // declaration continued
        {5, 1, "Private Sub B( _"},                                          // continued into the body
        {5, 3, "Private Sub B( _"},                                          // continued onto the End
        {5, 3, "Private Sub B(x As Long): End Sub\r\n    x = 1"},            // one line, End left over
        {5, 3, "Private Sub B(x As Long)\r\n    z = 0 _"},                   // body continued onto the End
        {6, 3, "    z = 0"},                                                 // the End is gone
        {6, 3, "    z = 0\r\nEnd Sub\r\nEnd Sub"},                           // two End lines
        {6, 3, "    z = 0 _\r\nEnd Sub"},                                    // End continues a statement
        {6, 3, "    z = 0\r\nEnd Sub ' note _"},                             // End continued over the blank
        {6, 3, "    ' c _\r\nEnd Sub"},                                      // End inside a comment
        {6, 2, "    z = 0 _"},                                               // continued onto the End
        {6, 2, "End Sub\r\n    z = 0"},                                      // End earlier
        {6, 3, ""},                                                          // nothing left of the body
    };
    for (const Rewrite& c : cases) {
        // Each case gets a new module, so no rewrite builds on the result of another.
        CodeModule& m = Module(start);
        m.ProcCountLines("B", 0); // the index is read before the rewrite
        // Between the two calls the module lacks part or all of B. No query is made in that state;
        // the comparison comes once the new text is in.
        m.DeleteLines(c.first, c.count);
        m.InsertLines(c.first, c.text);
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsFreshRead(m, c.text));
    }
}

// The first list mixes declarations, directives, one-line procedures and an End behind a line
// number, so blocks change often. Pieces are drawn by index, so a text listed twice, such as "
// x = 1" in the second list, comes up about twice as often.
INSTANTIATE_TEST_SUITE_P(
    Pieces, IncrementalIndex,
    ::testing::Values(
        std::vector<std::string>{"Sub P()", "End Sub", "", "' note", "    x = 1", "Dim v", "#If A Then",
                                 "Property Get Q()", "End Property", "Function F(): End Function",
                                 "    y = 2 _", "' more _", "    10 End Sub", "    z = 3\r\n    w = 4"},
        // Mostly quiet body lines, so that edits pile up inside clean procedures.
        std::vector<std::string>{"    x = 1", "    y = 2", "", "    ' c", "    z = 3\r\n    w = 4",
                                 "    x = 1", "    y = 2", "    ' d", "End Sub", "    v = 1 _", "Sub N()"},
        // Inserted runs continued inside, or into the line after them, and lines continued onto an End.
        std::vector<std::string>{"    x = 1", "    y = 2", "    v = 1 _\r\n      + 2",
                                 "    ' c _\r\n    End Sub", "    w = 1 _\r\n    u = 2 _",
                                 "    z = 3\r\n    w = 4", "End Sub", "    q = 1 _", "Sub N()",
                                 "    End Sub"}));

} // namespace
