// The project browser of the main window: projects, module counts and icons,
// routine rows, the routine view, the progress protocol, sorting and "Details".
#include <gtest/gtest.h>

#include "ui/frm_qzaddin_fixture.h"
#include "ui/frm_stats.h"

namespace {

using qztest::Lines;
using qztest::Rows;
using qztest::RowsOf;

// Holds one module of each sort the browser treats differently: one with every status, a class, a
// form and a module without routines. Tests add further components before opening the window where
// they need them listed.
class BrowserTest : public qztest::MainWindowTest {
protected:
    BrowserTest() {
        Component("Module1", qztest::EveryStatusModule("Module1"));
        Component("Class1",
                  Lines({"Option Explicit", "", "Private Sub Class_Terminate()", "\tx = 1", "End Sub"}),
                  vbide::ct::ClassModule);
        // The same source as Class1, so a difference in their counts can come from the component
        // type alone.
        Component("Form1",
                  Lines({"Option Explicit", "", "Private Sub Class_Terminate()", "\tx = 1", "End Sub"}),
                  vbide::ct::VBForm);
        Component("modEmpty", Lines({"Option Explicit", "Public g_x As Long"}));
    }
    // A failed ASSERT in this helper leaves the helper only; the calling test goes on.
    void PressStatus() { ASSERT_TRUE(Get<ui::CommandButton>("cmdStatus").Click()); }
    // The bars are numbered from 0, and a bar's caption and frame share its number as control
    // array index.
    std::string BarText(int bar) { return Get<ui::Label>("lblBack(" + std::to_string(bar) + ")").Caption(); }
    bool BarShown(int bar) { return Get<ui::Frame>("fraCont(" + std::to_string(bar) + ")").Visible(); }
};

TEST_F(BrowserTest, ChoosingAProjectListsNamesAndStatusCountsThemWithIcons) {
    Component("Doc", "", vbide::ct::RelatedDocument);
    Open(1);
    EXPECT_EQ(Get<ui::ComboBox>("cboProjects").Text(), "qzTest");
    // After the name come four count columns, which stay empty until the modules are counted.
    const Rows names{{"Module1", "", "", "", ""},
                     {"Class1", "", "", "", ""},
                     {"Form1", "", "", "", ""},
                     {"modEmpty", "", "", "", ""}};
    EXPECT_EQ(RowsOf(Modules()), names);
    for (int32_t i = 1; i <= Modules().ItemCount(); ++i)
        EXPECT_EQ(Modules().Item(i).SmallIcon(), 0);
    EXPECT_EQ(Routines().ItemCount(), 0);
    EXPECT_EQ(Text1(), "");
    // The related document is not listed, but bar 1 still ran over it.
    EXPECT_EQ(BarText(0), "100%");

    PressStatus();
    // Good, Some, Error (IN ERROR and EXTRA CODE), None; a class's bare Class_Terminate is fine.
    const Rows counted{{"Module1", "1", "1", "2", "3"},
                       {"Class1", "1", "0", "0", "0"},
                       {"Form1", "0", "0", "0", "1"},
                       {"modEmpty", "0", "0", "0", "0"}};
    EXPECT_EQ(RowsOf(Modules()), counted);
    // Icon 1 means nothing to mend and 2 means something is. modEmpty has no routines at all and
    // still gets 1.
    const int32_t icons[] = {2, 1, 2, 1};
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(Modules().Item(i).SmallIcon(), icons[i - 1]) << Modules().Item(i).Text();
    EXPECT_EQ(Routines().ItemCount(), 0);
    EXPECT_TRUE(platform.box.shown.empty());

    // Sorting the module list by "None" (a number column): descending first.
    ASSERT_TRUE(Modules().ClickColumn(5));
    // Module1 has 3 in this column and Form1 has 1, so descending order puts Module1 on top and a
    // zero last.
    EXPECT_EQ(Modules().Item(1).Text(), "Module1");
    EXPECT_EQ(Modules().Item(4).SubItem(4), "0");
}

TEST_F(BrowserTest, ReadOnlyModulesCarryTheirIconBeforeAndAfterCounting) {
    // The last value of each entry makes the module read-only.
    vbide::VBProject& loaded =
        LoadedProject({{"modLocked", Lines({"Public Sub Bare()", "\tx = 1", "End Sub"}), true},
                       {"modLockedOk", "Option Explicit", true},
                       {"modFree", "Option Explicit", false}});
    ide.SetActiveProject(&loaded);
    Open(1);
    ASSERT_EQ(Modules().ItemCount(), 3);
    EXPECT_EQ(RowNamed(Modules(), "modFree").SmallIcon(), 0);
    // Read-only modules use icons three higher than the others: 3 instead of 0 before counting,
    // then 4 instead of 1 and 5 instead of 2.
    EXPECT_EQ(RowNamed(Modules(), "modLocked").SmallIcon(), 3);
    PressStatus();
    EXPECT_EQ(RowNamed(Modules(), "modLocked").SmallIcon(), 5);
    EXPECT_EQ(RowNamed(Modules(), "modLockedOk").SmallIcon(), 4);
    ClickModule("modLocked");
    // Clicking a module counts it again, and that must not bring back the icon of a writable one.
    EXPECT_EQ(RowNamed(Modules(), "modLocked").SmallIcon(), 5);
}

TEST_F(BrowserTest, ClickingAModuleListsItsRoutinesAndAClickShowsOne) {
    Open(1);
    ClickModule("Module1");
    // Property accessors get a row each, with the kind in the second column, so Value appears
    // twice.
    const Rows routines{{"(Declarations)", "", ""},  {"Good", "", "OK"},         {"Partial", "", "SOME"},
                        {"Bare", "", "MISSING"},     {"Broken", "", "IN ERROR"}, {"Extra", "", "EXTRA CODE"},
                        {"Value", "Let", "MISSING"}, {"Value", "Get", "MISSING"}};
    EXPECT_EQ(RowsOf(Routines()), routines);
    // The click fills in the counts of this module, although the status button was never pressed.
    EXPECT_EQ(RowsOf(Modules())[0], (std::vector<std::string>{"Module1", "1", "1", "2", "3"}));
    EXPECT_EQ(Modules().Item(1).SmallIcon(), 2);
    EXPECT_EQ(Text1(), "");

    ASSERT_TRUE(Routines().ClickItem(Routines().Item(1)));
    EXPECT_EQ(Text1(), "Option Explicit\r\nPrivate m_x As Long");
    // Row 8 is the Get accessor. Its name is the same as row 7's, so the view has to use the kind
    // to find the right block.
    ASSERT_TRUE(Routines().ClickItem(Routines().Item(8)));
    // The block of the Get accessor alone, with the blank line above its declaration.
    EXPECT_EQ(Text1(), "\r\nPublic Property Get Value() As Long\r\n    Value = m_x\r\nEnd Property");

    // A module of declarations only counts nothing and is fine.
    ClickModule("modEmpty");
    EXPECT_EQ(RowsOf(Routines()), (Rows{{"(Declarations)", "", ""}}));
    EXPECT_EQ(RowNamed(Modules(), "modEmpty").SmallIcon(), 1);
    EXPECT_EQ(RowNamed(Modules(), "modEmpty").SubItem(1), "0");
}

TEST_F(BrowserTest, ClickingTheSameModuleAgainDoesNotListItAgain) {
    Open(1);
    ClickModule("Class1");
    ASSERT_EQ(Routines().ItemCount(), 2);
    vbide::CodeModule& code = *project.VBComponents().Item("Class1").CodeModule();
    // Appends a routine directly to the code, so the list on screen is now out of date.
    code.InsertLines(code.CountOfLines() + 1, "\r\nPublic Sub Added()\r\nEnd Sub");
    ClickModule("Class1");
    // Still the two old rows, the declarations and Class_Terminate. Going to another module and
    // back is what reads the code again and gives three.
    EXPECT_EQ(Routines().ItemCount(), 2);
    ClickModule("Form1");
    ClickModule("Class1");
    EXPECT_EQ(Routines().ItemCount(), 3);
}

TEST_F(BrowserTest, SortingRoutinesByStatusKeepsTheOrderForTheNextModule) {
    Component("Module2", qztest::EveryStatusModule("Module2"));
    Open(1);
    ClickModule("Module1");
    ASSERT_TRUE(Routines().ClickColumn(3));
    // Plain alphabetical order, with the empty status of the declarations row first.
    const std::vector<std::string> ascending{"",        "EXTRA CODE", "IN ERROR", "MISSING",
                                             "MISSING", "MISSING",    "OK",       "SOME"};
    auto statuses = [&] {
        std::vector<std::string> column;
        for (const auto& row : RowsOf(Routines()))
            column.push_back(row[2]);
        return column;
    };
    EXPECT_EQ(statuses(), ascending);
    ClickModule("Module2");
    // The sort order belongs to the list and not to the module, so newly listed rows fall into it.
    EXPECT_EQ(statuses(), ascending);
    EXPECT_EQ(RowsOf(Routines()).size(), 8u);
    // The same column again flips the order; the rows stay sorted from then on.
    ASSERT_TRUE(Routines().ClickColumn(3));
    EXPECT_EQ(statuses(), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
    ClickModule("Module1");
    EXPECT_EQ(statuses(), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

TEST_F(BrowserTest, DetailsOpensTheStatisticsOnlyOnceAProjectIsChosen) {
    std::vector<std::string> shown;
    // Runs for any form shown modally and notes its caption, so an empty record proves that no
    // window was opened.
    ui::ScopedModalDriver driver([&](ui::Form& form) {
        shown.push_back(form.Caption());
        if (form.Name() == "frmStats") {
            const auto& list = form.Get<ui::ListView>("lvModules");
            // Starts at row 2, so the first row of the statistics list is not part of the record.
            for (int32_t i = 2; i <= list.ItemCount(); ++i)
                shown.push_back(list.Item(i).Text());
        }
    });
    Open(0);
    ASSERT_TRUE(Get<ui::TabStrip>("TabStrip1").ClickTab(3));
    ASSERT_TRUE(Get<ui::CommandButton>("cmdStats").Click());
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(platform.box.shown.size(), 1u);
    EXPECT_EQ(platform.box.shown[0].text, "Select a project first.");
    EXPECT_EQ(platform.box.shown[0].style, platform::mb::Exclamation | platform::mb::SystemModal);

    // Fills the project list first; without that step there would be no entry 0 to choose.
    Get<ui::CommandButton>("cmdList").Press();
    ASSERT_TRUE(Get<ui::ComboBox>("cboProjects").Choose(0));
    ASSERT_TRUE(Get<ui::CommandButton>("cmdStats").Click());
    // The caption comes first because it is noted before the rows are read; the modules follow in
    // the order of the project.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Statistics for qzTest", "Module1", "Class1", "Form1", "modEmpty"}));
}

TEST_F(BrowserTest, StatusWithoutAProjectReportsTheFailureAndUnlocksTheWindow) {
    Open(0);
    ASSERT_TRUE(Get<ui::TabStrip>("TabStrip1").ClickTab(3));
    ASSERT_TRUE(Get<ui::CommandButton>("cmdStatus").Click());
    ASSERT_EQ(platform.box.shown.size(), 1u);
    // The report names the handler of the project box, not the status button, because counting
    // runs through that handler.
    EXPECT_NE(platform.box.shown[0].text.find("Function: frmQZAddIn.cboProjects_Click"), std::string::npos)
        << platform.box.shown[0].text;
    // Masks out the other style bits, so the check is for the critical icon alone.
    EXPECT_EQ(platform.box.shown[0].style & platform::mb::Critical, platform::mb::Critical);
    // The failure happens while the window is locked, so the controls and the pointer have to be
    // restored on the error path too.
    EXPECT_TRUE(Window().Enabled());
    EXPECT_TRUE(Get<ui::CommandButton>("cmdStatus").Enabled());
    EXPECT_TRUE(Modules().Enabled());
    EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Default);
}

// One step of the protocol: the four arguments, then what both bars must show after it. In the
// arguments -1 means "not given", while 0 as a maximum is a real value that resets the bar.
struct StatusCall {
    int32_t a, b, max1, max2;
    const char* bar1; // caption after the call
    const char* bar2;
    bool shown1, shown2;
};

TEST_F(BrowserTest, ProgressProtocol) {
    Open(0);
    // After the layout both bars read 0% and are hidden.
    const StatusCall calls[] = {
        {-1, -1, 4, 0, "0%", "0%", false, false},    // a maximum draws nothing
        {1, -1, -1, -1, "25%", "0%", true, false},   // bar 1 drawn and shown; bar 2 still at 0
        {-1, -1, -1, 2, "25%", "0%", true, false},   // bar 2's maximum
        {-1, 1, -1, -1, "25%", "50%", true, true},   // bar 2 drawn; bar 1 stays shown
        {-1, -1, 0, -1, "25%", "50%", true, true},   // bar 1's value forgotten, nothing drawn
        {-1, 2, -1, -1, "25%", "100%", false, true}, // so bar 1 goes at the next drawing
        {-1, -1, -1, -1, "25%", "100%", false, false},
    };
    // The bars keep their state from one call to the next, so the steps depend on their order.
    // Value 1 of 4 gives 25%, 1 of 2 gives 50%, and 2 of 2 gives 100%. The last step, with nothing
    // given, hides the bars but leaves their captions.
    for (const StatusCall& c : calls) {
        const int before = platform.system.doEventsCalls;
        Window().DoStatus(c.a, c.b, c.max1, c.max2);
        // The position comes from the address of `c`, so the loop must go by reference; a copy
        // would not lie inside the array.
        const std::string label = std::to_string(&c - calls);
        EXPECT_EQ(BarText(0), c.bar1) << label;
        EXPECT_EQ(BarText(1), c.bar2) << label;
        EXPECT_EQ(BarShown(0), c.shown1) << label;
        EXPECT_EQ(BarShown(1), c.shown2) << label;
        // Pending events are handled once per call, even when the call draws nothing.
        EXPECT_EQ(platform.system.doEventsCalls, before + 1) << label;
    }
}

} // namespace
