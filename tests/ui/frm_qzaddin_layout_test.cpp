// The main window as a whole: loading, the layout rules, the tabs, the
// display modes run once per showing, the progress bars and the lifecycle.
#include <gtest/gtest.h>

#include <cmath>

#include "codemodel/enumeration.h"
#include "ui/frm_qzaddin_fixture.h"

namespace {

using qztest::Lines;

// Sets up two projects before any window is loaded: qzTest with Module1 and Class1, and Other with
// modOther alone. The second one lets the tests tell the active project from the first in the
// list.
class LayoutTest : public qztest::MainWindowTest {
protected:
    LayoutTest() {
        Component("Module1", qztest::EveryStatusModule("Module1"));
        Component("Class1", Lines({"Public Sub Work()", "End Sub"}), vbide::ct::ClassModule);
        second = &ide.AddProject("Other");
        ide.AddComponent(*second, "modOther", vbide::ct::StdModule, "Option Explicit");
    }
    // Gives the index of the one visible page, counted from 0, or -1 when none is visible. The
    // loop goes on after a hit so that a second visible page is reported as a failure. Tabs count
    // from 1, so tab 3 shows page 2.
    int32_t VisiblePage() {
        int32_t shown = -1;
        for (int32_t i = 0; i < 4; ++i)
            if (Get<ui::Frame>("pic(" + std::to_string(i) + ")").Visible()) {
                EXPECT_EQ(shown, -1) << "two pages shown";
                shown = i;
            }
        return shown;
    }
    bool AnyModuleMarked() {
        for (int32_t i = 1; i <= Modules().ItemCount(); ++i)
            if (Modules().Item(i).Selected()) return true;
        return false;
    }
    // Close hides the window without unloading it: control references taken earlier stay usable,
    // and the next Open shows the same window again.
    void Close() { ASSERT_TRUE(Get<ui::CommandButton>("cmdOK").Click()); }

    vbide::VBProject* second = nullptr;
};

// Loads the window but doesn't show it, so the values here come from loading alone, before any
// display mode or layout on showing has run.
TEST_F(LayoutTest, LoadingPreparesTheHiddenWindow) {
    frmQZAddIn& window = ui::LoadMainWindow(g_connection);
    EXPECT_FALSE(window.Visible());
    EXPECT_EQ(window.Caption(), "qzAddIn2 Version 3.6");
    EXPECT_EQ(window.Width(), ui::Screen().Width());
    EXPECT_EQ(window.Height(), ui::Screen().Height());
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_TRUE(Get<ui::Toolbar>("Toolbar1").Flat());
    EXPECT_TRUE(Get<ui::Toolbar>("Toolbar2").Flat());
    EXPECT_TRUE(Modules().FullRowSelect());
    EXPECT_TRUE(Routines().FullRowSelect());
    // -1 means that no entry is selected.
    EXPECT_EQ(Get<ui::ListBox>("lstWindows").ListIndex(), -1);
    EXPECT_FALSE(Get<ui::CommandButton>("cmdSaveError").Enabled());
    EXPECT_EQ(Get<ui::TextBox>("txtRoutine").Text(), "ErrorLog");
    // The information text arrives from its rich-text store with its headings.
    const std::string& info = Get<ui::RichTextBox>("RichTextBox1").Text();
    // A search from the back that may start no later than position 0 can only match at the very
    // beginning, so this is a "starts with" test.
    EXPECT_EQ(info.rfind("This Add-In is used entirely at the programmer's own risk", 0), 0u) << info;
    for (const char* heading :
         {"Right clicking in the code window will access the following functions", "Add Error Handling",
          "Add Line Numbers", "Tidy Routine", "Close Windows", "Add Comment"})
        EXPECT_NE(info.find(heading), std::string::npos) << heading;
    EXPECT_FALSE(Get<ui::TextBox>("Text2").Visible());
    // Listing reports to the window while it is loaded.
    EXPECT_NE(AddIn::CurrentProgressSink(), nullptr);
    // The sink has to be withdrawn on unload, or later listings would report to a window that is
    // gone.
    ui::UnloadMainWindow(g_connection);
    EXPECT_EQ(AddIn::CurrentProgressSink(), nullptr);
}

// A control's name and its expected rectangle, in the units of the window's ScaleWidth and
// ScaleHeight.
struct Place {
    const char* control;
    int32_t left, top, width, height;
};

TEST_F(LayoutTest, ShowingLaysTheWindowOutByTheHeightOfClose) {
    frmQZAddIn& window = Open(0);
    // Every figure in the table rests on this inner size, so the test stops here if it differs
    // rather than reporting each control as misplaced.
    ASSERT_EQ(window.ScaleWidth(), 15240);
    ASSERT_EQ(window.ScaleHeight(), 11040);
    // h = 400; pages are 14640 x 9240.
    const Place places[] = {
        {"cmdOK", 13460, 10440, 1600, 400},     {"Frame2", 200, 10240, 7440, 800},
        {"TabStrip1", 200, 200, 14840, 9840},   {"pic(0)", 300, 600, 14640, 9240},
        {"pic(3)", 300, 600, 14640, 9240},      {"Text1", 100, 4620, 14440, 4520},
        {"lvModules", 100, 1395, 7170, 3125},   {"Toolbar1", 100, 945, 2415, 390},
        {"lvRoutines", 7370, 1395, 7170, 3125}, {"Toolbar2", 7370, 945, 2910, 390},
        {"fraCont(0)", 4050, 405, 10590, 240},  {"fraCont(1)", 4050, 675, 10590, 240},
        {"lblBack(1)", 0, 0, 10590, 240},       {"lblFront(1)", 0, 0, 10590, 240},
        {"txtErrText", 0, 200, 14640, 8240},    {"cmdCopy", 13040, 8640, 1600, 400},
    };
    for (const Place& p : places) {
        // Comparing the four numbers as one vector makes a failure print the whole rectangle
        // instead of a single side.
        const ui::Control& c = window.GetControl(p.control);
        EXPECT_EQ((std::vector<int32_t>{c.Left(), c.Top(), c.Width(), c.Height()}),
                  (std::vector<int32_t>{p.left, p.top, p.width, p.height}))
            << p.control;
    }
    EXPECT_EQ(Get<ui::Label>("lblBack(0)").Caption(), "0%");
    EXPECT_EQ(Get<ui::Frame>("fraSlide(0)").Width(), 0);
    // Column widths follow the ratios 2.7 : 1 : 1 : 1 : 1 and 5 : 1.4 : 3.
    EXPECT_NEAR(static_cast<double>(Modules().Column(1).Width()) / Modules().Column(2).Width(), 2.7, 0.05);
    // Widths are whole numbers, so the ratios hold only nearly, hence the tolerance.
    EXPECT_NEAR(static_cast<double>(Routines().Column(1).Width()) / Routines().Column(3).Width(), 5.0 / 3,
                0.05);

    // Hidden, the window ignores a change of size.
    Close();
    // The lower height would move the Close button up if the layout ran, so the unchanged 10440
    // shows that it didn't.
    window.Move(0, 0, 9000, 7000);
    EXPECT_EQ(Get<ui::CommandButton>("cmdOK").Top(), 10440);
    EXPECT_EQ(Modules().Width(), 7170);
}

TEST_F(LayoutTest, TabsSwitchPagesAndTheInformationPageOpensAtItsStart) {
    Open(0);
    auto& tabs = Get<ui::TabStrip>("TabStrip1");
    auto& info = Get<ui::RichTextBox>("RichTextBox1");
    // Position 40 serves as a marker: it survives a click on the tab already shown, and goes back
    // to 0 only when the page is left and opened again.
    info.SetSelStart(40);
    ASSERT_TRUE(tabs.ClickTab(1)); // already shown: nothing happens
    EXPECT_EQ(info.SelStart(), 40);
    for (int32_t tab : {2, 3, 4}) {
        ASSERT_TRUE(tabs.ClickTab(tab));
        EXPECT_EQ(VisiblePage(), tab - 1);
    }
    ASSERT_TRUE(tabs.ClickTab(1));
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(info.SelStart(), 0);
}

TEST_F(LayoutTest, ToolModeOpensOnTheActiveProjectWithNothingSelected) {
    // Forty modules besides Module1 and Class1 make 42 rows, a long list in which a wrong scroll
    // position can show up in TopIndex.
    for (int32_t i = 0; i < 40; ++i)
        Component("mod" + std::to_string(i), "Option Explicit");
    ide.SetActiveProject(&project);
    Open(1);
    EXPECT_EQ(VisiblePage(), 2);
    auto& projects = Get<ui::ComboBox>("cboProjects");
    EXPECT_EQ(projects.ListCount(), 2);
    EXPECT_EQ(projects.Text(), "qzTest");
    EXPECT_EQ(Modules().ItemCount(), 42);
    EXPECT_EQ(Modules().TopIndex(), 1);
    EXPECT_FALSE(AnyModuleMarked());
    EXPECT_EQ(Routines().ItemCount(), 0);
    EXPECT_TRUE(Modules().HasFocus());

    // The other project, when it is the active one.
    Close();
    ide.SetActiveProject(second);
    Open(1);
    EXPECT_EQ(projects.Text(), "Other");
    // The four count columns stay blank because no module has been clicked, so no routines have
    // been listed.
    EXPECT_EQ(qztest::RowsOf(Modules()), (qztest::Rows{{"modOther", "", "", "", ""}}));
}

TEST_F(LayoutTest, CheckModeSelectsTheSelectedComponentAndListsItsRoutines) {
    struct Case {
        const char* selected; // nullptr: a component of another project
        bool found;
    };
    // Both cases run on the same window. The second therefore also shows that the mark and the
    // routines left by the first are cleared when the component isn't found.
    for (const Case c : {Case{"Class1", true}, Case{nullptr, false}}) {
        ide.SetSelectedComponent(c.selected ? &project.VBComponents().Item(c.selected)
                                            : &second->VBComponents().Item("modOther"));
        Open(2);
        EXPECT_EQ(VisiblePage(), 2);
        EXPECT_EQ(Get<ui::ComboBox>("cboProjects").Text(), "qzTest");
        if (c.found) {
            ASSERT_NE(Modules().SelectedItem(), nullptr);
            EXPECT_EQ(Modules().SelectedItem()->Text(), "Class1");
            EXPECT_TRUE(Modules().SelectedItem()->Selected());
            // The declarations row has no status. Work has no error handling and is MISSING, and
            // the module's subitem 4 shows 1.
            EXPECT_EQ(qztest::RowsOf(Routines()),
                      (qztest::Rows{{"(Declarations)", "", ""}, {"Work", "", "MISSING"}}));
            EXPECT_EQ(Modules().SelectedItem()->SubItem(4), "1");
        } else {
            EXPECT_FALSE(AnyModuleMarked());
            EXPECT_EQ(Routines().ItemCount(), 0);
        }
        Close();
    }
    EXPECT_TRUE(platform.box.shown.empty());
}

TEST_F(LayoutTest, EachShowingRunsItsDisplayModeOnce) {
    ide.SetSelectedComponent(&project.VBComponents().Item("Module1"));
    // Shown with no mode: nothing is listed and the last page stays.
    Open(0);
    // Page 1 is neither the page after loading nor the one the modes open, so finding it again
    // below proves that showing with mode 0 leaves the page alone.
    ASSERT_TRUE(Get<ui::TabStrip>("TabStrip1").ClickTab(2));
    Close();
    EXPECT_TRUE(Get<ui::PictureBox>("Picture1").Visible()); // armed for the next showing
    Open(0);
    EXPECT_EQ(VisiblePage(), 1);
    EXPECT_EQ(Get<ui::ComboBox>("cboProjects").ListCount(), 0);
    Close();

    // The host's modal showings: the driver acts while the window is up.
    std::vector<std::string> seen;
    // The driver runs while ShowMainWindow is blocked in its modal showing, and it must stay in
    // scope for both calls below.
    ui::ScopedModalDriver driver([&](ui::Form& form) {
        auto& window = dynamic_cast<frmQZAddIn&>(form);
        // Records mode, page and marked module as one string. The mode is read as 0 because it has
        // already run and been reset by the time the driver gets control.
        seen.push_back(std::to_string(window.TheDisplayType) + ":" + std::to_string(VisiblePage()) + ":" +
                       (AnyModuleMarked() ? Modules().SelectedItem()->Text() : "-"));
        EXPECT_FALSE(Get<ui::PictureBox>("Picture1").Visible());
        // Another activation does not run the mode again.
        window.Show();
        // Row 2 is Class1, not the Module1 that mode 2 marked. The mark is still there after
        // closing, so the "-" recorded by the second showing proves that mode 1 cleared it.
        ASSERT_TRUE(Modules().ClickItem(Modules().Item(2)));
    });
    ui::ShowMainWindow(g_connection, 2);
    EXPECT_FALSE(Window().Visible()); // Esc pressed "Close"
    EXPECT_TRUE(Get<ui::PictureBox>("Picture1").Visible());
    EXPECT_EQ(Modules().SelectedItem()->Text(), "Class1");
    ui::ShowMainWindow(g_connection, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"0:2:Module1", "0:2:-"}));
}

// One setting of bar 2: the maximum and value given, the caption expected, and the share of the
// width filled, which may exceed 1.
struct BarCase {
    int32_t max, value;
    const char* text;
    double filled; // share of the bar's width
};

TEST_F(LayoutTest, ProgressBarsShowThePercentageOverTheirSlide) {
    frmQZAddIn& window = Open(0);
    const int32_t width = Get<ui::Label>("lblBack(1)").Width();
    // The caption drops the fraction, so 2 of 3 reads 66%, while the slide uses the exact share:
    // 10590 * 2 / 3 = 7060 and not 66% of the width. Nothing is capped at the maximum: 5 of 4
    // gives 125% and a slide of 13237.5, rounded to 13238, wider than the bar.
    const BarCase cases[] = {
        {3, 0, "0%", 0},        {3, 3, "100%", 1},    {3, 2, "66%", 2.0 / 3},
        {3, 1, "33%", 1.0 / 3}, {4, 5, "125%", 1.25},
    };
    for (const BarCase& c : cases) {
        window.Progress2Max(c.max);
        window.Progress2Value(c.value);
        EXPECT_EQ(Get<ui::Label>("lblBack(1)").Caption(), c.text);
        EXPECT_EQ(Get<ui::Label>("lblFront(1)").Caption(), c.text);
        EXPECT_EQ(Get<ui::Frame>("fraSlide(1)").Width(), std::lround(width * c.filled)) << c.text;
    }
    // A maximum of 0 is accepted as such; the division fails only when a value is set, and the
    // error's source names that property.
    window.Progress1Max(0);
    const vb::ErrorRecord error = qztest::ErrorOf([&] { window.Progress1Value(1); });
    EXPECT_EQ(error.number, vb::errnum::DivisionByZero);
    EXPECT_EQ(error.source.rfind("frmQZAddIn.Progress1Value(Let)(1):", 0), 0u) << error.source;

    // Listing a module moves bar 2: once for the members, once for the routine rows.
    std::vector<AddIn::RoutineEntry> list;
    // Called directly, the listing takes only the first of the two steps, since no rows are filled
    // in the window; the bar therefore stops at 50%.
    AddIn::GetRoutineNames(ide, "qzTest", "Module1", list, true);
    EXPECT_EQ(Get<ui::Label>("lblBack(1)").Caption(), "50%");
    EXPECT_TRUE(Get<ui::Frame>("fraCont(1)").Visible());
}

TEST_F(LayoutTest, UnloadingDropsTheWindowState) {
    Open(1);
    // Leaves the window on page 3 with a filled project list, so the page 0 and the empty list
    // found below can only come from a fresh load.
    ASSERT_TRUE(Get<ui::TabStrip>("TabStrip1").ClickTab(4));
    frmQZAddIn* first = &Window();
    first->Unload(); // as the toolkit unloads it
    frmQZAddIn& fresh = ui::LoadMainWindow(g_connection);
    EXPECT_EQ(fresh.TheDisplayType, 0);
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_EQ(Get<ui::ComboBox>("cboProjects").ListCount(), 0);
}

} // namespace
