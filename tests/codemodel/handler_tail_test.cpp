// The handler tail and the rules for entry routines.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "codemodel/handler_tail.h"
#include "codemodel/ide_fixture.h"

namespace {

using qztest::Code;

// Checks the lines that close a routine's error handler, and which routines count as entry
// routines that log an error instead of raising it again. The IDE tests build a one-component
// project with Build, then let Tail pass the routine's member to AddIn::LastBit, which returns the
// tail and sets `entry`. The handler style comes from process-wide settings, so a case has to
// change them before it calls Tail. The last test needs none of this: it fills the facts and the
// style by hand and calls the functions that describe, write and match a tail directly.
class HandlerTailTest : public qztest::IdeTest {
protected:
    // The component type must be one that has code, because Build dereferences the component's
    // CodeModule. A fixture that names no project type is a standard EXE.
    struct Fixture {
        int32_t componentType;
        std::string componentName;
        std::string code;
        std::vector<std::string> controls;
        int32_t projectType = vbide::prj::StandardExe;
    };
    // A project of its own for each fixture, active, holding the one component.
    vbide::CodeModule& Build(const Fixture& f) {
        // Counted up before use, so names run P1, P2 and so on; the loops build many projects in
        // the same IDE and each gets its own name.
        auto& p = ide.AddProject("P" + std::to_string(++m_projects), f.projectType);
        ide.SetActiveProject(&p);
        auto& component = ide.AddComponent(p, f.componentName, f.componentType, f.code);
        // Only the control's name varies between cases; it is what ties cmdOK_Click to a control
        // cmdOK.
        for (const auto& control : f.controls)
            ide.AddControl(component, "VB.CommandButton", control);
        return *component.CodeModule();
    }
    // `entry` is an output of LastBit. The style is read afresh at each call, so settings changed
    // after Build still take effect. Item raises error 9 when the fixture's code has no member of
    // that name.
    AddIn::HandlerTail Tail(vbide::CodeModule& module, const std::string& routine, int32_t kind, bool pattern,
                            bool& entry) {
        return AddIn::LastBit(module.Members().Item(routine), kind, AddIn::CurrentHandlerStyle(), pattern,
                              entry);
    }

private:
    int m_projects = 0;
};

// The routine is a Private Sub, so cases that need another scope or keyword write their code out.
// SubOf("Main") gives "Private Sub Main()", CR LF, "End Sub"; declarations go above it with an
// empty line between.
std::string SubOf(const std::string& name, const std::string& declarations = {}) {
    return (declarations.empty() ? "" : declarations + "\r\n\r\n") + "Private Sub " + name + "()\r\nEnd Sub";
}

struct EntryCase {
    const char* label;
    int32_t componentType;
    std::string code;
    std::string routine;
    std::vector<std::string> controls;
    int32_t projectType;
    bool expected;
};

// Neighbouring cases differ in one fact, to show which one decides. cmdOK_Click is an entry
// routine with a control cmdOK on the form and is none without it; m_obj_Changed needs the
// WithEvents in its variable's declaration.
TEST_F(HandlerTailTest, EntryRoutines) {
    using namespace vbide;
    // The underscore in the name matters: m_obj_Changed must be tied to m_obj, not to a variable
    // m. For controls the table expects the opposite, as cmd_Help_Click is no entry routine even
    // though cmd_Help exists.
    const std::string withEvents = "Private WithEvents m_obj As clsItem";
    // In a class module both the scope and the project type decide: this declaration makes
    // obj_Changed an entry routine in an ActiveX DLL, but not in a standard EXE or a control
    // project, and a private one does not do so even in the DLL.
    const std::string publicObj = "Public WithEvents obj As clsItem";
    const EntryCase cases[] = {
        {"form's own event", ct::VBForm, SubOf("Form_Load"), "Form_Load", {}, prj::StandardExe, true},
        {"MDI form's own event",
         ct::VBMDIForm,
         SubOf("MDIForm_Unload"),
         "MDIForm_Unload",
         {},
         prj::StandardExe,
         true},
        {"user document's own event",
         ct::DocObject,
         SubOf("UserDocument_Show"),
         "UserDocument_Show",
         {},
         prj::ActiveXExe,
         true},
        {"property page's own event",
         ct::PropPage,
         SubOf("PropertyPage_ApplyChanges"),
         "PropertyPage_ApplyChanges",
         {},
         prj::ActiveXControl,
         true},
        {"control's event",
         ct::VBForm,
         SubOf("cmdOK_Click"),
         "cmdOK_Click",
         {"cmdOK"},
         prj::StandardExe,
         true},
        {"no such control", ct::VBForm, SubOf("cmdOK_Click"), "cmdOK_Click", {}, prj::StandardExe, false},
        {"control with an underscore",
         ct::VBForm,
         SubOf("cmd_Help_Click"),
         "cmd_Help_Click",
         {"cmd_Help"},
         prj::StandardExe,
         false},
        {"WithEvents variable with an underscore",
         ct::VBForm,
         SubOf("m_obj_Changed", withEvents),
         "m_obj_Changed",
         {},
         prj::StandardExe,
         true},
        {"continued WithEvents declaration",
         ct::VBForm,
         SubOf("m_obj_Changed", "Private WithEvents _\r\n    m_obj As clsItem"),
         "m_obj_Changed",
         {},
         prj::StandardExe,
         true},
        {"variable without WithEvents",
         ct::VBForm,
         SubOf("m_obj_Changed", "Private m_obj As clsItem"),
         "m_obj_Changed",
         {},
         prj::StandardExe,
         false},
        {"class event in a standard EXE",
         ct::ClassModule,
         SubOf("obj_Changed", publicObj),
         "obj_Changed",
         {},
         prj::StandardExe,
         false},
        {"class event in a control project",
         ct::ClassModule,
         SubOf("obj_Changed", publicObj),
         "obj_Changed",
         {},
         prj::ActiveXControl,
         false},
        {"class event of a public WithEvents in a DLL",
         ct::ClassModule,
         SubOf("obj_Changed", publicObj),
         "obj_Changed",
         {},
         prj::ActiveXDll,
         true},
        {"class event of a private WithEvents",
         ct::ClassModule,
         SubOf("obj_Changed", "Private WithEvents obj As clsItem"),
         "obj_Changed",
         {},
         prj::ActiveXDll,
         false},
        {"Class_Initialize",
         ct::ClassModule,
         SubOf("Class_Initialize"),
         "Class_Initialize",
         {},
         prj::ActiveXDll,
         false},
        {"Sub Main", ct::StdModule, SubOf("Main"), "Main", {}, prj::StandardExe, true},
        {"Sub MAIN", ct::StdModule, SubOf("MAIN"), "MAIN", {}, prj::StandardExe, true},
        {"user control's own event",
         ct::UserControl,
         SubOf("UserControl_Initialize"),
         "UserControl_Initialize",
         {},
         prj::ActiveXControl,
         false},
    };
    for (const auto& c : cases) {
        auto& module = Build({c.componentType, "modX", c.code, c.controls, c.projectType});
        // Starts as the wrong answer, so a LastBit that leaves `entry` untouched fails the case.
        bool entry = !c.expected;
        const auto tail = Tail(module, c.routine, vbide::pk::Proc, false, entry);
        EXPECT_EQ(entry, c.expected) << c.label;
        // For these Subs the tail has a Resume line exactly when the routine is an entry routine;
        // the others raise the error on to their caller.
        EXPECT_EQ(tail.ResumeLine.empty(), !c.expected) << c.label;
    }
    // VBControls::Item raises error 9 for a name no control has, so a lookup that finds nothing
    // could leave that number behind. One check after the loop covers all the cases.
    EXPECT_EQ(vb::Err().Number(), 0); // the yes/no tests leave no error pending
}

// Being an entry routine is not enough for logging: a Function named Main is reported as one, yet
// its action line raises the error as in any other Function.
TEST_F(HandlerTailTest, FunctionMainIsNotLogged) {
    auto& module = Build({vbide::ct::StdModule, "modMain", "Function Main() As Long\r\nEnd Function", {}});
    bool entry = false;
    const auto tail = Tail(module, "Main", vbide::pk::Proc, false, entry);
    EXPECT_TRUE(entry);
    // ActionLine is the bare statement, without the tab that it has inside the tail's Text.
    EXPECT_EQ(tail.ActionLine,
              "Err.Raise Err.Number, \"modMain.Main(\" & Erl & \"):\" & Err.Source, Err.Description");
}

// `controls` comes last and has a default, so only the cases that need a control on the form name
// it.
struct TailCase {
    const char* label;
    int32_t componentType;
    const char* componentName;
    std::string code;
    const char* routine;
    int32_t kind;
    // Runs after the settings are loaded and before the tail is made; nullptr keeps them as
    // loaded.
    std::function<void()> settings;
    bool pattern;
    std::string expected;
    std::vector<std::string> controls = {};
};

// The raise line with the line number part, as the loaded settings write it.
// Raise("clsItem.Value(Get)") puts "clsItem.Value(Get)(" before Erl, so a property's kind stands
// ahead of the line number. No line break follows, as this is the last line of a tail.
std::string Raise(const std::string& qualified) {
    return "\tErr.Raise Err.Number, \"" + qualified + "(\" & Erl & \"):\" & Err.Source, Err.Description";
}
// Labels stand in the first column and the statement under them behind a tab. The text ends in CR
// LF, so the next piece can be added directly.
std::string Head(const char* exitLine) {
    return std::string("Exit_Routine:\r\n\t") + exitLine + "\r\nError_Routine:\r\n";
}

TEST_F(HandlerTailTest, TailText) {
    using namespace vbide;
    const auto assertLine = "\tDebug.Assert False\r\n";
    // Like assertLine it brings its own CR LF, so a case joins just the lines it expects; print
    // comes before assert.
    const std::string printDoWork =
        "\tDebug.Print \"Module1.DoWork\", Err.Number, Err.Source, Err.Description\r\n";
    const std::string doWork = "Public Sub DoWork()\r\nEnd Sub";
    const std::string click = SubOf("cmdOK_Click");
    // With g_iInclude at 0 only a private routine that is no entry routine loses its module's
    // name: Helper is raised as "Helper", while the public DoWork stays "Module1.DoWork" and the
    // entry routine Form_Load still logs "frmMain.Form_Load". In pattern mode the print and assert
    // lines appear even where the settings leave them out, and empty strings and the date, time
    // and user placeholders become "*". Placeholders work in either letter case.
    const TailCase cases[] = {
        {"public Sub", ct::StdModule, "Module1", doWork, "DoWork", pk::Proc, nullptr, false,
         Head("Exit Sub") + assertLine + Raise("Module1.DoWork")},
        {"private Function of a form", ct::VBForm, "frmMain",
         "Private Function Total() As Long\r\nEnd Function", "Total", pk::Proc, nullptr, false,
         Head("Exit Function") + assertLine + Raise("frmMain.Total")},
        {"public Property Get", ct::ClassModule, "clsItem",
         "Public Property Get Value() As Long\r\nEnd Property", "Value", pk::Get, nullptr, false,
         Head("Exit Property") + assertLine + Raise("clsItem.Value(Get)")},
        {"Property Let, include off", ct::ClassModule, "clsItem",
         "Private Property Let Name(ByVal s As String)\r\nEnd Property", "Name", pk::Let,
         [] { g_iInclude = 0; }, false, Head("Exit Property") + assertLine + Raise("Name(Let)")},
        {"Class_Terminate", ct::ClassModule, "clsItem", SubOf("Class_Terminate"), "Class_Terminate", pk::Proc,
         nullptr, false, "\tErrorRestore"},
        {"control's event",
         ct::VBForm,
         "frmMain",
         click,
         "cmdOK_Click",
         pk::Proc,
         nullptr,
         false,
         Head("Exit Sub") + assertLine + "\tErrorLog \"frmMain.cmdOK_Click\"\r\n\tResume Exit_Routine",
         {"cmdOK"}},
        {"Sub Main", ct::StdModule, "modMain", SubOf("Main"), "Main", pk::Proc, nullptr, false,
         Head("Exit Sub") + assertLine + "\tErrorLog \"modMain.Main\"\r\n\tResume Exit_Routine"},
        {"private Sub, include off", ct::StdModule, "Module1", SubOf("Helper"), "Helper", pk::Proc,
         [] { g_iInclude = 0; }, false, Head("Exit Sub") + assertLine + Raise("Helper")},
        {"public Sub, include off", ct::StdModule, "Module1", doWork, "DoWork", pk::Proc,
         [] { g_iInclude = 0; }, false, Head("Exit Sub") + assertLine + Raise("Module1.DoWork")},
        {"private entry Sub, include off", ct::VBForm, "frmMain", SubOf("Form_Load"), "Form_Load", pk::Proc,
         [] { g_iInclude = 0; }, false,
         Head("Exit Sub") + assertLine + "\tErrorLog \"frmMain.Form_Load\"\r\n\tResume Exit_Routine"},
        {"line off, no assert", ct::StdModule, "Module1", doWork, "DoWork", pk::Proc,
         [] {
             // Drops the bracketed Erl part, so the colon follows the routine's name directly;
             // Raise cannot be used for this case.
             g_iLine = 0;
             g_iDebug = 0;
         },
         false,
         Head("Exit Sub") + "\tErr.Raise Err.Number, \"Module1.DoWork:\" & Err.Source, Err.Description"},
        {"print before assert", ct::StdModule, "Module1", doWork, "DoWork", pk::Proc, [] { g_iPrint = 1; },
         false, Head("Exit Sub") + printDoWork + assertLine + Raise("Module1.DoWork")},
        {"pattern mode keeps print and assert", ct::StdModule, "Module1", doWork, "DoWork", pk::Proc,
         [] { g_iDebug = 0; }, true, Head("Exit Sub") + printDoWork + assertLine + Raise("Module1.DoWork")},
        {"empty parameters",
         ct::VBForm,
         "frmMain",
         click,
         "cmdOK_Click",
         pk::Proc,
         [] { g_sError.clear(); },
         false,
         Head("Exit Sub") + assertLine + "\tErrorLog \r\n\tResume Exit_Routine",
         {"cmdOK"}},
        {"suggested parameters",
         ct::VBForm,
         "frmMain",
         click,
         "cmdOK_Click",
         pk::Proc,
         [] { g_sError = "\"%r\", \"\", True"; },
         false,
         Head("Exit Sub") + assertLine +
             "\tErrorLog \"frmMain.cmdOK_Click\", \"\", True\r\n\tResume Exit_Routine",
         {"cmdOK"}},
        {"suggested parameters, pattern mode",
         ct::VBForm,
         "frmMain",
         click,
         "cmdOK_Click",
         pk::Proc,
         [] { g_sError = "\"%r\", \"\", True"; },
         true,
         Head("Exit Sub") +
             "\tDebug.Print \"frmMain.cmdOK_Click\", Err.Number, Err.Source, Err.Description\r\n" +
             assertLine + "\tErrorLog \"frmMain.cmdOK_Click\", \"*\", True\r\n\tResume Exit_Routine",
         {"cmdOK"}},
        {"date, time and user", ct::StdModule, "modMain", SubOf("Main"), "Main", pk::Proc,
         [] { g_sError = "\"%R\", \"%d\", \"%T\", \"%u\""; }, false,
         Head("Exit Sub") + assertLine +
             "\tErrorLog \"modMain.Main\", \"12/22/2026\", \"12/22/2026 2:05:09 PM\", \"tester\"\r\n"
             "\tResume Exit_Routine"},
        {"date, time and user, pattern mode", ct::StdModule, "modMain", SubOf("Main"), "Main", pk::Proc,
         [] { g_sError = "\"%r\", \"%D\", \"%t\", \"%U\""; }, true,
         Head("Exit Sub") + "\tDebug.Print \"modMain.Main\", Err.Number, Err.Source, Err.Description\r\n" +
             assertLine + "\tErrorLog \"modMain.Main\", \"*\", \"*\", \"*\"\r\n\tResume Exit_Routine"},
    };
    for (const auto& c : cases) {
        // The settings are globals, so they are loaded again before each case. Without this the
        // g_iLine = 0 of one case would carry over to "print before assert", which expects the
        // line number.
        AddIn::GetSettings(g_connection);
        if (c.settings) c.settings();
        auto& module = Build({c.componentType, c.componentName, c.code, c.controls});
        bool entry = false;
        EXPECT_EQ(Tail(module, c.routine, c.kind, c.pattern, entry).Text, c.expected) << c.label;
    }
}

// The description is read from the routine's facts alone, and both uses of it
// are plain functions: no IDE, no clock, no globals.
TEST(TailDescription, OneDescriptionGivesTheTextAndThePattern) {
    // What is not set here shows in the expected texts: the private Function is raised as "Total"
    // without its module, and the written text has no print or assert line, though the pattern has
    // both.
    AddIn::HandlerStyle style;
    style.routine = "ErrorLog";
    // Two placeholders share one string, so the pattern must replace each by itself: "%d %t"
    // becomes "* *", not a single "*".
    style.error = "\"%r\", \"\", \"%d %t\", \"%u\"";
    style.line = true;
    const std::string head = "Exit_Routine:\r\n\tExit Sub\r\nError_Routine:\r\n";
    const std::string print = "\tDebug.Print \"modMain.Main\", Err.Number, Err.Source, Err.Description\r\n";
    const std::string assertLine = "\tDebug.Assert False\r\n";
    const struct {
        const char* label;
        // Filled by position. The last two flags are easily swapped: first whether it is an entry
        // routine, then classTerminate.
        AddIn::RoutineFacts facts;
        std::string text, pattern;
    } cases[] = {
        {"entry Sub logs",
         {"modMain", "Main", "Sub", vbide::pk::Proc, vbide::scope::Private, true, false},
         head + "\tErrorLog \"modMain.Main\", \"\", \"1/2/2026 1/2/2026 3:04:05 AM\", \"ann\"\r\n\tResume "
                "Exit_Routine",
         head + print + assertLine +
             "\tErrorLog \"modMain.Main\", \"*\", \"* *\", \"*\"\r\n\tResume Exit_Routine"},
        {"private Function raises without the module's name",
         {"modMain", "Total", "Function", vbide::pk::Proc, vbide::scope::Private, false, false},
         "Exit_Routine:\r\n\tExit Function\r\nError_Routine:\r\n"
         "\tErr.Raise Err.Number, \"Total(\" & Erl & \"):\" & Err.Source, Err.Description",
         "Exit_Routine:\r\n\tExit Function\r\nError_Routine:\r\n"
         "\tDebug.Print \"Total\", Err.Number, Err.Source, Err.Description\r\n" +
             assertLine + "\tErr.Raise Err.Number, \"Total(\" & Erl & \"):\" & Err.Source, Err.Description"},
        {"Class_Terminate restores",
         {"clsItem", "Class_Terminate", "Sub", vbide::pk::Proc, vbide::scope::Private, false, true},
         "\tErrorRestore",
         "\tErrorRestore"},
    };
    for (const auto& c : cases) {
        const AddIn::TailDescription tail = AddIn::DescribeTail(c.facts, style);
        int asked = 0;
        // Counts its calls, so the test can tell how often writing a tail asks for the user's
        // name.
        const auto user = [&] {
            ++asked;
            return std::string("ann");
        };
        EXPECT_EQ(AddIn::WriteTail(tail, "1/2/2026", "1/2/2026 3:04:05 AM", user).Text, c.text) << c.label;
        EXPECT_EQ(AddIn::TailPattern(tail).Text, c.pattern) << c.label;
        // The name is asked for once even when the tail raises and does not contain it, as for
        // Total; the Class_Terminate tail does not ask at all. TailPattern has run by now too and
        // takes no such function.
        EXPECT_EQ(asked, c.facts.classTerminate ? 0 : 1) << c.label;
    }
}

} // namespace
