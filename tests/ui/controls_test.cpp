/*
 * Drives forms and controls both as code does, through setters, and as a user does, through calls
 * such as Click, Type and ClickItem that report whether the action was taken. Small form types
 * create their controls as reference members, and handlers append to a log. Comparing the whole
 * log checks the order of events and also that no extra ones were raised. Creation order matters,
 * because it gives the tab order and the positions in Controls().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "ui/controls/controls.h"

namespace {

using qztest::ErrorOf;

// A small window: a focus sink, a page frame with a list and two buttons.
struct TestForm : ui::Form {
    // Member initializers run before this body, so the controls and the log exist when the
    // handlers are attached. The handlers capture `this`, so the form has to stay where it was
    // built.
    TestForm() : ui::Form("frmTest") {
        sink.OnGotFocus = [this] { events.push_back("sink.GotFocus"); };
        OnLoad = [this] { events.push_back("Load"); };
        OnResize = [this] { events.push_back("Resize"); };
        OnActivate = [this] { events.push_back("Activate"); };
        ok.SetCancel(true);
        // Hiding the form is what ends a modal showing, so a click on this button lets ShowModal
        // return.
        ok.OnClick = [this] {
            events.push_back("ok.Click");
            Hide();
        };
    }
    // The order of these members is significant: the sink comes first and so gets the first focus,
    // and page1 must exist before the text box that takes it as container. The number after a name
    // is the control array index, and -1 stands for no array.
    ui::PictureBox& sink = Add<ui::PictureBox>("Picture1");
    ui::Frame& page0 = Add<ui::Frame>("pic", 0);
    ui::Frame& page1 = Add<ui::Frame>("pic", 1);
    ui::TextBox& text = Add<ui::TextBox>("Text1", -1, &page1);
    ui::CommandButton& ok = Add<ui::CommandButton>("cmdOK");
    std::vector<std::string> events;
};

TEST(FormTest, ModalShowingRunsTheDriverAfterActivationAndFocus) {
    TestForm form;
    std::vector<std::string> seenByDriver;
    // The driver plays the user while ShowModal is running; it is called once the window is up.
    ui::ScopedModalDriver driver([&](ui::Form& shown) {
        EXPECT_EQ(&shown, &form);
        EXPECT_TRUE(shown.Visible());
        EXPECT_TRUE(shown.IsModal());
        // Copied before the click, so it holds just what was raised up to the start of the driver.
        seenByDriver = form.events;
        form.ok.Click();
    });
    form.ShowModal();
    EXPECT_EQ(seenByDriver, (std::vector<std::string>{"Load", "Resize", "Activate", "sink.GotFocus"}));
    EXPECT_EQ(form.events.back(), "ok.Click");
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.IsModal());

    // Later showings do not load or lay out again, but activate and focus again.
    form.events.clear();
    form.ShowModal();
    EXPECT_EQ(form.events, (std::vector<std::string>{"Activate", "sink.GotFocus", "ok.Click"}));
}

TEST(FormTest, ADriverThatLeavesTheWindowOpenEndsItWithEsc) {
    TestForm form;
    // This driver returns without closing anything. ShowModal then acts as if Esc was pressed,
    // which clicks the cancel button and so logs ok.Click.
    form.SetModalDriver([](ui::Form&) {});
    form.ShowModal();
    EXPECT_EQ(form.events.back(), "ok.Click");
    EXPECT_FALSE(form.Visible());

    // Without a cancel button the window is simply hidden.
    form.ok.SetCancel(false);
    form.events.clear();
    form.ShowModal();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.events, (std::vector<std::string>{"Activate", "sink.GotFocus"}));
}

TEST(FormTest, ShowingModallyWhileShownFails) {
    TestForm form;
    form.Show();
    // Error 400 is Visual Basic's refusal to show a form modally that is already displayed.
    EXPECT_EQ(ErrorOf([&] { form.ShowModal(); }).number, 400);
}

TEST(FormTest, ControlsAreFoundByNameAndArrayIndex) {
    TestForm form;
    EXPECT_EQ(form.FindControl("pic(1)"), &form.page1);
    EXPECT_EQ(form.FindControl("PIC(0)"), &form.page0);
    // A control array member is found by its full name alone; the bare array name gives null, as
    // does an index that does not exist.
    EXPECT_EQ(form.FindControl("pic"), nullptr);
    EXPECT_EQ(form.FindControl("pic(2)"), nullptr);
    EXPECT_EQ(&form.Get<ui::TextBox>("text1"), &form.text);
    EXPECT_EQ(form.page1.FullName(), "pic(1)");
    // FindControl answers null for an unknown name, whereas GetControl raises an error.
    EXPECT_EQ(ErrorOf([&] { form.GetControl("nothing"); }).number, 730);
    EXPECT_EQ(ErrorOf([&] { form.Get<ui::ListView>("Text1"); }).number, vb::errnum::TypeMismatch);
    ASSERT_EQ(form.Controls().size(), 5u);
    // Positions count from 0 in creation order, and a control inside a frame is listed with the
    // others, so the text box is at 3.
    EXPECT_EQ(form.Controls()[3], &form.text);
}

TEST(FormTest, FocusFollowsTabOrderAndLeavesHiddenControls) {
    TestForm form;
    form.Show();
    EXPECT_EQ(form.ActiveControl(), &form.sink);
    // Hiding the focused control moves the focus on in tab order.
    form.sink.SetVisible(false);
    // The two frames come next in tab order but do not take the focus, so it passes to the text
    // box.
    EXPECT_EQ(form.ActiveControl(), &form.text);
    // A control inside a hidden container cannot take the focus; the focus leaves with the container.
    form.page1.SetVisible(false);
    EXPECT_EQ(form.ActiveControl(), &form.ok);
    EXPECT_EQ(ErrorOf([&] { form.text.SetFocus(); }).number, vb::errnum::InvalidCall);
    form.page1.SetVisible(true);
    form.text.SetFocus();
    EXPECT_TRUE(form.text.HasFocus());
    // Moving it in the tab order shifts the others.
    form.ok.SetTabIndex(0);
    EXPECT_EQ(form.ok.TabIndex(), 0);
    EXPECT_EQ(form.sink.TabIndex(), 1);
}

TEST(FormTest, UserActionsDoNotReachDisabledControlsButCodeDoes) {
    TestForm form;
    form.Show();
    int clicks = 0;
    // Replaces the handler that hides the form, so the window stays up for the later clicks.
    form.ok.OnClick = [&] { ++clicks; };
    form.SetEnabled(false);
    EXPECT_FALSE(form.ok.Click());
    // Esc would click the cancel button, but a disabled form blocks that as it blocks the click
    // itself.
    form.PressEscape();
    EXPECT_EQ(clicks, 0);
    // Press is the call made by code; it raises the event although the form is disabled.
    form.ok.Press();
    EXPECT_EQ(clicks, 1);
    form.SetEnabled(true);
    // Disabling the frame is enough to stop typing in the text box inside it, while the button
    // outside still works.
    form.page1.SetEnabled(false);
    EXPECT_FALSE(form.text.Type("x"));
    EXPECT_TRUE(form.ok.Click());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(form.ok.HasFocus());
}

TEST(FormTest, ResizeIsRaisedWhenTheSizeChanges) {
    TestForm form;
    form.Load();
    form.events.clear();
    // The size passed is the present one, so no Resize may follow.
    form.Move(0, 0, form.Width(), form.Height());
    EXPECT_TRUE(form.events.empty());
    form.SetWidth(9000);
    EXPECT_EQ(form.events, (std::vector<std::string>{"Resize"}));
    // The inner width is 120 less than the outer one: 9000 gives 8880.
    EXPECT_EQ(form.ScaleWidth(), 9000 - 120);
}

struct Widgets : ui::Form {
    Widgets() : ui::Form("frmWidgets") {}
    ui::TextBox& text = Add<ui::TextBox>("txt");
    ui::CheckBox& check = Add<ui::CheckBox>("chk");
    ui::OptionButton& opt0 = Add<ui::OptionButton>("optCom", 0);
    ui::OptionButton& opt1 = Add<ui::OptionButton>("optCom", 1);
    ui::ComboBox& combo = Add<ui::ComboBox>("cbo");
    ui::ListBox& list = Add<ui::ListBox>("lst");
    ui::TabStrip& tabs = Add<ui::TabStrip>("TabStrip1");
    ui::Toolbar& bar = Add<ui::Toolbar>("Toolbar1");
};

TEST(ControlsTest, EventsFromCodeAndFromTheUser) {
    Widgets w;
    w.Show();
    std::vector<std::string> log;
    w.text.OnChange = [&] { log.push_back("change:" + w.text.Text()); };
    w.check.OnClick = [&] { log.push_back("check:" + std::to_string(w.check.Value())); };
    w.opt0.OnClick = [&] { log.push_back("opt0"); };
    w.opt1.OnClick = [&] { log.push_back("opt1"); };
    w.combo.OnClick = [&] { log.push_back("combo:" + w.combo.Text()); };
    w.list.OnItemCheck = [&](int32_t i) { log.push_back("itemcheck:" + std::to_string(i)); };
    w.tabs.OnClick = [&] { log.push_back("tab:" + std::to_string(w.tabs.SelectedItem()->Index())); };
    w.bar.OnButtonClick = [&](ui::ToolbarButton& b) { log.push_back("button:" + std::to_string(b.Image())); };

    w.text.SetText("ab");
    w.text.SetText("ab"); // unchanged: no event
    // Puts the caret behind "ab", so that typing "c" gives "abc" and Backspace takes the "c" away
    // again.
    w.text.SetSelStart(2);
    w.text.Type("c");
    w.text.Backspace();
    // Setting the value from code raises Click too. The user's click then turns 1 back into 0,
    // hence "check:1" and "check:0".
    w.check.SetValue(1);
    w.check.Click();
    w.opt0.SetValue(true);
    // Choosing opt1 clears opt0 without a further event from opt0, which is why "opt0" is logged
    // just once.
    w.opt1.Click();
    w.combo.AddItem("One");
    w.combo.AddItem("Two");
    w.combo.SetListIndex(1);
    w.combo.SetListIndex(1); // unchanged: no event
    w.list.SetStyle(1);
    w.list.AddItem("Code");
    w.list.AddItem("Designer");
    w.list.SetChecked(1, true);
    // The row is already checked, so this adds nothing to the log.
    w.list.SetChecked(1, true);
    w.list.ToggleCheck(0);
    w.tabs.AddTab("&Information");
    w.tabs.AddTab("&Options");
    // Tabs count from 1, unlike the entries of the combo and list boxes, which count from 0.
    w.tabs.SelectTab(2);
    w.bar.AddButton("", "Add", 1);
    w.bar.AddButton("", "Remove", 3).SetEnabled(false);
    w.bar.ClickButton(1);
    w.bar.ClickButton(2); // disabled button: nothing

    EXPECT_EQ(log, (std::vector<std::string>{"change:ab", "change:abc", "change:ab", "check:1", "check:0",
                                             "opt0", "opt1", "combo:Two", "itemcheck:1", "itemcheck:0",
                                             "tab:2", "button:1"}));
    EXPECT_FALSE(w.opt0.Value());
    EXPECT_TRUE(w.list.Checked(0));
    // The row toggled by the user is the current one afterwards.
    EXPECT_EQ(w.list.ListIndex(), 0);
    EXPECT_EQ(ErrorOf([&] { w.check.SetValue(3); }).number, 380);
    // The combo holds two entries, at 0 and 1, so 2 is out of range.
    EXPECT_EQ(ErrorOf([&] { w.combo.SetListIndex(2); }).number, 380);
    w.combo.Clear();
    EXPECT_EQ(w.combo.Text(), "");
    EXPECT_EQ(w.combo.ListIndex(), -1);
}

TEST(ControlsTest, RichTextShowsThePlainTextOfItsDocument) {
    ui::Form form("f");
    auto& rich = form.Add<ui::RichTextBox>("RichTextBox1");
    // The font table and the generator group give no text, \par becomes a line break, \'e9 the
    // byte E9, and escaped braces plain ones. The closing \par leaves no empty last line.
    rich.SetTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}\\qc\\ul Heading\\ulnone\\par\n"
                    "Caf\\'e9 \\{1\\}\\tab done\\par\n}");
    EXPECT_EQ(rich.Text(), "Heading\r\nCaf\xe9 {1}\tdone");
    rich.SetText("a{b}\r\nc");
    // A round trip: the braces have to be escaped when the RTF is written, or they would be read
    // back as groups.
    EXPECT_EQ(ui::PlainTextOfRtf(rich.TextRTF()), "a{b}\r\nc");
}

// --- list view

struct ListForm : ui::Form {
    // Two columns allow one sub-item per row. The small height matters to the scrolling test,
    // where 40 rows must not fit.
    ListForm() : ui::Form("frmList") {
        list.Move(0, 0, 3000, 1200);
        list.AddColumn("Name");
        list.AddColumn("Count");
    }
    ui::ListView& list = Add<ui::ListView>("lvModules");

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (int32_t i = 1; i <= list.ItemCount(); ++i)
            out.push_back(list.Item(i).Text());
        return out;
    }
};

TEST(ListViewTest, RowsSubItemsKeysAndSelection) {
    ListForm f;
    auto& a = f.list.AddItem("a", "k1", 3);
    auto& b = f.list.AddItem("b");
    a.SetSubItem(1, "7");
    EXPECT_EQ(a.SubItem(1), "7");
    EXPECT_EQ(b.SubItem(1), "");
    // Sub-item 1 belongs to the second column; sub-item 2 would need a third, which does not exist
    // yet.
    EXPECT_EQ(ErrorOf([&] { a.SetSubItem(2, "x"); }).number, 380);
    EXPECT_EQ(&f.list.Item("K1"), &a);
    EXPECT_EQ(ErrorOf([&] { f.list.AddItem("c", "k1"); }).number, 35602);
    // Also shows that the refused duplicate key added no row: two rows remain, so 3 is out of
    // range.
    EXPECT_EQ(ErrorOf([&] { f.list.Item(3); }).number, 35600);
    EXPECT_EQ(ErrorOf([&] { f.list.Item("none"); }).number, 35601);

    // The selected item keeps the focus when its mark is taken away.
    b.SetSelected(true);
    a.SetSelected(true);
    EXPECT_FALSE(b.Selected());
    a.SetSelected(false);
    EXPECT_EQ(f.list.SelectedItem(), &a);
    EXPECT_FALSE(a.Selected());

    // Multi-selection keeps the other marks.
    f.list.SetMultiSelect(true);
    a.SetSelected(true);
    b.SetSelected(true);
    EXPECT_TRUE(a.Selected() && b.Selected());
    // Back to one at a time, the next mark clears every other, not just the last.
    f.list.SetMultiSelect(false);
    auto& extra = f.list.AddItem("x");
    extra.SetSelected(true);
    EXPECT_FALSE(a.Selected() || b.Selected());
    f.list.SetMultiSelect(true);
    a.SetSelected(true);
    b.SetSelected(true);
    // Takes away the extra row, leaving a and b as rows 1 and 2.
    f.list.RemoveItem(3);

    f.list.RemoveItem(1);
    EXPECT_EQ(f.list.SelectedItem(), &b);
    f.list.RemoveItem(1);
    EXPECT_EQ(f.list.SelectedItem(), nullptr);

    // Removing the last column takes its sub-items away.
    auto& c = f.list.AddItem("c");
    c.SetSubItem(1, "9");
    f.list.AddColumn("Tmp");
    c.SetSubItem(2, "tmp");
    f.list.RemoveColumn(3);
    f.list.AddColumn("Again");
    // The third column is back, but the text stored under the removed one must not reappear.
    EXPECT_EQ(c.SubItem(2), "");
    EXPECT_EQ(c.SubItem(1), "9");
}

TEST(ListViewTest, AutomaticSortingKeepsRowsInOrderWhileOn) {
    ListForm f;
    for (const char* t : {"beta", "Alpha", "gamma", "alpha"})
        f.list.AddItem(t);
    f.list.SetSorted(true);
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma"}));
    f.list.SetSortOrder(1);
    // "Alpha" and "alpha" compare equal, and equal rows keep the order they had, in descending
    // order as well.
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"gamma", "beta", "Alpha", "alpha"}));
    f.list.AddItem("delta");
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"gamma", "delta", "beta", "Alpha", "alpha"}));
    EXPECT_EQ(f.list.Item(2).Index(), 2);
    f.list.SetSorted(false);
    f.list.AddItem("aaa");
    EXPECT_EQ(f.Texts().back(), "aaa");
}

TEST(ListViewTest, UserClicksAndScrolling) {
    ListForm f;
    f.Show();
    std::vector<std::string> log;
    f.list.OnItemClick = [&](ui::ListItem& item) { log.push_back("item:" + item.Text()); };
    f.list.OnDblClick = [&] { log.push_back("dbl"); };
    f.list.OnColumnClick = [&](ui::ColumnHeader& h) { log.push_back("col:" + h.Text()); };
    for (int i = 1; i <= 40; ++i)
        f.list.AddItem(std::to_string(i));
    f.list.ClickItem(f.list.Item(3));
    f.list.DblClickItem(f.list.Item(4));
    f.list.ClickColumn(2);
    // A double click first counts as a click on its row, so "item:4" comes before "dbl".
    EXPECT_EQ(log, (std::vector<std::string>{"item:3", "item:4", "dbl", "col:Count"}));
    EXPECT_TRUE(f.list.HasFocus());
    EXPECT_TRUE(f.list.Item(4).Selected());
    EXPECT_FALSE(f.list.Item(3).Selected());

    ASSERT_FALSE(f.list.InView(f.list.Item(40)));
    f.list.Item(40).EnsureVisible();
    EXPECT_TRUE(f.list.InView(f.list.Item(40)));
    EXPECT_FALSE(f.list.InView(f.list.Item(1)));
    f.list.Item(1).EnsureVisible();
    EXPECT_EQ(f.list.TopIndex(), 1);

    f.list.SetEnabled(false);
    EXPECT_FALSE(f.list.ClickItem(f.list.Item(1)));
    // The refused click leaves the log at its four entries.
    EXPECT_EQ(log.size(), 4u);
}

TEST(ListViewTest, ColumnWidthsInPixelsBecomeTwips) {
    ListForm f;
    // Columns count from 0 here but from 1 in Column(), so index 1 is Column(2). At 15 twips a
    // pixel, 100 pixels make 1500.
    f.list.SetColumnWidthPixels(1, 100);
    f.list.SetColumnWidthPixels(5, 100); // beyond the last column: ignored
    EXPECT_EQ(f.list.Column(2).Width(), 1500);
    EXPECT_EQ(f.list.Column(1).Width(), 1440);
}

} // namespace
