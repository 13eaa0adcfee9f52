/*
 * Clicks the add-in's command bar controls in a simulated IDE and checks that the control's
 * Parameter word alone decides which command runs. Clicks go either through the IDE, after a
 * connection has added the buttons, or straight to the sink's cMenu_Click. Effects are read back
 * from the module text, the visibility of windows, the views recorded by a modal driver, and the
 * fake message box and clipboard. The commands also read globals such as g_VBInst, g_sInsert and
 * g_sForms, so a test that works without a connection has to set g_VBInst itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/error_handle.h"
#include "host/host_fixture.h"
#include "host/vbe_events.h"
#include "host/window_commands.h"
#include "ui/controls/form.h"
#include "ui/controls/list_view.h"
#include "ui/main_window.h"

namespace {

using qztest::ErrorOf;
using qztest::Text;

// Adds a modal driver to the host fixture, so that a command which shows the main window modally
// leaves a record in shownViews.
class DispatchTest : public qztest::HostTest {
protected:
    // The callback gets the form being shown and notes one string for it, for example "check
    // modClick3" or "tool". It captures this, so the fixture must outlive the driver.
    DispatchTest()
        : m_driver([this](ui::Form& form) {
              // "tool" lists the modules with none chosen; "check" chooses the IDE's selected component.
              const ui::ListItem* chosen = form.Get<ui::ListView>("lvModules").SelectedItem();
              // An item returned by SelectedItem() counts only if it is also marked as selected;
              // otherwise the view is taken for "tool".
              const bool selected = chosen && chosen->Selected();
              shownViews.push_back(selected ? "check " + chosen->Text() : "tool");
          }) {}

    // The IDE window of a type (the first one), made visible again.
    vbide::Window& Window(int32_t type) {
        // Windows are counted from 1. When the type has no window yet one is added, so the caller
        // always gets a window to work on.
        for (int32_t i = 1; i <= ide.Windows().Count(); ++i)
            if (ide.Windows().Item(i).Type() == type) return ide.Windows().Item(i);
        return ide.WindowsList().Add(type, "window of type " + std::to_string(type));
    }

    // The view the main window opened on, each time it was shown modally.
    std::vector<std::string> shownViews;

private:
    // Declared after shownViews on purpose: members are destroyed in reverse order, so the driver
    // goes before the vector its callback writes to.
    ui::ScopedModalDriver m_driver;
};

// Clicks each added button once in both menu modes and checks the effects of all commands after
// every click. A click must therefore have its own effect and none of the others.
TEST_F(DispatchTest, EveryButtonRunsItsCommand) {
    for (bool individual : {true, false}) {
        SCOPED_TRACE(individual ? "individual" : "grouped");
        // Set before the connection, which picks the menu mode; a later change would not move
        // buttons already added.
        SetMenuSetting(individual ? "1" : "0");
        handle.emplace();
        handle->OnConnection(ide, 0);

        // Every control the connection added: the buttons, or the pop-ups' buttons.
        std::vector<vbide::CommandBarControl*> buttons;
        for (const auto& [name, views] : AllBars()) {
            vbide::CommandBarControls& bar = Bar(name);
            for (int32_t i = 1; i <= bar.Count(); ++i) {
                vbide::CommandBarControl& c = bar.Item(i);
                // In individual mode the added buttons sit directly on the bars and are told apart
                // by id 1. In grouped mode the pop-up is found by its caption and its children are
                // collected instead.
                if (individual && c.Id() == 1) buttons.push_back(&c);
                if (!individual && c.Caption() == "&QZ Addin")
                    for (int32_t j = 1; j <= c.Controls().Count(); ++j)
                        buttons.push_back(&c.Controls().Item(j));
            }
        }
        // Five buttons for the code window, two for the toolbar and two for each of the two
        // project bars: 5 + 2 + 2 * 2 = 11. Without this check an empty list would let the loop
        // below pass unseen.
        ASSERT_EQ(buttons.size(), 11u);

        int n = 0;
        for (vbide::CommandBarControl* button : buttons) {
            const std::string parameter = button->Parameter();
            SCOPED_TRACE(parameter);
            auto& module = Module("modClick" + std::to_string(++n),
                                  {"Option Explicit", "Sub Foo()", "a = 1", "End Sub"});
            Cursor(module, 3);
            vbide::Window& immediate = Window(vbide::wt::Immediate);
            immediate.SetVisible(true);
            shownViews.clear();
            // The "check" view is expected to open on this component, so its name must be the
            // current module's.
            ide.SetSelectedComponent(&module.Parent());
            g_sInsert = "' stamp";

            ide.ClickControl(*button);

            // One line tells three commands apart: "' stamp" after the comment command, four
            // spaces of indent after tidying, a leading digit 1 to 9 after numbering.
            const std::string line3 = Line(module, 3);
            const bool commented = line3 == "' stamp";
            const bool tidied = line3 == "    a = 1";
            const bool numbered = !line3.empty() && line3[0] >= '1' && line3[0] <= '9';
            const bool handled = Text(module).find("On Error GoTo Error_Routine") != std::string::npos;
            const bool closed = !immediate.Visible();
            // Each flag is derived from the parameter, so for "code tidy" only tidied is true and
            // the list of views is empty. Buttons that share a word, such as the several "close
            // windows" ones, share the expectation.
            const struct {
                bool commented, tidied, numbered, handled, closed;
                std::vector<std::string> views;
            } expected = {parameter == "code comment",
                          parameter == "code tidy",
                          parameter == "code line",
                          parameter == "code add",
                          parameter == "close windows",
                          parameter == "tool"    ? std::vector<std::string>{"tool"}
                          : parameter == "check" ? std::vector<std::string>{"check " + module.Name()}
                                                 : std::vector<std::string>{}};
            EXPECT_EQ(commented, expected.commented) << line3;
            EXPECT_EQ(tidied, expected.tidied) << line3;
            if (parameter != "code add") {
                EXPECT_EQ(numbered, expected.numbered) << line3;
            }
            EXPECT_EQ(handled, expected.handled);
            EXPECT_EQ(closed, expected.closed);
            EXPECT_EQ(shownViews, expected.views);
        }
        EXPECT_TRUE(platform.box.shown.empty());
        // Takes this mode's buttons off the bars again, so the next pass does not count them.
        handle->OnDisconnection();
        handle.reset();
    }
}

TEST_F(DispatchTest, AFailingCommandIsReportedAndTheClickEndsNormally) {
    handle.emplace();
    handle->OnConnection(ide, 0);
    // The command needs an active code pane; without one it fails with error 91, which the box
    // text must show.
    ide.SetActiveCodePane(nullptr);
    vbide::CommandBarControl& button = Bar("Code Window").Item("Add &Error Handling");
    bool handled = false, cancelDefault = false;
    // Any sink dispatches on the control it is given.
    handle->MenuEvents(0).cMenu_Click(button, handled, cancelDefault);
    // The error must not get out of cMenu_Click: both flags keep their values, one box is shown,
    // its text is copied to the clipboard and Err is clear afterwards.
    EXPECT_FALSE(handled);
    EXPECT_FALSE(cancelDefault);
    ASSERT_EQ(platform.box.shown.size(), 1u);
    EXPECT_NE(platform.box.shown[0].text.find("\tFunction: clsVBEEvents.cMenu_Click"), std::string::npos);
    EXPECT_NE(platform.box.shown[0].text.find("\tError Number: 91"), std::string::npos);
    EXPECT_EQ(platform.clipboard.text, platform.box.shown[0].text);
    EXPECT_EQ(vb::Err().Number(), 0);

    // A window that refuses to close: the failure carries DoHide's place.
    platform.box.shown.clear();
    // The cast reaches a switch that belongs to the simulated window and is not part of the vbide
    // interface.
    static_cast<ide::WindowImpl&>(Window(vbide::wt::Immediate)).RefuseClose(70);
    ide.ClickControl(Bar("Code Window").Item("Close &Windows"));
    ASSERT_EQ(platform.box.shown.size(), 1u);
    EXPECT_NE(platform.box.shown[0].text.find("AddIn.DoHide(4)"), std::string::npos)
        << platform.box.shown[0].text;
}

// No connection is made, so the sink, the control and g_VBInst are set up by hand.
TEST_F(DispatchTest, ParameterWordsAreComparedExactly) {
    clsVBEEvents sink(g_connection);
    auto& module = Module("modMain", {"Option Explicit", "Sub Foo()", "a = 1", "End Sub"});
    Cursor(module, 3);
    g_VBInst = &ide;
    vbide::CommandBarControl& control = Bar("Code Window").Add(vbide::cbt::Button, 1, "Code Tidy");
    // Near misses on purpose: other capitals, a trailing space, a word that is no command, and no
    // word at all.
    for (const char* word : {"Code Tidy", "code tidy ", "unknown", ""}) {
        control.SetParameter(word);
        bool handled = false, cancelDefault = false;
        sink.cMenu_Click(control, handled, cancelDefault);
        // An unmatched word sets handled, unlike the failing command above, which leaves it false.
        // Nothing is run and nothing is reported.
        EXPECT_TRUE(handled) << word;
        EXPECT_EQ(Line(module, 3), "a = 1") << word;
    }
    EXPECT_TRUE(platform.box.shown.empty());
}

TEST_F(DispatchTest, DoHideClosesTheVisibleWindowsTheMaskSelects) {
    g_VBInst = &ide;
    auto& shownModule = Module("modShown", {"Option Explicit"});
    auto& hiddenModule = Module("modHidden", {"Option Explicit"});
    auto& form = Module("frmMain", {}, vbide::ct::VBForm);
    // A window's type is its position in the mask, counted from 0, and a 1 there selects it. In
    // "00000101" the ones stand at positions 5 and 7, which are the Immediate and the property
    // window.
    const struct {
        const char* mask;
        std::vector<int32_t> closed; // window types expected closed
    } cases[] = {
        {"1111110111111110",
         {vbide::wt::CodeWindow, vbide::wt::Designer, vbide::wt::Immediate, vbide::wt::PropertyWindow,
          vbide::wt::Toolbox, vbide::wt::Preview}},
        {"0000000000000000", {}},
        {"00000101", {vbide::wt::Immediate, vbide::wt::PropertyWindow}}, // types beyond its end stay open
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        g_sForms = c.mask;
        // Activating each module in turn gives both a code window, and the designer adds a third
        // kind. The cases share one IDE, so what an earlier case closed has to be opened again.
        ide.SetActiveCodePane(&hiddenModule);
        vbide::Window& hidden = hiddenModule.CodePane().Window();
        ide.SetActiveCodePane(&shownModule);
        ide.OpenDesigner(form.Parent());
        std::vector<vbide::Window*> all;
        for (int32_t i = 1; i <= ide.Windows().Count(); ++i) {
            all.push_back(&ide.Windows().Item(i));
            all.back()->SetVisible(true);
        }
        // Has to follow the loop above, which makes every window visible, this one included.
        hidden.SetVisible(false);

        AddIn::DoHide(g_connection);
        for (vbide::Window* w : all) {
            // Being invisible, it would look closed whatever DoHide did. Its presence in the
            // window list is checked instead, by address.
            if (w == &hidden) continue;
            const bool expectClosed =
                std::find(c.closed.begin(), c.closed.end(), w->Type()) != c.closed.end();
            EXPECT_EQ(!w->Visible(), expectClosed) << w->Caption();
        }
        // A hidden window is not touched: a hidden code window is not closed.
        bool stillOpen = false;
        for (int32_t i = 1; i <= ide.Windows().Count(); ++i)
            stillOpen |= &ide.Windows().Item(i) == &hidden;
        EXPECT_TRUE(stillOpen);
    }

    // No project open: nothing is touched.
    ide::Ide empty;
    // The mask selects every position, so the missing project is the one thing that keeps these
    // windows open.
    g_VBInst = &empty;
    g_sForms = "1111111111111111";
    AddIn::DoHide(g_connection);
    for (int32_t i = 1; i <= empty.Windows().Count(); ++i)
        EXPECT_TRUE(empty.Windows().Item(i).Visible()) << empty.Windows().Item(i).Caption();
}

} // namespace
