// Taking the error-handling block out of a routine again.
#include <gtest/gtest.h>

#include <functional>

#include "codemodel/ide_fixture.h"
#include "codemodel/routine.h"
#include "codemodel/status.h"
#include "generator/insertion.h"
#include "generator/removal.h"

namespace {

using qztest::Code;
using qztest::Text;

// Kept letter for letter as the insertion writes them, because the edited cases below are typed in
// by hand and depend on the markers being recognised.
const std::string kDashes(120, '-');
const std::string kStart =
    "'" + kDashes + " +++ added by qzaddin2 start +++ don't delete or change this line";
const std::string kEnd = "'" + kDashes + " +++ added by qzaddin2 end +++ don't delete or change this line";

// Starts from a module in a new project each time, either to insert a block and take it out again
// or to remove one that was written by hand.
class RemovalTest : public qztest::IdeTest {
protected:
    vbide::CodeModule& Fresh(const std::string& code, int32_t type = vbide::ct::StdModule) {
        // A new project per call lets every module be called Module1 without a clash.
        auto& p = ide.AddProject("P" + std::to_string(++m_projects));
        return *ide.AddComponent(p, "Module1", type, code).CodeModule();
    }
    static void Remove(vbide::CodeModule& module, const char* routine) {
        AddIn::RemoveOld(module.Members().Item(routine), vbide::pk::Proc);
    }

private:
    int m_projects = 0;
};

// One insertion followed by one removal under the same settings.
struct RoundTrip {
    const char* label;
    std::function<void()> settings;
    std::string code;
    const char* routine;
    std::string expected; // the code again: removal takes back exactly what insertion wrote
};

TEST_F(RemovalTest, WrittenBlocksComeOutAgain) {
    const std::string plain = Code({"Public Sub DoWork()", "    x = 1", "End Sub"});
    // The insertion adds one empty line below its header, and the removal must take back that one
    // and no other. The cases with the user's own empty or spaces-only lines next to the header
    // would lose a line if it took too many.
    const RoundTrip cases[] = {
        {"default settings", nullptr, plain, "DoWork", plain},
        {"blank lines around the first code line", nullptr,
         Code({"Public Sub DoWork()", "", "    x = 1", "", "End Sub"}), "DoWork",
         Code({"Public Sub DoWork()", "", "    x = 1", "", "End Sub"})},
        {"under a comment block, a blank line below it", nullptr,
         Code({"Public Sub DoWork()", "' why", "  ", "    x = 1", "End Sub"}), "DoWork",
         Code({"Public Sub DoWork()", "' why", "  ", "    x = 1", "End Sub"})},
        {"a blank line that was the routine's only body", nullptr,
         Code({"Public Sub DoWork()", "    ", "End Sub"}), "DoWork",
         Code({"Public Sub DoWork()", "    ", "End Sub"})},
        {"empty routine", nullptr, Code({"Public Sub DoWork()", "End Sub"}), "DoWork",
         Code({"Public Sub DoWork()", "End Sub"})},
        {"entry routine", nullptr, Code({"Sub Main()", "    x = 1", "End Sub"}), "Main",
         Code({"Sub Main()", "    x = 1", "End Sub"})},
        {"standard text, after on", [] { g_sAdd = "' %r\r\n' by %u"; }, plain, "DoWork", plain},
        {"standard text, after off",
         [] {
             g_sAdd = "' checked";
             g_iAfter = 0;
         },
         plain, "DoWork", plain},
    };
    for (const auto& c : cases) {
        // Undoes the standard text and the switch left by the case before.
        AddIn::GetSettings(g_connection);
        if (c.settings) c.settings();
        auto& module = Fresh(c.code);
        std::string message;
        // Stops the test if the insertion is refused; the removal would then have nothing to do
        // and the comparison would pass without proving anything.
        ASSERT_TRUE(AddIn::AddRoutineErrorHandling(module.Members().Item(c.routine), vbide::pk::Proc,
                                                   AddIn::CurrentHandlerStyle(), message))
            << c.label;
        Remove(module, c.routine);
        EXPECT_EQ(Text(module), c.expected) << c.label;
    }
}

// A block as a user may have left it, typed in directly, with no insertion run first.
struct EditedCase {
    const char* label;
    std::string code;
    std::string expected;
    const char* routine = "DoWork";
    int32_t type = vbide::ct::StdModule;
};

TEST_F(RemovalTest, EditedBlocks) {
    // The tail is cut from Exit_Routine down to the end of the routine, including lines the user
    // put there. Standard text goes only when both markers are present; with the end marker gone,
    // its extent is unknown and it stays. The Class_Terminate form needs both its opening If block
    // and the final ErrorRestore, and the module must be a class: the same lines in a form are
    // left alone.
    const EditedCase cases[] = {
        {"user lines in the tail go with it",
         Code({"Public Sub DoWork()", "    On Error GoTo Error_Routine", "", "    x = 1", "Exit_Routine:",
               "    Exit Sub", "Error_Routine:", "    MsgBox Err.Description", "    Resume Next", "End Sub"}),
         Code({"Public Sub DoWork()", "    x = 1", "End Sub"})},
        {"end marker deleted: the standard text stays",
         Code({"Public Sub DoWork()", "    On Error GoTo Error_Routine", kStart, "' checked", "", "    x = 1",
               "Exit_Routine:", "    Exit Sub", "End Sub"}),
         Code({"Public Sub DoWork()", kStart, "' checked", "", "    x = 1", "End Sub"})},
        {"labels in another letter case",
         Code({"Public Sub DoWork()", "    on error goto error_routine", "    x = 1",
               "exit_routine:", "    Exit Sub", "End Sub"}),
         Code({"Public Sub DoWork()", "    x = 1", "End Sub"})},
        {"a class's Class_Terminate form comes out",
         Code({"Private Sub Class_Terminate()", "    If Err.Number <> 0 Then", "        ErrorSave",
               "    End If", "    On Error Resume Next", "    Set m_items = Nothing", "    ErrorRestore",
               "End Sub"}),
         Code({"Private Sub Class_Terminate()", "    Set m_items = Nothing", "End Sub"}), "Class_Terminate",
         vbide::ct::ClassModule},
        {"the same lines in a form's routine are its own",
         Code({"Private Sub Class_Terminate()", "    If Err.Number <> 0 Then", "        ErrorSave",
               "    End If", "    On Error Resume Next", "    Set m_items = Nothing", "    ErrorRestore",
               "End Sub"}),
         Code({"Private Sub Class_Terminate()", "    If Err.Number <> 0 Then", "        ErrorSave",
               "    End If", "    On Error Resume Next", "    Set m_items = Nothing", "    ErrorRestore",
               "End Sub"}),
         "Class_Terminate", vbide::ct::VBForm},
        {"a class's own handling that merely ends in the restore call stays",
         Code({"Private Sub Class_Terminate()", "    On Error Resume Next", "    Set m_items = Nothing",
               "    ErrorRestore", "End Sub"}),
         Code({"Private Sub Class_Terminate()", "    On Error Resume Next", "    Set m_items = Nothing",
               "    ErrorRestore", "End Sub"}),
         "Class_Terminate", vbide::ct::ClassModule},
    };
    for (const auto& c : cases) {
        auto& module = Fresh(c.code, c.type);
        Remove(module, c.routine);
        EXPECT_EQ(Text(module), c.expected) << c.label;
    }
}

// Labels, statements and markers that stand in strings or comments are the
// user's text, not the block: none of them may cost a line.
TEST_F(RemovalTest, MentionsInStringsAndCommentsSurvive) {
    // The "note _" line continues its comment, so the next line is comment text although it starts
    // with what looks like the exit label. The marker words in the trailing comments stand behind
    // code, so those lines are not markers.
    const std::string body = Code({
        "    s = \"Exit_Routine: done\"",
        "    ' jumps to Exit_Routine: below",
        "    ' note _",
        "Exit_Routine: continues the comment above",
        "    Rem On Error GoTo Error_Routine",
        "    t = \"" + kStart + "\"",
        "    u = \"" + kEnd + "\"",
        "    y = 2 ' +++ added by qzaddin2 start +++",
        "    z = 3 ' +++ added by qzaddin2 end +++",
    });
    // Mentions in code lines that the insertion would refuse.
    const std::string refused =
        Code({"    MsgBox \"On Error GoTo Error_Routine\"", "    x = 1 ' On Error GoTo Error_Routine"});

    // Joined by hand because body and refused already hold several lines each.
    const std::string untouchedCode = "Public Sub DoWork()\r\n" + body + "\r\n" + refused + "\r\nEnd Sub";
    auto& untouched = Fresh(untouchedCode);
    Remove(untouched, "DoWork");
    EXPECT_EQ(Text(untouched), untouchedCode);

    // The same body without the refused lines, since either of those would stop the insertion.
    const std::string code = "Public Sub DoWork()\r\n" + body + "\r\nEnd Sub";
    auto& handled = Fresh(code);
    std::string message;
    ASSERT_TRUE(AddIn::AddRoutineErrorHandling(handled.Members().Item("DoWork"), vbide::pk::Proc,
                                               AddIn::CurrentHandlerStyle(), message))
        << message;
    // Between insertion and removal the routine must count as correctly handled, so the status
    // check has to see past the same mentions. It works on the text that RemoveComments returns.
    EXPECT_EQ(AddIn::GetRoutineStatus(handled, "DoWork", 0, AddIn::RemoveComments(handled, "DoWork", 0),
                                      AddIn::CurrentHandlerStyle()),
              AddIn::status::Ok);
    Remove(handled, "DoWork");
    EXPECT_EQ(Text(handled), code);

    // The user's label begins with the standard one, so a match on the beginning alone would take
    // this handler for a generated block.
    const std::string ownLabel = Code({"Public Sub DoWork()", "    On Error GoTo Error_Routine2", "    x = 1",
                                       "Error_Routine2:", "    Resume Next", "End Sub"});
    auto& own = Fresh(ownLabel);
    Remove(own, "DoWork");
    EXPECT_EQ(Text(own), ownLabel);
}

TEST_F(RemovalTest, MissingRoutineFailsWithTheChain) {
    auto& module = Fresh(Code({"Private m_count As Long", "", "Public Sub DoWork()", "End Sub"}));
    // A variable can be found as a member but has no routine to clean.
    const auto err = qztest::ErrorOf([&] { Remove(module, "m_count"); });
    EXPECT_EQ(err.number, 35);
    // Compares the start alone, as the rest of the chain comes from the routine that failed
    // further down.
    EXPECT_TRUE(err.source.starts_with("AddIn.RemoveOld(2):")) << err.source;
}

} // namespace
