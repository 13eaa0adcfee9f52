// The Options page: "&Save" follows the difference from the store, saving
// writes every key and reloads the settings, "Defaults" empties the section.
#include <gtest/gtest.h>

#include <map>

#include "ui/frm_qzaddin_fixture.h"

namespace {

using Entries = std::map<std::string, std::string>;

// The helpers go straight to the settings behind the page, so a test can prepare or change the
// store without the window taking part, and read back what a button really wrote.
class OptionsTest : public qztest::MainWindowTest {
protected:
    void Store(const std::string& key, const std::string& value) {
        platform.settings.Save("qzAddIn2", "ErrorHandling", key, value);
    }
    // Copied into an ordered map, so a test can compare the whole section whatever order the
    // entries come in.
    Entries Stored() const {
        const auto section = platform.settings.Entries("qzAddIn2", "ErrorHandling");
        return Entries(section.begin(), section.end());
    }
    // The window shown on its Options page.
    void OpenOptions() {
        Open(0);
        // A fatal assertion in a helper ends only the helper; the calling test goes on after it.
        ASSERT_TRUE(Get<ui::TabStrip>("TabStrip1").ClickTab(2));
    }
    bool SaveEnabled() { return Get<ui::CommandButton>("cmdSaveError").Enabled(); }
    ui::CheckBox& Check(const char* name) { return Get<ui::CheckBox>(name); }
    ui::ListBox& Windows() { return Get<ui::ListBox>("lstWindows"); }
};

// Each change is taken back within the same window. Save must go off again, which shows that it
// follows a comparison of values and not a flag set by the first edit.
TEST_F(OptionsTest, SaveFollowsTheDifferenceFromTheStore) {
    OpenOptions();
    auto& routine = Get<ui::TextBox>("txtRoutine");
    // Entering the box selects its text; a click then puts the caret at the end.
    routine.SetFocus();
    // The default routine name "ErrorLog" has 8 characters, so all of it is selected.
    EXPECT_EQ(routine.SelLength(), 8);
    // Without this the typed "x" would replace the selection, and Backspace would leave an empty
    // box instead of the original name.
    routine.SetSelStart(8);
    ASSERT_TRUE(routine.Type("x"));
    EXPECT_TRUE(SaveEnabled());
    ASSERT_TRUE(routine.Backspace());
    EXPECT_FALSE(SaveEnabled());

    struct Toggle {
        const char* label;
        std::function<void()> change, undo;
    };
    const Toggle toggles[] = {
        {"check box", [&] { Check("chkPrint").Click(); }, [&] { Check("chkPrint").Click(); }},
        {"comment option", [&] { Get<ui::OptionButton>("optCom(3)").Click(); },
         [&] { Get<ui::OptionButton>("optCom(1)").Click(); }},
        {"window list", [&] { Windows().ToggleCheck(6); }, [&] { Windows().ToggleCheck(6); }},
        {"standard text", [&] { Get<ui::TextBox>("txtAdd").Type("' %r"); },
         [&] { Get<ui::TextBox>("txtAdd").SetText(""); }},
    };
    // All rows share one window, so every undo must restore the stored state before the next row
    // starts.
    for (const Toggle& t : toggles) {
        t.change();
        EXPECT_TRUE(SaveEnabled()) << t.label;
        t.undo();
        EXPECT_FALSE(SaveEnabled()) << t.label;
    }
}

TEST_F(OptionsTest, SaveWritesEveryKeyAndTheSettingsApplyAtOnce) {
    OpenOptions();
    Check("chkPrint").Click();
    Windows().ToggleCheck(6); // the project window too
    Get<ui::OptionButton>("optCom(2)").Click();
    ASSERT_TRUE(Get<ui::CommandButton>("cmdSaveError").Click());
    // The whole section is compared, so a missing key fails the test just as an unexpected one
    // does.
    const Entries expected{{"add", ""},      {"after", "1"},         {"comment", "2"},
                           {"debug", "1"},   {"Error", "\"%r\""},    {"forms", "1111111111111110"},
                           {"include", "1"}, {"insert", "' %d %u:"}, {"line", "1"},
                           {"menu", "1"},    {"print", "1"},         {"Routine", "ErrorLog"},
                           {"select", "1"}};
    EXPECT_EQ(Stored(), expected);
    // The test makes no GetSettings call of its own here: the click on Save has to bring the
    // globals up to date.
    EXPECT_EQ(g_iPrint, 1);
    EXPECT_EQ(g_iComment, 2);
    EXPECT_EQ(g_sForms, "1111111111111110");
    EXPECT_FALSE(SaveEnabled());
}

TEST_F(OptionsTest, AListNeverTouchedLeavesTheMaskToItsDefault) {
    Store("forms", "0000000000000000"); // loading ticks nothing, so the list's mask stays empty
    // The page shows the loaded settings, so the order is store, load, open.
    AddIn::GetSettings(g_connection);
    OpenOptions();
    Check("chkLine").Click();
    ASSERT_TRUE(Get<ui::CommandButton>("cmdSaveError").Click());
    // The sixteen zeros stored above are gone, not written back, and with no "forms" entry the
    // reload falls back on the default mask.
    EXPECT_EQ(Stored().count("forms"), 0u);
    EXPECT_EQ(g_sForms, AddIn::kDefaultFormsMask);
}

TEST_F(OptionsTest, AStoredCommentBeyondTheOptionsChoosesNoneAndSaveKeepsIt) {
    Store("comment", "7");
    AddIn::GetSettings(g_connection);
    OpenOptions();
    // The options are numbered 0 to 3, so a stored 7 has no button to switch on.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(Get<ui::OptionButton>("optCom(" + std::to_string(i) + ")").Value()) << i;
    // Another setting is changed to make saving possible; the 7 must then pass through untouched.
    Check("chkLine").Click();
    EXPECT_TRUE(SaveEnabled());
    ASSERT_TRUE(Get<ui::CommandButton>("cmdSaveError").Click());
    EXPECT_EQ(Stored().at("comment"), "7");
    EXPECT_EQ(Stored().at("line"), "0");
}

TEST_F(OptionsTest, DefaultsLeaveOnlyTheVersionStampAndRefillThePage) {
    Store("routine", "LogIt");
    Store("print", "1");
    // A digit's position, counted from 0, is its row in the window list: this mask ticks row 15.
    // The default mask ticks row 0 and leaves row 15 clear, so the two can be told apart after the
    // reset.
    Store("forms", "0000000000000001");
    AddIn::GetSettings(g_connection);
    OpenOptions();
    // Proves that the stored values reached the page; otherwise the checks after "Defaults" could
    // pass without any reset.
    ASSERT_EQ(Get<ui::TextBox>("txtRoutine").Text(), "LogIt");
    ASSERT_TRUE(Windows().Checked(15));
    ASSERT_TRUE(Get<ui::CommandButton>("cmdDefaults").Click());
    EXPECT_EQ(Stored(), (Entries{{"Version", "3.6.0"}}));
    EXPECT_EQ(Get<ui::TextBox>("txtRoutine").Text(), "ErrorLog");
    EXPECT_EQ(Check("chkPrint").Value(), 0);
    EXPECT_FALSE(Windows().Checked(15));
    EXPECT_TRUE(Windows().Checked(0));
    EXPECT_EQ(g_sRoutine, "ErrorLog");
    EXPECT_EQ(g_sForms, AddIn::kDefaultFormsMask);
    EXPECT_FALSE(SaveEnabled());
}

TEST_F(OptionsTest, AStoredSettingThatIsNoNumberIsReportedByTheHandler) {
    OpenOptions();
    // Stored only after the page is open, so the bad value is first met when the click below
    // compares the page with the store.
    Store("include", "often");
    Check("chkLine").Click();
    ASSERT_EQ(platform.box.shown.size(), 1u);
    const std::string& report = platform.box.shown[0].text;
    // The report names the click handler as well as the procedure under it where the error came
    // up.
    EXPECT_NE(report.find("Function: frmQZAddIn.chkLine_Click"), std::string::npos) << report;
    EXPECT_NE(report.find("frmQZAddIn.CheckForChange("), std::string::npos) << report;
    // 13 is VB's "Type mismatch": "often" cannot be converted to a number.
    EXPECT_NE(report.find("Error Number: 13"), std::string::npos) << report;
}

} // namespace
