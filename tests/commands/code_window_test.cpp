/*
 * Runs the add-in's code window commands against an in-memory IDE and checks what they leave
 * behind: module text, message boxes, selection and errors. Most tests add a module, place the
 * cursor in its pane, run a command with a settings context and read the module again. The cursor
 * has to come first, because the commands are given no line and work from the active pane. Boxes
 * collect in platform.box.shown, so a test that runs several commands clears the list in between.
 * The routine kind and the read-only state are asked for directly, without a cursor.
 */
#include "commands/code_window.h"

#include <gtest/gtest.h>

#include <utility>

#include <functional>

#include "commands/code_window_fixture.h"

namespace {

using qztest::ErrorOf;
using qztest::Text;

// A module with a Sub, a property with all three accessors, and declarations.
const std::vector<std::string> kModule = {
    "Option Explicit",                             // 1
    "Private m_item As Object",                    // 2
    "",                                            // 3
    "Public Sub Foo()",                            // 4
    "    Dim a As Long",                           // 5
    "    a = 1",                                   // 6
    "End Sub",                                     // 7
    "",                                            // 8
    "Public Property Get Item() As Object",        // 9
    "    Set Item = m_item",                       // 10
    "End Property",                                // 11
    "",                                            // 12
    "Public Property Set Item(ByVal v As Object)", // 13
    "    Set m_item = v",                          // 14
    "End Property",                                // 15
    "",                                            // 16
    "Public Property Let Item(ByVal v As Object)", // 17
    "    Set m_item = v",                          // 18
    "End Property",                                // 19
};
constexpr int32_t kLineInFoo = 6;

class CodeWindowCommandsTest : public qztest::CodeWindowTest {};

// Item names three accessors, so the line has to decide: 10 lies in the Get (9 to 11), 14 in the
// Set (13 to 15), 18 in the Let (17 to 19). A name without a routine falls back to Get.
TEST_F(CodeWindowCommandsTest, GetRoutineKindAsksTheIdeKindByKind) {
    auto& module = Module("modKinds", kModule);
    const struct {
        const char* name;
        int32_t line, kind;
    } cases[] = {
        {"Foo", kLineInFoo, vbide::pk::Proc},
        {"Item", 10, vbide::pk::Get}, // the accessors below have negative distances
        {"Item", 14, vbide::pk::Set},
        {"Item", 18, vbide::pk::Let},
        {"Missing", 10, vbide::pk::Get}, // no accessor at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddIn::GetRoutineKind(module, c.name, c.line), c.kind) << c.name << " at " << c.line;
    // No error may stay behind in VB's Err object, not even after the name that has no routine.
    EXPECT_EQ(vb::Err().Number(), 0);
}

// The read-only attribute is tested as a flag, not for equality: added to 32 it still counts,
// while 32 by itself does not.
TEST_F(CodeWindowCommandsTest, IsReadOnlyByTheFilesAttributes) {
    const struct {
        int32_t attributes;
        bool readOnly;
    } cases[] = {
        {0, false}, {platform::AttrReadOnly, true}, {32 + platform::AttrReadOnly, true}, {32, false}};
    int n = 0;
    for (const auto& c : cases) {
        auto& module = FileModule("modFile" + std::to_string(++n), {"Option Explicit"}, c.attributes);
        EXPECT_EQ(AddIn::IsReadOnly(module.Parent()), c.readOnly) << c.attributes;
    }
    // A module never saved has no file; a file that has gone cannot be asked.
    EXPECT_FALSE(AddIn::IsReadOnly(Module("modNew", {"Option Explicit"}).Parent()));
    auto& gone = FileModule("modGone", {"Option Explicit"}, platform::AttrReadOnly);
    // Has to follow FileModule, which records the attribute. The file was read-only until here, so
    // the answer false comes from the missing entry and not from its value.
    platform.system.attributes.clear();
    EXPECT_FALSE(AddIn::IsReadOnly(gone.Parent()));
    EXPECT_EQ(vb::Err().Number(), 0);
}

TEST_F(CodeWindowCommandsTest, TwoContextsInOneProcessEachWorkByTheirOwnSettings) {
    // Two connections' contexts side by side, used in turn on the same IDE:
    // each command follows its own context's settings, not the other's.
    AddIn::AddInContext asserting = g_connection;
    // The context is a copy of g_connection, so these changes touch neither the original nor the
    // other context.
    asserting.g_iDebug = 1;
    asserting.g_iPrint = 0;
    asserting.g_sInsert = "' first";
    AddIn::AddInContext printing = g_connection;
    printing.g_iDebug = 0;
    printing.g_iPrint = 1;
    printing.g_sInsert = "' second";
    ResetGlobals(); // and the process-wide values hold neither
    auto& first = Module("modFirst", kModule);
    auto& second = Module("modSecond", kModule);
    // The pairs hold pointers, so the copies made by the loop still lead to the two modules and
    // contexts above.
    for (auto [module, context] : {std::pair{&first, &asserting}, {&second, &printing}}) {
        Cursor(*module, kLineInFoo);
        AddIn::AddErrorHandling(*context, *module);
        // AddComment is given no module; it finds its place through the active pane, which Cursor
        // has just set to this module.
        Cursor(*module, 1);
        AddIn::AddComment(*context);
    }
    EXPECT_NE(Text(first).find("Debug.Assert False"), std::string::npos) << Text(first);
    EXPECT_EQ(Text(first).find("Debug.Print"), std::string::npos) << Text(first);
    EXPECT_EQ(Line(first, 1), "' first");
    EXPECT_EQ(Text(second).find("Debug.Assert"), std::string::npos) << Text(second);
    EXPECT_NE(Text(second).find("Debug.Print"), std::string::npos) << Text(second);
    EXPECT_EQ(Line(second, 1), "' second");
}

TEST_F(CodeWindowCommandsTest, AddErrorHandlingGivesTheRoutineAtTheCursorItsBlockOnce) {
    auto& module = Module("modMain", kModule);
    Cursor(module, kLineInFoo);
    AddIn::AddErrorHandling(g_connection, module);
    const std::string text = Text(module);
    EXPECT_NE(text.find("On Error GoTo Error_Routine"), std::string::npos) << text;
    EXPECT_NE(text.find("Exit_Routine:"), std::string::npos) << text;
    EXPECT_EQ(Line(module, 4), "Public Sub Foo()");
    EXPECT_TRUE(platform.box.shown.empty());

    // The block is now there: refused with message 2 in an information box.
    const int32_t lines = module.CountOfLines();
    Cursor(module, kLineInFoo);
    AddIn::AddErrorHandling(g_connection, module);
    EXPECT_EQ(module.CountOfLines(), lines);
    ASSERT_EQ(platform.box.shown.size(), 1u);
    EXPECT_EQ(platform.box.shown[0].text, "Error handling is already in this routine!");
    EXPECT_EQ(platform.box.shown[0].style, 64 + 4096);
}

TEST_F(CodeWindowCommandsTest, LineNumbersGoOnTheRoutineAtTheCursor) {
    auto& module = Module("modMain", kModule);
    Cursor(module, kLineInFoo);
    AddIn::AddLineNos(g_connection, module);
    EXPECT_EQ(Line(module, 4), "Public Sub Foo()");
    for (int32_t line : {5, 6}) {
        const std::string numbered = Line(module, line);
        ASSERT_FALSE(numbered.empty());
        // The number starts in the first column, without indentation or a leading zero. The Dim
        // line gets one as well, while the declaration and the closing line do not.
        EXPECT_TRUE(numbered[0] >= '1' && numbered[0] <= '9') << numbered;
    }
    EXPECT_EQ(Line(module, 7), "End Sub");
    EXPECT_EQ(Line(module, 10), "    Set Item = m_item"); // the next routine is left alone
}

// The refusals and silent stops that "Add Error Handling", "Add Line Numbers"
// and "Tidy Routine" share.
TEST_F(CodeWindowCommandsTest, TheCommandsStopOnReadOnlyModulesAndOutsideRoutines) {
    const struct {
        const char* command;
        std::function<void(const AddIn::AddInContext&, vbide::CodeModule&)> run;
    } commands[] = {
        {"AddErrorHandling", AddIn::AddErrorHandling},
        {"AddLineNos", AddIn::AddLineNos},
        {"TidyUpTheRoutine", AddIn::TidyUpTheRoutine},
    };
    const std::vector<std::string> messy = {"Option Explicit", "  Dim b As Long", "",
                                            "Sub Foo()",       "a = 1",           "End Sub"};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        // Read-only: message 4, wherever the cursor stands, and nothing changes.
        for (int32_t line : {1, 5}) {
            platform.box.shown.clear();
            // Loaded anew for each pass from a directory of its own, so the name can be used
            // again.
            auto& locked = FileModule("modLocked", messy, platform::AttrReadOnly);
            const std::string before = Text(locked);
            Cursor(locked, line);
            c.run(g_connection, locked);
            EXPECT_EQ(Text(locked), before);
            ASSERT_EQ(platform.box.shown.size(), 1u) << "line " << line;
            EXPECT_EQ(platform.box.shown[0].text, "A read-only module cannot be updated.");
            EXPECT_EQ(platform.box.shown[0].style, 48 + 4096);
            EXPECT_EQ(platform.box.shown[0].title, "Varnel's Add-In");
        }
        // Below the module's end (the caret of an empty module stands on line 1): nothing, silently.
        platform.box.shown.clear();
        // The three empty modules share one project, so the command's name keeps theirs apart.
        auto& empty = Module(std::string("modEmpty") + c.command, {});
        ASSERT_EQ(empty.CountOfLines(), 0);
        Cursor(empty, 1);
        c.run(g_connection, empty);
        EXPECT_EQ(empty.CountOfLines(), 0);
        EXPECT_TRUE(platform.box.shown.empty());
    }
}

// These two commands leave the declarations alone without a message. TidyUpTheRoutine differs:
// there it tidies the declarations, as the last test shows.
TEST_F(CodeWindowCommandsTest, AddErrorHandlingAndLineNumbersIgnoreTheDeclarations) {
    int n = 0;
    for (auto run : {AddIn::AddErrorHandling, AddIn::AddLineNos}) {
        auto& module = Module("modDecl" + std::to_string(++n), kModule);
        for (int32_t line : {1, 2}) {
            Cursor(module, line);
            run(g_connection, module);
        }
        EXPECT_EQ(Text(module), Common32::JoinLines(kModule));
    }
    EXPECT_TRUE(platform.box.shown.empty());
}

TEST_F(CodeWindowCommandsTest, ALineOfNoRoutineAfterTheDeclarationsFailsToTheCaller) {
    // Blank lines after a declarations-only section belong to no routine.
    auto& module = Module("modTail", {"Option Explicit", "Dim a As Long", "", ""});
    ASSERT_LT(module.CountOfDeclarationLines(), 4);
    Cursor(module, 4);
    const auto error = ErrorOf([&] { AddIn::AddErrorHandling(g_connection, module); });
    EXPECT_NE(error.number, 0);
    // A find at position 0 means that the source starts with this text; what follows in the chain
    // is left open.
    EXPECT_EQ(error.source.rfind("AddIn.AddErrorHandling(7):", 0), 0u) << error.source;
}

TEST_F(CodeWindowCommandsTest, TidyUpTheRoutineTidiesAndPutsTheViewBack) {
    auto& module = Module("modTidy", {"Option Explicit",  //
                                      "   Dim b As Long", // 2
                                      "",                 //
                                      "Sub Foo()",        // 4
                                      "a = 1",            // 5
                                      "",                 //
                                      "",                 //
                                      "",                 //
                                      "If a Then",        // 9
                                      "b = 2",            // 10
                                      "End If",           //
                                      "End Sub"});
    Cursor(module, 5, 2, 9, 3);
    module.CodePane().SetTopLine(3);
    AddIn::TidyUpTheRoutine(g_connection, module);
    EXPECT_EQ(Line(module, 2), "   Dim b As Long"); // the declarations are not the routine
    EXPECT_EQ(Line(module, 5), "    a = 1");
    EXPECT_EQ(Line(module, 6), "");
    EXPECT_EQ(Line(module, 7), "    If a Then"); // three blank lines became one
    EXPECT_EQ(Line(module, 8), "        b = 2");
    int32_t sl = 0, sc = 0, el = 0, ec = 0;
    module.CodePane().GetSelection(sl, sc, el, ec);
    // The same numbers, though they now show other lines.
    EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{5, 2, 9, 3}));
    EXPECT_EQ(module.CodePane().TopLine(), 3);

    // In the declarations, the declarations are tidied instead.
    Cursor(module, 2, 4);
    AddIn::TidyUpTheRoutine(g_connection, module);
    EXPECT_EQ(Line(module, 2), "Dim b As Long");
    module.CodePane().GetSelection(sl, sc, el, ec);
    // The caret keeps column 4 although the line has lost its three leading spaces.
    EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{2, 4, 2, 4}));
}

} // namespace
