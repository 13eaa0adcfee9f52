// The action toolbars of the main window: module actions chosen by status,
// routine actions on the marked rows, confirmations, refusals and failures.
#include <gtest/gtest.h>

#include "ui/frm_qzaddin_fixture.h"
#include "util/messages.h"

namespace {

using qztest::Lines;
using qztest::Rows;
using qztest::RowsOf;

namespace mb = platform::mb;

// Button positions, counted from 1, so the order here has to match the order on the toolbars. The
// tests press both toolbars with the same numbers, Delete just on the routine one.
enum Module1Button { AddEH = 1, ReplaceEH, RemoveEH, AddLines, RemoveLines, Indent, Delete };

// Module1 brings routines of the various statuses, and Module2 is a plain module to switch to.
// Tests compare three things after an action: the code, the rows the window shows, and the rows it
// shows once the module is listed again.
class ActionsTest : public qztest::MainWindowTest {
protected:
    // Bound before a window is opened, so a test can compare the code itself with what the window
    // makes of it.
    ActionsTest() : module1(Component("Module1", qztest::EveryStatusModule("Module1"))) {
        Component("Module2", Lines({"Public Sub Other()", "\tx = 1", "End Sub"}));
    }
    void OpenOn(const std::string& module) {
        Open(1);
        ClickModule(module);
    }
    // Takes the third column. Element 0 belongs to the declarations row, whose status is empty, so
    // the first routine is element 1.
    std::vector<std::string> Statuses() {
        std::vector<std::string> column;
        for (const auto& row : RowsOf(Routines()))
            column.push_back(row[2]);
        return column;
    }
    // The statuses as a fresh listing of the module finds them in its code.
    std::vector<std::string> RelistedStatuses(const std::string& module) {
        // Going to another module first makes the second click a change of module, so a status
        // that an action merely wrote into its row is not enough to pass.
        ClickModule("Module2");
        ClickModule(module);
        return Statuses();
    }
    // List items count from 1, unlike the vectors that RowsOf returns.
    int32_t MarkedRows() {
        int32_t marked = 0;
        for (int32_t i = 1; i <= Routines().ItemCount(); ++i)
            marked += Routines().Item(i).Selected() ? 1 : 0;
        return marked;
    }
    // Looks the routine up by name at each call, so the text is right even after an action has
    // moved the lines above it. Kind 0 is a plain Sub or Function.
    std::string Routine(vbide::VBComponent& component, const std::string& name, int32_t kind = 0) {
        vbide::CodeModule& code = *component.CodeModule();
        return code.Lines(code.ProcStartLine(name, kind), code.ProcCountLines(name, kind));
    }

    vbide::VBComponent& module1;
};

TEST_F(ActionsTest, ModuleAddGivesHandlingToTheMissingRoutinesOnly) {
    OpenOn("Module1");
    const std::string partial = Routine(module1, "Partial");
    const std::string extra = Routine(module1, "Extra");
    PressModuleButton(AddEH);
    // Three routines go from MISSING to OK. The ones that read SOME, IN ERROR and EXTRA CODE keep
    // their status, since an add leaves them to the other actions.
    const std::vector<std::string> after{"", "OK", "SOME", "OK", "IN ERROR", "EXTRA CODE", "OK", "OK"};
    EXPECT_EQ(Statuses(), after);
    // The counts follow the statuses above: four OK, one SOME, two for IN ERROR and EXTRA CODE
    // together, none MISSING. They add up to the seven routines, as the declarations row is not
    // counted.
    EXPECT_EQ(RowsOf(Modules())[0], (std::vector<std::string>{"Module1", "4", "1", "2", "0"}));
    EXPECT_EQ(Modules().Item(1).SmallIcon(), 2);
    EXPECT_EQ(MarkedRows(), 0);
    EXPECT_EQ(Text1(), "");
    EXPECT_EQ(Routine(module1, "Partial"), partial);
    EXPECT_EQ(Routine(module1, "Extra"), extra);
    EXPECT_EQ(RelistedStatuses("Module1"), after) << Text(module1);
    EXPECT_TRUE(platform.box.shown.empty());
}

TEST_F(ActionsTest, ModuleReplaceAsksBeforeTouchingExtraCode) {
    struct Case {
        int32_t answer;
        const char* extraAfter;
    };
    // Each answer gets a module of its own, named after the answer's number, because a replace
    // changes the code that the next round would start from.
    for (const Case c : {Case{mb::AnswerNo, "EXTRA CODE"}, Case{mb::AnswerYes, "OK"}}) {
        auto& module = Component("Rep" + std::to_string(c.answer),
                                 qztest::EveryStatusModule("Rep" + std::to_string(c.answer)));
        const std::string partial = Routine(module, "Partial");
        platform.box.shown.clear();
        platform.box.answers = {c.answer};
        OpenOn(module.Name());
        PressModuleButton(ReplaceEH);
        // One question covers the whole module, not one for each routine.
        ASSERT_EQ(platform.box.shown.size(), 1u);
        EXPECT_EQ(platform.box.shown[0].text.substr(0, 13), "Are you sure?");
        EXPECT_EQ(platform.box.shown[0].style, 292 | mb::SystemModal);
        // The answer decides about the extra code alone: the routine IN ERROR becomes OK even
        // after a No, and Partial keeps its SOME even after a Yes.
        EXPECT_EQ(Statuses(),
                  (std::vector<std::string>{"", "OK", "SOME", "OK", "OK", c.extraAfter, "OK", "OK"}))
            << c.answer;
        EXPECT_EQ(Routine(module, "Partial"), partial);
        EXPECT_EQ(RelistedStatuses(module.Name()), Statuses());
        // The next round adds another module, so it needs a window opened after that.
        ui::UnloadMainWindow(g_connection);
    }
}

TEST_F(ActionsTest, RemovingExtraCodeAnsweredNoKeepsTheRoutine) {
    OpenOn("Module1");
    const std::string before = Text(module1);
    MarkRoutines({"Extra"});
    platform.box.answers = {mb::AnswerNo};
    PressRoutineButton(RemoveEH);
    EXPECT_EQ(Text(module1), before);
    EXPECT_EQ(Status("Extra"), "EXTRA CODE");
    // The routine stays in view with the caret at its end, where the tail is.
    auto& text1 = Get<ui::TextBox>("Text1");
    EXPECT_EQ(text1.Text(), Routine(module1, "Extra"));
    // SelStart counts from 0, so the length of the text is the position behind its last character.
    EXPECT_EQ(text1.SelStart(), static_cast<int32_t>(text1.Text().size()));
}

TEST_F(ActionsTest, RemoveAndLineNumbersActOnTheMarkedRoutinesOnly) {
    OpenOn("Module1");
    const std::string bare = Routine(module1, "Bare");
    MarkRoutines({"Good", "Broken"});
    PressRoutineButton(RemoveEH);
    // Good and Broken join the three routines that were MISSING before, which makes the five in
    // the module row below. Its third count falls to one, for Extra.
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"", "MISSING", "SOME", "MISSING", "MISSING", "EXTRA CODE",
                                                    "MISSING", "MISSING"}));
    EXPECT_EQ(RowsOf(Modules())[0], (std::vector<std::string>{"Module1", "0", "1", "1", "5"}));
    // The last marked row stays shown.
    EXPECT_EQ(Text1(), Routine(module1, "Broken"));
    EXPECT_EQ(Routine(module1, "Bare"), bare);

    // The declarations row is marked along with Bare to show that numbering passes over it and
    // still reaches the routine.
    MarkRoutines({"(Declarations)", "Bare"});
    const std::string declarations =
        module1.CodeModule()->Lines(1, module1.CodeModule()->CountOfDeclarationLines());
    PressRoutineButton(AddLines);
    EXPECT_NE(Routine(module1, "Bare").find("1       x = 1"), std::string::npos) << Routine(module1, "Bare");
    EXPECT_EQ(module1.CodeModule()->Lines(1, module1.CodeModule()->CountOfDeclarationLines()), declarations);
    PressRoutineButton(RemoveLines);
    // Adding and then removing the numbers must give back the same text, down to the blanks.
    EXPECT_EQ(Routine(module1, "Bare"), bare);
}

// The logging routine and ErrorSave / ErrorRestore read OK and get no handling
// from a module action; marked by hand, the window says why they stay as they
// are. A block an older run gave one goes with a replace and does not come back.
TEST_F(ActionsTest, TheRoutinesTheHandlingCallsAreLeftAlone) {
    // ErrorSave carries a full handling block, ErrorLog just a Resume Next, and ErrorRestore
    // nothing, yet all three are expected to read OK. Bare is there to show that the module
    // actions still work on an ordinary routine.
    auto& module =
        Component("modLog", Lines({"Option Explicit",
                                   "",
                                   "Public Sub ErrorLog(ByVal s As String)",
                                   "\tOn Error Resume Next",
                                   "\tIf s = \"\" Then GoTo Exit_Routine",
                                   "\tMsgBox s",
                                   "Exit_Routine:",
                                   "End Sub",
                                   "",
                                   "Public Sub ErrorSave()",
                                   "\tOn Error GoTo Error_Routine",
                                   "",
                                   "\tm_n = Err.Number",
                                   "Exit_Routine:",
                                   "\tExit Sub",
                                   "Error_Routine:",
                                   "\tDebug.Assert False",
                                   "\tErr.Raise Err.Number, \"modLog.ErrorSave(\" & Erl & \"):\" & "
                                   "Err.Source, Err.Description",
                                   "End Sub",
                                   "",
                                   "Public Sub ErrorRestore()",
                                   "\tErr.Number = m_n",
                                   "End Sub",
                                   "",
                                   "Public Sub Bare()",
                                   "\tx = 1",
                                   "End Sub"}));
    const std::string errorLog = Routine(module, "ErrorLog"), errorRestore = Routine(module, "ErrorRestore");
    OpenOn("modLog");
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"", "OK", "OK", "OK", "MISSING"}));
    // Element 2, because Module1 and Module2 from the fixture are listed first.
    EXPECT_EQ(RowsOf(Modules())[2], (std::vector<std::string>{"modLog", "3", "0", "0", "1"}));

    PressModuleButton(AddEH);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"", "OK", "OK", "OK", "OK"}));
    EXPECT_TRUE(Boxes().empty());
    PressModuleButton(ReplaceEH);
    const std::string leftAlone = AddIn::GetMessage(AddIn::msg::ErrorRoutineLeftAlone, {"ErrorSave"});
    // ErrorSave alone is reported, because it had a block to lose. ErrorLog and ErrorRestore are
    // passed over without a box in a module action.
    EXPECT_EQ(Boxes(), std::vector<std::string>{leftAlone});
    EXPECT_EQ(Routine(module, "ErrorSave").find("Error_Routine"), std::string::npos) << Text(module);
    // The routine's own statement survives the loss of the block; its tab is listed as four
    // blanks.
    EXPECT_NE(Routine(module, "ErrorSave").find("    m_n = Err.Number"), std::string::npos) << Text(module);
    PressModuleButton(RemoveEH);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"", "OK", "OK", "OK", "MISSING"}));
    EXPECT_EQ(Routine(module, "ErrorLog"), errorLog);
    EXPECT_EQ(Routine(module, "ErrorRestore"), errorRestore);

    // By hand: each says why on an add or a replace; a remove finds nothing of its own to take out.
    platform.box.shown.clear();
    // Taken after the module actions, because ErrorSave has lost its block by now and the text
    // differs from the one loaded.
    const std::string before = Text(module);
    MarkRoutines({"ErrorLog", "ErrorRestore"});
    PressRoutineButton(AddEH);
    PressRoutineButton(ReplaceEH);
    PressRoutineButton(RemoveEH);
    EXPECT_EQ(Text(module), before);
    const std::string log = AddIn::GetMessage(AddIn::msg::ErrorRoutineLeftAlone, {"ErrorLog"});
    const std::string restore = AddIn::GetMessage(AddIn::msg::ErrorRoutineLeftAlone, {"ErrorRestore"});
    // The add gives two boxes and the replace two more, in row order. The remove adds none.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{log, restore, log, restore}));
    EXPECT_EQ(platform.box.shown[0].style, mb::Information | mb::SystemModal);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"", "OK", "OK", "OK", "MISSING"}));
    EXPECT_EQ(RelistedStatuses("modLog"), Statuses());
}

TEST_F(ActionsTest, RoutineButtonsWithNoRowMarkedChangeNothing) {
    OpenOn("Module1");
    const std::string before = Text(module1);
    // Delete is not in this list; the six buttons here are expected to do nothing and show
    // nothing.
    for (int32_t button : {AddEH, ReplaceEH, RemoveEH, AddLines, RemoveLines, Indent}) {
        PressRoutineButton(button);
        EXPECT_EQ(Text(module1), before) << button;
    }
    EXPECT_TRUE(platform.box.shown.empty());
    // Seven routines and the declarations row, so the list itself is intact too.
    EXPECT_EQ(Routines().ItemCount(), 8);
}

TEST_F(ActionsTest, IndentTidiesTheDeclarationsRowAndRoutines) {
    auto& messy =
        Component("modMessy", Lines({"Option Explicit", "Private Type tPoint", "x As Long", "End Type", "",
                                     "Public Sub Work()", "If x Then", "y = 1", "End If", "End Sub"}));
    OpenOn("modMessy");
    MarkRoutines({"(Declarations)"});
    PressRoutineButton(Indent);
    EXPECT_EQ(messy.CodeModule()->Lines(3, 1), "    x As Long");
    // The declarations row stands for the declarations alone, so Work keeps its layout until the
    // module action below.
    EXPECT_EQ(Routine(messy, "Work").find("    If x Then"), std::string::npos);

    PressModuleButton(Indent);
    EXPECT_NE(Routine(messy, "Work").find("    If x Then\r\n        y = 1"), std::string::npos)
        << Routine(messy, "Work");
    EXPECT_EQ(MarkedRows(), 0);
}

TEST_F(ActionsTest, DeleteRemovesTheMarkedRoutinesAfterTheConfirmation) {
    auto& module = Component("modDel", Lines({"Option Explicit", "", "' first", "Public Sub First()",
                                              "End Sub", "", "Public Sub Second()", "\tx = 1", "End Sub", "",
                                              "' third", "Public Sub Third()", "End Sub"}));
    OpenOn("modDel");
    // The declarations row is marked as well but names no routine, so its text has to outlive the
    // Yes below.
    MarkRoutines({"(Declarations)", "First", "Third"});
    const std::string before = Text(module);

    platform.box.answers = {mb::AnswerNo};
    PressRoutineButton(Delete);
    ASSERT_EQ(platform.box.shown.size(), 1u);
    EXPECT_EQ(platform.box.shown[0].text, "Are you sure?\r\n\r\nThe routines will be deleted.");
    EXPECT_EQ(platform.box.shown[0].style, 260 | mb::Exclamation | mb::SystemModal);
    EXPECT_EQ(Text(module), before);
    // A No leaves the declarations row and the three routines listed.
    EXPECT_EQ(Routines().ItemCount(), 4);

    platform.box.answers = {mb::AnswerYes};
    PressRoutineButton(Delete);
    // A routine goes together with the comment and the blank line above it: `' first` and `'
    // third` disappear, and one blank line is left between Option Explicit and Second.
    EXPECT_EQ(Text(module), Lines({"Option Explicit", "", "Public Sub Second()", "    x = 1", "End Sub"}));
    EXPECT_EQ(RowsOf(Routines()), (Rows{{"(Declarations)", "", ""}, {"Second", "", "MISSING"}}));
    const ui::ListItem& row = RowNamed(Modules(), "modDel");
    // SubItem counts the columns behind the name from 1, so 4 is the MISSING count, here for
    // Second.
    EXPECT_EQ(row.SubItem(4), "1");
    EXPECT_EQ(row.SmallIcon(), 2);
}

TEST_F(ActionsTest, RefusalsOfBothToolbars) {
    // No module chosen: the module toolbar asks for one.
    Open(1);
    PressModuleButton(AddEH);
    ASSERT_EQ(Boxes(), (std::vector<std::string>{"Select a module first."}));
    // The routine toolbar does not ask: without any module row its lookup fails and is reported.
    ui::UnloadMainWindow(g_connection);
    Open(0);
    ASSERT_TRUE(Get<ui::TabStrip>("TabStrip1").ClickTab(3));
    PressRoutineButton(AddEH);
    // The box list was not cleared, so the refusal from above is still entry 0 and the report is
    // entry 1.
    ASSERT_EQ(platform.box.shown.size(), 2u);
    EXPECT_NE(platform.box.shown[1].text.find("Function: frmQZAddIn.Toolbar2_ButtonClick"),
              std::string::npos);
    // Error 91 is VB's Object variable or With block variable not set.
    EXPECT_NE(platform.box.shown[1].text.find("Error Number: 91"), std::string::npos);

    // A read-only module: both toolbars refuse and nothing changes.
    vbide::VBProject& loaded =
        LoadedProject({{"modLocked", Lines({"Public Sub Bare()", "\tx = 1", "End Sub"}), true}});
    // Made the active project before the window is opened again, so that modLocked can be clicked
    // in its list.
    ide.SetActiveProject(&loaded);
    ui::UnloadMainWindow(g_connection);
    OpenOn("modLocked");
    vbide::VBComponent& locked = loaded.VBComponents().Item("modLocked");
    const std::string before = Text(locked);
    MarkRoutines({"Bare"});
    platform.box.shown.clear();
    PressModuleButton(AddEH);
    PressRoutineButton(AddEH);
    PressRoutineButton(Delete);
    // One refusal for each press. No question is among them, so Delete is refused before it asks
    // for a confirmation.
    EXPECT_EQ(Boxes(), std::vector<std::string>(3, "A read-only module cannot be updated."));
    EXPECT_EQ(Text(locked), before);
    EXPECT_EQ(Status("Bare"), "MISSING");
}

TEST_F(ActionsTest, AFailureStopsTheActionAtItsRowAndIsReported) {
    OpenOn("Module1");
    // The rows are worked from top to bottom, and Broken lies between the other two: Bare shows
    // what happens before the failure, Extra what happens after it.
    MarkRoutines({"Bare", "Broken", "Extra"});
    // The routine goes behind the list's back.
    vbide::CodeModule& code = *module1.CodeModule();
    // Changes the module directly, so the window still shows a row for Broken and the action runs
    // into a routine that is gone.
    code.DeleteLines(code.ProcStartLine("Broken", 0), code.ProcCountLines("Broken", 0));
    const std::string extra = Routine(module1, "Extra");
    PressRoutineButton(AddLines);
    ASSERT_EQ(platform.box.shown.size(), 1u);
    const std::string& report = platform.box.shown[0].text;
    // The report names the toolbar handler as the function, and the source chain in it shows the
    // AddLine call that the error passed through.
    EXPECT_NE(report.find("Function: frmQZAddIn.Toolbar2_ButtonClick"), std::string::npos) << report;
    EXPECT_NE(report.find("frmQZAddIn.AddLine("), std::string::npos) << report;
    // Work done before the failure is kept and not rolled back: Bare has its numbers, while Extra,
    // further down, was not reached.
    EXPECT_NE(Routine(module1, "Bare").find("1 "), std::string::npos);
    EXPECT_EQ(Routine(module1, "Extra"), extra);
    // A failure has to leave the window usable: the form and its toolbar accept input, and the
    // mouse pointer is back to the default.
    EXPECT_TRUE(Window().Enabled());
    EXPECT_TRUE(Get<ui::Toolbar>("Toolbar2").Enabled());
    EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Default);
}

} // namespace
