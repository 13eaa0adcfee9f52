// Inserting the error-handling block into a routine.
#include <gtest/gtest.h>

#include <functional>

#include "codemodel/ide_fixture.h"
#include "generator/insertion.h"
#include "util/messages.h"

namespace {

using qztest::Code;
using qztest::Text;

// The markers are spelled out here instead of being taken from the generator, so a change to their
// wording there shows up as a failing test.
const std::string kDashes(120, '-');
const std::string kStart =
    "'" + kDashes + " +++ added by qzaddin2 start +++ don't delete or change this line";
const std::string kEnd = "'" + kDashes + " +++ added by qzaddin2 end +++ don't delete or change this line";

// What the module holds of a text written with tabs: the editor re-lists
// leading tabs as spaces to the next stop of 4.
std::string AsListed(std::string_view text) {
    // Leading tabs start at column 0, so each is worth exactly four spaces: "\t\tErrorSave"
    // becomes eight spaces and the word.
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (c == '\t' && lineStart) {
            out.append(4, ' ');
            continue;
        }
        // The line start lasts until the first character that isn't a tab, and a line feed brings
        // it back. A tab further along a line is kept as it is.
        lineStart = c == '\n';
        out += c;
    }
    return out;
}

class InsertionTest : public qztest::IdeTest {
protected:
    bool Add(vbide::CodeModule& module, const char* routine, std::string& message,
             int32_t kind = vbide::pk::Proc) {
        // The style is read from the process-wide settings at each call, so a test sets those
        // before it calls this.
        return AddIn::AddRoutineErrorHandling(module.Members().Item(routine), kind,
                                              AddIn::CurrentHandlerStyle(), message);
    }
    void ExpectAdded(vbide::CodeModule& module, const char* routine, const std::string& expected,
                     const char* label) {
        // Starts with text in it to prove that a successful insertion clears the message.
        std::string message = "stale";
        EXPECT_TRUE(Add(module, routine, message)) << label;
        EXPECT_EQ(message, "") << label;
        EXPECT_EQ(Text(module), AsListed(expected)) << label;
    }
};

// Names Module1 and DoWork literally, so it fits just the cases that use that module and that
// routine. The Erl part is there because line reporting is on in the default settings.
const char* const kRaiseDoWork =
    "\tErr.Raise Err.Number, \"Module1.DoWork(\" & Erl & \"):\" & Err.Source, Err.Description";

TEST_F(InsertionTest, EachStyleWritesItsOwnBlock) {
    // Two sets of settings in one process, used in turn: each module gets the
    // block of the style it was given, whatever the process-wide values say.
    AddIn::HandlerStyle plain = AddIn::CurrentHandlerStyle();
    // Each switch has its trace in the block: debug writes Debug.Assert, line writes the Erl part,
    // and print writes Debug.Print. The two styles are alike but for print.
    plain.debug = false;
    plain.line = false;
    AddIn::HandlerStyle printing = plain;
    printing.print = true;
    // Set against both styles on purpose: if the generator looked at the global instead of the
    // style passed in, Debug.Assert would turn up below.
    g_iDebug = 1;
    auto& first = StdModule(Code({"Sub A()", "x = 1", "End Sub"}));
    auto& second = StdModule(Code({"Sub B()", "x = 1", "End Sub"}));
    std::string message;
    ASSERT_TRUE(AddIn::AddRoutineErrorHandling(first.Members().Item("A"), vbide::pk::Proc, plain, message));
    ASSERT_TRUE(
        AddIn::AddRoutineErrorHandling(second.Members().Item("B"), vbide::pk::Proc, printing, message));
    for (auto* module : {&first, &second}) {
        EXPECT_EQ(Text(*module).find("Debug.Assert"), std::string::npos) << Text(*module);
        EXPECT_EQ(Text(*module).find("& Erl &"), std::string::npos) << Text(*module);
    }
    EXPECT_EQ(Text(first).find("Debug.Print"), std::string::npos) << Text(first);
    EXPECT_NE(Text(second).find("Debug.Print"), std::string::npos) << Text(second);
}

// Covers the three kinds of block: a plain routine raises the error on to its caller, a class's
// Class_Terminate saves and restores a pending error, and an entry routine logs the error and
// resumes at its exit.
TEST_F(InsertionTest, WorkedExamples) {
    auto& doWork = StdModule(Code({"Public Sub DoWork()", "x = 1", "End Sub"}));
    // The empty line under On Error comes from the header text, which ends in a line break of its
    // own.
    ExpectAdded(doWork, "DoWork",
                Code({"Public Sub DoWork()", "\tOn Error GoTo Error_Routine", "", "x = 1", "Exit_Routine:",
                      "\tExit Sub", "Error_Routine:", "\tDebug.Assert False", kRaiseDoWork, "End Sub"}),
                "public Sub");

    // This form has no labels and no exit tail. ErrorSave must come before On Error Resume Next,
    // because that statement clears Err and the pending error would be lost.
    auto& cls = Module("clsItem", vbide::ct::ClassModule,
                       Code({"Private Sub Class_Terminate()", "Set m_items = Nothing", "End Sub"}));
    ExpectAdded(
        cls, "Class_Terminate",
        Code({"Private Sub Class_Terminate()", "\tIf Err.Number <> 0 Then", "\t\tErrorSave", "\tEnd If",
              "\tOn Error Resume Next", "Set m_items = Nothing", "\tErrorRestore", "End Sub"}),
        "Class_Terminate");

    auto& form = ide.AddComponent(project, "frmMain", vbide::ct::VBForm,
                                  Code({"Private Sub cmdOK_Click()", "Unload Me", "End Sub"}));
    // Puts a control named cmdOK on the form, so that cmdOK_Click is the event routine of
    // something that exists.
    ide.AddControl(form, "VB.CommandButton", "cmdOK");
    ExpectAdded(*form.CodeModule(), "cmdOK_Click",
                Code({"Private Sub cmdOK_Click()", "\tOn Error GoTo Error_Routine", "", "Unload Me",
                      "Exit_Routine:", "\tExit Sub", "Error_Routine:", "\tDebug.Assert False",
                      "\tErrorLog \"frmMain.cmdOK_Click\"", "\tResume Exit_Routine", "End Sub"}),
                "entry routine");
}

// The header exactly as it is handed to InsertLines (the tail's text is LastBit's, tested with it).
TEST(HandlerHeader, Shapes) {
    // Without standard text there are no markers either, and the second argument makes no
    // difference.
    EXPECT_EQ(AddIn::HandlerHeader("", true, false), "\tOn Error GoTo Error_Routine\r\n");
    EXPECT_EQ(AddIn::HandlerHeader("", false, false), "\tOn Error GoTo Error_Routine\r\n");
    // The second argument puts the standard text after the On Error line when true and before it
    // when false, as the next check shows.
    EXPECT_EQ(AddIn::HandlerHeader("' std", true, false),
              "\tOn Error GoTo Error_Routine\r\n" + kStart + "\r\n' std\r\n" + kEnd + "\r\n");
    EXPECT_EQ(AddIn::HandlerHeader("' std", false, false),
              kStart + "\r\n' std\r\n" + kEnd + "\r\n\tOn Error GoTo Error_Routine\r\n");
    // The third argument selects the Class_Terminate form. It ignores the standard text even when
    // some is given, and it has no closing line break, so no empty line follows it in the module.
    EXPECT_EQ(AddIn::HandlerHeader("' std", true, true),
              "\tIf Err.Number <> 0 Then\r\n\t\tErrorSave\r\n\tEnd If\r\n\tOn Error Resume Next");
}

// One insertion with its settings. The expected text is written with tabs and goes through
// AsListed before it is compared.
struct PlacementCase {
    const char* label;
    // Runs after the settings have been reloaded; null keeps the loaded values.
    std::function<void()> settings;
    std::string code;
    std::string expected;
    const char* routine = "DoWork";
    int32_t componentType = vbide::ct::StdModule;
};

TEST_F(InsertionTest, Placement) {
    // Several lines in one string without a closing line break, so that the result can stand as a
    // single entry in a Code list.
    const auto tail = [](const char* exitLine = "\tExit Sub") {
        return std::string("Exit_Routine:\r\n") + exitLine +
               "\r\nError_Routine:\r\n\tDebug.Assert False\r\n" + kRaiseDoWork;
    };
    // Sets the text alone. Its place stays at the loaded setting, which is after the On Error
    // line.
    const auto std1 = [] { g_sAdd = "' checked"; };
    // The header goes below a comment block that opens the routine, and the user's own empty line
    // there stays, which is why that case expects two in a row. Neither a handling statement in a
    // whole-line comment nor a leftover marker counts as existing handling, so those routines
    // still get their block.
    const PlacementCase cases[] = {
        {"empty routine: header above the tail", nullptr, Code({"Public Sub DoWork()", "End Sub"}),
         Code({"Public Sub DoWork()", "\tOn Error GoTo Error_Routine", "", tail(), "End Sub"})},
        {"under a leading comment block", nullptr,
         Code({"Public Sub DoWork()", "' why", "", "x = 1", "End Sub"}),
         Code({"Public Sub DoWork()", "' why", "\tOn Error GoTo Error_Routine", "", "", "x = 1", tail(),
               "End Sub"})},
        {"standard text, after off",
         [&] {
             // With the switch at 0 the text and its markers move above the On Error line.
             std1();
             g_iAfter = 0;
         },
         Code({"Public Sub DoWork()", "x = 1", "End Sub"}),
         Code({"Public Sub DoWork()", kStart, "' checked", kEnd, "\tOn Error GoTo Error_Routine", "", "x = 1",
               tail(), "End Sub"})},
        {"standard text, after on", std1, Code({"Public Sub DoWork()", "x = 1", "End Sub"}),
         Code({"Public Sub DoWork()", "\tOn Error GoTo Error_Routine", kStart, "' checked", kEnd, "", "x = 1",
               tail(), "End Sub"})},
        {"multi-line standard text with placeholders in any case",
         [] { g_sAdd = "' %R by %u\r\n' on %D at %t"; }, Code({"Public Sub DoWork()", "x = 1", "End Sub"}),
         Code({"Public Sub DoWork()", "\tOn Error GoTo Error_Routine", kStart, "' Module1.DoWork by tester",
               "' on 12/22/2026 at 12/22/2026 2:05:09 PM", kEnd, "", "x = 1", tail(), "End Sub"})},
        {"Class_Terminate of a form is ordinary", nullptr, Code({"Public Sub Class_Terminate()", "End Sub"}),
         Code({"Public Sub Class_Terminate()", "\tOn Error GoTo Error_Routine", "",
               "Exit_Routine:", "\tExit Sub", "Error_Routine:", "\tDebug.Assert False",
               "\tErr.Raise Err.Number, \"Module1.Class_Terminate(\" & Erl & \"):\" & Err.Source, "
               "Err.Description",
               "End Sub"}),
         "Class_Terminate", vbide::ct::VBForm},
        {"handling mentioned in a whole-line comment", nullptr,
         Code({"Public Sub DoWork()", "x = 1", "' On Error Resume Next", "End Sub"}),
         Code({"Public Sub DoWork()", "\tOn Error GoTo Error_Routine", "", "x = 1", "' On Error Resume Next",
               tail(), "End Sub"})},
        {"a marker left in the routine", nullptr, Code({"Public Sub DoWork()", "x = 1", kStart, "End Sub"}),
         Code({"Public Sub DoWork()", "\tOn Error GoTo Error_Routine", "", "x = 1", kStart, tail(),
               "End Sub"})},
        {"a marker in the routine below", nullptr,
         Code({"Public Sub DoWork()", "x = 1", "End Sub", "", "Sub Other()", kStart, "End Sub"}),
         Code({"Public Sub DoWork()", "\tOn Error GoTo Error_Routine", "", "x = 1", tail(), "End Sub", "",
               "Sub Other()", kStart, "End Sub"})},
    };
    for (const auto& c : cases) {
        // Loads the settings afresh, so that the standard text or switch set by one case doesn't
        // reach the next.
        AddIn::GetSettings(g_connection);
        if (c.settings) c.settings();
        // The expected text contains the module name, so every case needs a component called
        // Module1, and a project of its own to hold it. The pointer difference is the index of the
        // case, which works because c is a reference into the array.
        auto& p = ide.AddProject("P" + std::to_string(&c - cases));
        auto& module = *ide.AddComponent(p, "Module1", c.componentType, c.code).CodeModule();
        ExpectAdded(module, c.routine, c.expected, c.label);
    }
}

TEST_F(InsertionTest, RefusalsChangeNothing) {
    struct Refusal {
        const char* label;
        std::string code;
        // The number of the message that explains the refusal.
        int16_t message;
    };
    // Standard handling is recognised in any letter case and gets a different message from other
    // handling. In a trailing comment it still counts, unlike in a comment that fills the whole
    // line.
    const Refusal cases[] = {
        {"other handling", Code({"Sub A()", "On Error Resume Next", "End Sub"}), AddIn::msg::SomeHandling},
        {"standard handling", Code({"Sub A()", "On Error GoTo Error_Routine", "End Sub"}),
         AddIn::msg::AlreadyHandled},
        {"standard handling in a trailing comment",
         Code({"Sub A()", "x = 1 ' on error goto error_routine", "End Sub"}), AddIn::msg::AlreadyHandled},
    };
    for (const auto& c : cases) {
        auto& module = Module("m" + std::to_string(&c - cases), vbide::ct::StdModule, c.code);
        std::string message;
        // A refusal returns false, gives its reason and leaves the text as it was; all three are
        // checked because a caller may rely on any of them.
        EXPECT_FALSE(Add(module, "A", message)) << c.label;
        EXPECT_EQ(message, AddIn::GetMessage(c.message)) << c.label;
        EXPECT_EQ(Text(module), c.code) << c.label;
    }
}

// The routines the handling calls with an error pending get none of their own.
TEST_F(InsertionTest, TheRoutinesTheHandlingCallsAreLeftAlone) {
    // The names ErrorSave and ErrorRestore are reserved in any letter case and for functions as
    // well as subs. The name of the logging routine follows the setting: with "LogIt" it is LogIt
    // that is refused, and ErrorLog becomes ordinary. An empty setting must not match an ordinary
    // routine.
    const struct {
        const char* routineSetting;
        int32_t componentType;
        std::string code;
        const char* routine;
        int32_t kind;
        bool refused;
    } cases[] = {
        {"ErrorLog", vbide::ct::StdModule,
         Code({"Public Sub ErrorLog(ByVal s As String)", "x = 1", "End Sub"}), "ErrorLog", vbide::pk::Proc,
         true},
        {"ErrorLog", vbide::ct::StdModule, Code({"Public Sub errorsave()", "x = 1", "End Sub"}), "errorsave",
         vbide::pk::Proc, true},
        {"ErrorLog", vbide::ct::ClassModule,
         Code({"Public Function ErrorRestore()", "x = 1", "End Function"}), "ErrorRestore", vbide::pk::Proc,
         true},
        {"LogIt", vbide::ct::StdModule, Code({"Sub LogIt()", "x = 1", "End Sub"}), "LogIt", vbide::pk::Proc,
         true},
        // Another logging routine: ErrorLog is an ordinary routine then.
        {"LogIt", vbide::ct::StdModule, Code({"Sub ErrorLog()", "x = 1", "End Sub"}), "ErrorLog",
         vbide::pk::Proc, false},
        {"", vbide::ct::StdModule, Code({"Sub A()", "x = 1", "End Sub"}), "A", vbide::pk::Proc, false},
        // A property of the name is never called as the handling calls its routines.
        {"ErrorLog", vbide::ct::ClassModule,
         Code({"Public Property Get ErrorLog() As Long", "x = 1", "End Property"}), "ErrorLog",
         vbide::pk::Get, false},
    };
    for (const auto& c : cases) {
        // Every row sets this, so no row depends on the one before it.
        g_sRoutine = c.routineSetting;
        auto& module = Module("m" + std::to_string(&c - cases), c.componentType, c.code);
        std::string message;
        const std::string label = std::string(c.routine) + " with routine=" + c.routineSetting;
        EXPECT_EQ(Add(module, c.routine, message, c.kind), !c.refused) << label;
        // For accepted rows it is enough that the insertion went ahead; the shape of the block is
        // tested above.
        if (!c.refused) continue;
        // The message repeats the name as it is written in the row, for example "errorsave".
        EXPECT_EQ(message, AddIn::GetMessage(AddIn::msg::ErrorRoutineLeftAlone, {c.routine})) << label;
        EXPECT_EQ(Text(module), c.code) << label;
    }
}

TEST_F(InsertionTest, LetsMessagesThroughOnceAndFailsForAMissingRoutine) {
    auto& module = StdModule(Code({"Private m_count As Long", "", "Public Sub DoWork()", "End Sub"}));
    std::string message;
    ASSERT_TRUE(Add(module, "DoWork", message));
    // One insertion yields to the message queue exactly once.
    EXPECT_EQ(platform.system.doEventsCalls, 1);

    // Taken after the successful insertion, so the comparison at the end shows that the failed
    // call changed nothing more.
    const std::string before = Text(module);
    // m_count is a member of the module but a variable, so the failure comes when its first and
    // last lines are looked up.
    const auto err = qztest::ErrorOf([&] { Add(module, "m_count", message); });
    EXPECT_EQ(err.number, 35);
    // The source is a chain with the outermost routine first, each followed by the step it had
    // reached. The check stops at the second colon and leaves open what the failing call below
    // adds.
    EXPECT_TRUE(err.source.starts_with("AddIn.AddRoutineErrorHandling(4):AddIn.FirstAndLast(1):"))
        << err.source;
    EXPECT_EQ(Text(module), before);
}

} // namespace
