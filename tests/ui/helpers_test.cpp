/*
 * Tests the helpers that the windows share: sorting a list view, sizing its columns, setting
 * native styles, and the scoped objects that lock a form or change the mouse pointer. Small forms
 * with real control objects are built per test and the helpers are called on them directly. The
 * scoped objects do their restoring in their destructors, so inner braces mark the moment of
 * release and the checks follow the closing brace. Screen state is global, which is why the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "ui/controls/controls.h"
#include "ui/form_enable.h"
#include "ui/list_view_sort.h"
#include "ui/lv_helpers.h"
#include "ui/mp.h"
#include "ui/window_helpers.h"

namespace {

using qztest::ErrorOf;

class HelpersTest : public qztest::AddInTest {
protected:
    HelpersTest() { ui::ResetScreen(); }
    ~HelpersTest() override { ui::ResetScreen(); }
};

// A module list: a name column and one count column.
struct CountList : ui::Form {
    CountList() : ui::Form("frmList") {
        // Low enough that thirty rows do not fit, which gives the InView check below a meaning.
        list.Move(0, 0, 3000, 1200);
        list.AddColumn("Module name");
        list.AddColumn("Good");
    }
    void Row(std::string name, std::string count) {
        list.AddItem(std::move(name)).SetSubItem(1, std::move(count));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int32_t i = 1; i <= list.ItemCount(); ++i)
            out.push_back(list.Item(i).Text());
        return out;
    }
    // Does what a click on a column header does: the name column is compared as text, the others
    // as numbers.
    void ClickSort(int32_t column) {
        ListViewSort::SortListViewControl(list, list.Column(column),
                                          column == 1 ? ListViewSort::kSortText : ListViewSort::kSortNumber);
    }
    ui::ListView& list = Add<ui::ListView>("lvModules");
};

// ---------------------------------------------------------------- sorting

TEST_F(HelpersTest, NumbersSortByValueAndTheOrderFlipsAtEveryClick) {
    CountList f;
    f.Row("nine", "9");
    f.Row("hundred", "100");
    f.Row("empty", "");
    f.Row("ten", "10");

    f.ClickSort(2); // never sorted before: descending
    // As plain text "9" would come before "100"; by value the order is 100, 10, 9. An empty cell
    // sorts below all numbers.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"hundred", "ten", "nine", "empty"}));
    EXPECT_EQ(f.list.SortOrder(), 1);
    f.ClickSort(2);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"empty", "nine", "ten", "hundred"}));
    EXPECT_EQ(f.list.SortOrder(), 0);
    // Another column continues from the list's last order.
    f.ClickSort(1);
    // The last order was 0, so this click flips it to 1 and the names come out descending,
    // although this column was not sorted before.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"ten", "nine", "hundred", "empty"}));
    // The sort key counts columns from 0, while Column counts from 1.
    EXPECT_EQ(f.list.SortKey(), 0);
}

TEST_F(HelpersTest, ANumberSortLeavesTheColumnsAndModeAsTheyWereAndTheSelectionInView) {
    CountList f;
    for (int i = 0; i < 30; ++i)
        f.Row("m" + std::to_string(i), std::to_string(i));
    f.list.Item(1).SetSelected(true); // count 0: the last row once sorted descending
    f.ClickSort(2);
    // A helper column left behind by the sort would show up as a third one.
    EXPECT_EQ(f.list.ColumnCount(), 2);
    EXPECT_FALSE(f.list.Sorted());
    EXPECT_EQ(f.list.Item(30).Text(), "m0");
    // The selected row moved from the top to row 30, so the list has to scroll to keep it visible.
    EXPECT_TRUE(f.list.InView(f.list.Item(30)));
    EXPECT_EQ(f.list.Item(30).SubItem(1), "0");
    // Rows added later are not sorted.
    f.Row("late", "99");
    EXPECT_EQ(f.list.Item(31).Text(), "late");
}

TEST_F(HelpersTest, SortingOneRowChangesNothing) {
    CountList f;
    f.Row("only", "1");
    f.ClickSort(2);
    // The order is not flipped when there is nothing to sort, so the next real sort still starts
    // descending.
    EXPECT_EQ(f.list.SortOrder(), 0);
    EXPECT_EQ(f.list.SortKey(), 0);
    EXPECT_EQ(f.list.ColumnCount(), 2);
}

TEST_F(HelpersTest, DatesSortByValue) {
    CountList f;
    f.Row("b", "1/2/2000");
    f.Row("a", "12/31/1999 11:00 PM");
    f.Row("c", "2000-01-02 08:30:00");
    ListViewSort::SortListViewControl(f.list, f.list.Column(2), ListViewSort::kSortDate);
    // The first sort left the order at 1. Setting it back to 0 makes the second call flip to
    // descending again, so the expected order runs from the latest date to the earliest.
    f.list.SetSortOrder(0);
    ListViewSort::SortListViewControl(f.list, f.list.Column(2), ListViewSort::kSortDate);
    // The row b is read with the month first, as 2 January 2000; as 1 February it would come
    // before c.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"c", "b", "a"}));
}

// The sort keys are text whose alphabetical order is the order of the values. Numbers get 14
// digits before the point and 4 after, rounded. Dates become year, month, day, hour, minute,
// second, so 12:05 AM gives 000500. Text that is not of the kind asked for comes back unchanged,
// including 29 February of a year without one.
TEST_F(HelpersTest, SortTextsOfValues) {
    const struct {
        const char* text;
        const char* number;
        const char* date;
    } cases[] = {
        {"9", "00000000000009.0000", "9"},
        {"12.34567", "00000000000012.3457", "12.34567"},
        {"-3", "-00000000000003.0000", "-3"},
        {"", "", ""},
        {"abc", "abc", "abc"},
        {"2/29/2001", "2/29/2001", "2/29/2001"},
        {"2/29/2000 12:05 AM", "2/29/2000 12:05 AM", "20000229000500"},
        {"2026-12-22 14:05:09", "2026-12-22 14:05:09", "20261222140509"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListViewSort::NumberSortText(c.text), c.number) << c.text;
        EXPECT_EQ(ListViewSort::DateSortText(c.text), c.date) << c.text;
    }
}

// ---------------------------------------------------------------- list styles and columns

TEST_F(HelpersTest, ExtendedStyleIsOredOnOrToggled) {
    ui::Form form("f");
    auto& list = form.Add<ui::ListView>("lv");
    auto& label = form.Add<ui::Label>("lbl");
    list.SetExtendedStyle(1);
    Common32::LVSetStyle(list, Common32::LVS_EX_FULLROWSELECT, true);
    // The second call must change nothing: with true the bits are ORed on, so 1 | 32 stays 33.
    Common32::LVSetStyle(list, Common32::LVS_EX_FULLROWSELECT, true);
    EXPECT_EQ(list.ExtendedStyle(), 33);
    EXPECT_TRUE(list.FullRowSelect());
    // With false the bits are toggled, not cleared: 33 xor 36 drops 32, adds 4 and leaves 5.
    Common32::LVSetStyle(list, 32 | 4, false);
    EXPECT_EQ(list.ExtendedStyle(), 5);
    // A control that is not a list is passed over without an error; number 0 means nothing was
    // raised.
    EXPECT_EQ(ErrorOf([&] { Common32::LVSetStyle(label, 32, true); }).number, 0);
}

TEST_F(HelpersTest, ColumnsShareTheUsableWidthByRatio) {
    ui::Form form("f");
    auto& list = form.Add<ui::ListView>("lv");
    for (int i = 0; i < 5; ++i)
        list.AddColumn("c");
    auto widths = [&] {
        std::vector<int32_t> px;
        for (int32_t c = 1; c <= list.ColumnCount(); ++c)
            px.push_back(list.Column(c).Width() / 15);
        return px;
    };
    // A three-dimensional list without border: scroll bar 17 + two edges 4 + 2.
    list.SetWidth((670 + 23) * 15);
    // 670 usable pixels over a ratio sum of 6.7 make 100 pixels per unit, so 2.7 becomes 270.
    Common32::DoColHeaders(list, {2.7, 1, 1, 1, 1});
    EXPECT_EQ(widths(), (std::vector<int32_t>{270, 100, 100, 100, 100}));

    // The border allowance by appearance and border style (edges 3 wide here).
    ui::Screen().SetMetrics(17, 3);
    const struct {
        int32_t appearance, border, allowance;
    } borders[] = {{1, 1, 17 + 6 + 3}, {1, 0, 17 + 6 + 2}, {0, 1, 17 + 2}, {0, 0, 17}};
    for (const auto& b : borders) {
        list.SetAppearance(b.appearance);
        list.SetBorderStyle(b.border);
        list.SetWidth((100 + b.allowance) * 15);
        Common32::DoColHeaders(list, {1});
        EXPECT_EQ(list.Column(1).Width(), 100 * 15) << b.appearance << "," << b.border;
    }

    // Halves go to the even neighbour; a 0 ratio gives 0; ratios beyond the columns are ignored.
    list.SetAppearance(0);
    list.SetBorderStyle(0);
    list.SetWidth((5 + 17) * 15);
    // The two surplus ratios set no column but do count in the sum, which is 10. Each 1 therefore
    // gets 5 / 10 = 0.5 pixel, which rounds to the even 0; without them it would be 5 / 4, rounded
    // to 1.
    Common32::DoColHeaders(list, {1, 1, 0, 1, 1, 3, 3});
    EXPECT_EQ(widths(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    list.SetWidth((10 + 17) * 15);
    Common32::DoColHeaders(list, {1, 1, 0, 2, 0, 3, 3});
    EXPECT_EQ(widths(), (std::vector<int32_t>{1, 1, 0, 2, 0}));
    list.SetWidth((6 + 17) * 15);
    // The sum is 4, so a ratio of 1 gets 6 / 4 = 1.5, which rounds up to the even 2, and a ratio
    // of 2 gets exactly 3.
    Common32::DoColHeaders(list, {1, 1, 0, 0, 2});
    EXPECT_EQ(widths(), (std::vector<int32_t>{2, 2, 0, 0, 3}));
}

TEST_F(HelpersTest, RatiosSummingToZeroFailWithADivisionByZero) {
    ui::Form form("f");
    auto& list = form.Add<ui::ListView>("lv");
    list.AddColumn("c");
    const auto err = ErrorOf([&] { Common32::DoColHeaders(list, {0, 0}); });
    EXPECT_EQ(err.number, vb::errnum::DivisionByZero);
    // The number in brackets is the step the routine had reached when it failed.
    EXPECT_EQ(err.source, "Common32.DoColHeaders(4):");
}

// ---------------------------------------------------------------- busy state

struct LockForm : ui::Form {
    // One control of each kind the lock may meet. The nine commanding kinds are added first and
    // the four passive ones last; the expected states below depend on that order.
    explicit LockForm(std::string name = "frmStats") : ui::Form(std::move(name)) {}
    ui::TextBox& text = Add<ui::TextBox>("Text1");
    ui::ListView& list = Add<ui::ListView>("lvModules");
    ui::CommandButton& button = Add<ui::CommandButton>("cmdDetails");
    ui::Toolbar& bar = Add<ui::Toolbar>("Toolbar1");
    ui::TabStrip& tabs = Add<ui::TabStrip>("TabStrip1");
    ui::ComboBox& combo = Add<ui::ComboBox>("cboProjects");
    ui::ListBox& lst = Add<ui::ListBox>("lstWindows");
    ui::CheckBox& check = Add<ui::CheckBox>("chkInc");
    ui::OptionButton& option = Add<ui::OptionButton>("optCom", 0);
    ui::Label& label = Add<ui::Label>("lblBack", 0);
    ui::Frame& frame = Add<ui::Frame>("fraCont", 0);
    ui::PictureBox& picture = Add<ui::PictureBox>("Picture1");
    ui::RichTextBox& rich = Add<ui::RichTextBox>("RichTextBox1");

    std::vector<bool> ControlStates() const {
        std::vector<bool> out;
        for (const ui::Control* c : Controls())
            out.push_back(c->Enabled());
        return out;
    }
};

TEST_F(HelpersTest, ALockDisablesTheCommandingControlsAndGivesBackExactlyWhatItTook) {
    LockForm form;
    // Disabled beforehand, so a lock that simply enabled everything at its end would be caught.
    form.check.SetEnabled(false);
    const std::vector<bool> before = form.ControlStates();
    {
        clsFormEnable lock;
        lock.SetForm(form);
        EXPECT_FALSE(form.Enabled());
        EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Hourglass);
        // Commanding kinds are off; labels, frames, pictures and rich text stay on.
        const std::vector<bool> during = form.ControlStates();
        EXPECT_EQ(during, (std::vector<bool>{false, false, false, false, false, false, false, false, false,
                                             true, true, true, true}));
        {
            // An inner lock finds them disabled and leaves them so at its end.
            clsFormEnable inner;
            // The inner lock takes over a form that is already off, so its end must not unlock
            // what the outer one still holds.
            inner.SetForm(form);
        }
        EXPECT_EQ(form.ControlStates(), during);
        EXPECT_FALSE(form.Enabled());
        EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Hourglass);
    }
    EXPECT_EQ(form.ControlStates(), before);
    EXPECT_FALSE(form.check.Enabled());
    EXPECT_TRUE(form.Enabled());
    EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Default);

    // A window that was disabled is disabled again afterwards.
    form.SetEnabled(false);
    {
        clsFormEnable lock;
        lock.SetForm(form);
    }
    EXPECT_FALSE(form.Enabled());
}

// The main window's DoStatus runs at the end of its lock; here it handles a failure of its own.
struct MainLike : LockForm, ui::StatusReporter {
    MainLike() : LockForm("frmQZAddIn") {}
    void DoStatus() override {
        ++statusCalls;
        // The error is raised and swallowed inside this call. It must not escape, because the call
        // can run in a destructor during unwinding, where a second exception would end the
        // program.
        vb::ResumeNext([] {
            vb::Frame frame("frmQZAddIn.DoStatus");
            vb::Raise(vb::errnum::InvalidCall);
        });
    }
    int statusCalls = 0;
};

// Fails at step 3 under its own frame, which puts "frmStats.DoStats(3)" into the error's source.
void CountModules(ui::Form& form) {
    vb::Frame frame("frmStats.DoStats");
    frame.Step(3);
    form.SetCaption("counting");
    vb::Raise(vb::errnum::SubscriptOutOfRange);
}

void HandlerThatFailsWhileLocked(ui::Form& form, const char* name) {
    try {
        // Declared inside the try block so that unwinding releases it before the catch runs; the
        // report then appears over a window that is already enabled.
        clsFormEnable lock;
        lock.SetForm(form);
        CountModules(form);
    } catch (...) {
        Error::ReportCaught(name);
    }
}

TEST_F(HelpersTest, AHandlerFailingWhileLockedReportsTheErrorAndLeavesTheWindowUsable) {
    for (const bool mainWindow : {false, true}) {
        SCOPED_TRACE(mainWindow);
        // The message boxes belong to the fixture and would otherwise carry over from the first
        // pass.
        platform.box.shown.clear();
        MainLike main;
        LockForm stats;
        ui::Form& form = mainWindow ? static_cast<ui::Form&>(main) : stats;
        HandlerThatFailsWhileLocked(form, "frmStats.lvModules_GotFocus");

        ASSERT_EQ(platform.box.shown.size(), 1u);
        const std::string& report = platform.box.shown[0].text;
        EXPECT_NE(report.find("Function: frmStats.lvModules_GotFocus"), std::string::npos) << report;
        EXPECT_NE(report.find("frmStats.DoStats(3)"), std::string::npos) << report;
        EXPECT_NE(report.find("Error Number: 9"), std::string::npos) << report;
        // The failure inside DoStatus happens between the real error and its report, and must
        // leave no trace in the report.
        EXPECT_EQ(report.find("DoStatus"), std::string::npos) << report;
        EXPECT_TRUE(form.Enabled());
        EXPECT_TRUE(form.Get<ui::CommandButton>("cmdDetails").Enabled());
        EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Default);
        // Only a form that is also a StatusReporter gets the call; locking the plain form leaves
        // the other one's counter at 0.
        EXPECT_EQ(main.statusCalls, mainWindow ? 1 : 0);
        EXPECT_EQ(vb::Err().Number(), 0);
    }
}

TEST_F(HelpersTest, APendingErrorSurvivesTheEndOfALockAndOfAPointerKeeper) {
    MainLike form;
    vb::Err().Set({13, "Type mismatch", "AddIn.X(2):", 0});
    {
        // Destroyed in reverse order: the lock first puts back the arrow it found, then the keeper
        // puts back the default pointer. DoStatus raises its own error in between, which must not
        // replace error 13.
        MP pointer;
        pointer.Pointer(ui::pointer::Arrow);
        clsFormEnable lock;
        lock.SetForm(form);
    }
    EXPECT_EQ(vb::Err().Number(), 13);
    EXPECT_EQ(vb::Err().Source(), "AddIn.X(2):");
    EXPECT_EQ(form.statusCalls, 1);
    EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Default);
}

TEST_F(HelpersTest, PointerKeepersRestoreInReverseOrder) {
    ui::Screen().SetMousePointer(ui::pointer::Arrow);
    {
        MP outer;
        outer.Hourglass();
        {
            MP inner;
            inner.Pointer(ui::pointer::Custom);
            EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Custom);
        }
        EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Hourglass);
    }
    EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Arrow);
}

// ---------------------------------------------------------------- windows and toolbars

TEST_F(HelpersTest, ToolbarsBecomeFlatAndOtherControlsStayAsTheyAre) {
    LockForm form;
    const int32_t native = form.bar.NativeStyle();
    Common32::AddToolBarSetting(form.bar, Common32::TBSTYLE_FLAT);
    EXPECT_EQ(form.bar.NativeStyle(), native | Common32::TBSTYLE_FLAT);
    EXPECT_TRUE(form.bar.Flat());
    // Setting the style also leaves the button width at 1.
    EXPECT_EQ(form.bar.ButtonWidth(), 1);

    const int32_t width = form.bar.ButtonWidth();
    // A text box is no toolbar, so the call does nothing and raises nothing.
    EXPECT_EQ(ErrorOf([&] { Common32::AddToolBarSetting(form.text, Common32::TBSTYLE_FLAT); }).number, 0);
    EXPECT_EQ(form.bar.ButtonWidth(), width);

    EXPECT_FALSE(form.TopMost());
    Common32::SetTopMost(form);
    EXPECT_TRUE(form.TopMost());
}

} // namespace
