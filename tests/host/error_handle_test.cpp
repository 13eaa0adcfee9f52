/*
 * Checks the life of the add-in's connection object against a simulated IDE: creation, connection
 * in both menu modes, disconnection and the failures in between. Most tests take a snapshot of all
 * command bars, connect, compare the bars with an expectation computed from the handle's own
 * button tables, disconnect and expect the snapshot back. The handle is an optional in the host
 * fixture: emplace() must come before its tables are used, and reset() runs its destructor. The
 * menu setting is changed before a connection to choose between single buttons and one pop-up per
 * bar.
 */
#include "host/error_handle.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "errors/crash_filter.h"
#include "host/host_fixture.h"
#include "ui/frm_qzaddin.h"
#include "ui/main_window.h"

namespace {

using qztest::ControlView;
using qztest::ErrorOf;
using qztest::Text;

// Turns the handle's button tables into the bars' expected contents, so that the placement tests
// compare whole bars rather than look for single buttons.
class ErrorHandleTest : public qztest::HostTest {
protected:
    // The view the table's rows give as buttons.
    static std::vector<ControlView> Buttons(const std::vector<ButtonSpec>& table) {
        std::vector<ControlView> views;
        // Type Button and id 1 are the same for every row; caption, parameter and face come from
        // the table, and a button has no children.
        for (const ButtonSpec& row : table)
            views.push_back({vbide::cbt::Button, 1, row.Caption, row.Parameter, row.FaceID, {}});
        return views;
    }
    static std::vector<ControlView> Slice(const std::vector<ControlView>& views, size_t from, size_t count) {
        if (from + count > views.size()) return {};
        return {views.begin() + static_cast<std::ptrdiff_t>(from),
                views.begin() + static_cast<std::ptrdiff_t>(from + count)};
    }

    // Where one table belongs. The pointer leads into the tables of the current handle, so a
    // Placement must not be kept past handle.reset().
    struct Placement {
        const char* bar;
        int32_t anchorId; // 0: the end of the bar
        const std::vector<ButtonSpec>* table;
    };
    // The mode matters for the toolbar table alone: single buttons go on "Standard" behind control
    // 548, the pop-up goes to the end of "Menu Bar". The project table is used for two bars. The
    // handle must already exist.
    std::vector<Placement> Placements(bool individual) {
        return {
            {"Code Window", 32805, &handle->CodeWindowButtons()},
            {individual ? "Standard" : "Menu Bar", individual ? 548 : 0, &handle->ToolbarButtons()},
            {"Project Window Form Folder", 222, &handle->ProjectButtons()},
            {"Project Window Module/Class Folder", 222, &handle->ProjectButtons()},
        };
    }

    // Checks that the connection put each table right after its anchor (first
    // when the bar lacks it), as buttons or as one pop-up, and nothing else.
    void ExpectPlacements(bool individual, const std::map<std::string, std::vector<ControlView>>& before) {
        // A copy that shrinks: each bar checked below is erased from it, and what remains are the
        // bars that must not have changed.
        auto after = AllBars();
        for (const Placement& p : Placements(individual)) {
            SCOPED_TRACE(p.bar);
            const std::vector<ControlView>& old = before.at(p.bar);
            // Three outcomes: no anchor asked for gives the end, an anchor that is found gives the
            // place behind its first occurrence, and one that is missing gives 0. With the anchor
            // at index 2 of four controls, the table is expected from index 3 on and the fourth
            // control moves behind it.
            size_t at = old.size(); // behind the last control
            if (p.anchorId != 0) {
                at = 0;
                for (size_t i = 0; i < old.size(); ++i)
                    if (old[i].id == p.anchorId) {
                        at = i + 1;
                        break;
                    }
            }
            std::vector<ControlView> expected = old;
            if (individual) {
                const auto buttons = Buttons(*p.table);
                expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), buttons.begin(),
                                buttons.end());
            } else {
                // Grouped mode adds a single control to the bar and keeps the table's buttons as
                // its children, in the same order.
                expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at),
                                ControlView{vbide::cbt::Popup, 1, "&QZ Addin", "", 0, Buttons(*p.table)});
            }
            EXPECT_EQ(after.at(p.bar), expected);
            after.erase(p.bar);
        }
        // Also reports a bar on which the connection put something although no placement names it.
        for (const auto& [name, views] : after)
            EXPECT_EQ(views, before.at(name)) << name << " was changed";
        // One sink per button: 5 + 2 + 2 + 2 = 11. The count is the same in grouped mode, so the
        // pop-ups themselves get none.
        EXPECT_EQ(handle->MenuEventCount(), 11);
    }
};

// Creation alone, without a connection, must install the exception filter, load the settings, fill
// the three tables and load the main window.
TEST_F(ErrorHandleTest, CreationBuildsTheTablesAndEndRemovesTheFilter) {
    handle.emplace();
    EXPECT_TRUE(modException::ExceptionFilterInstalled());
    EXPECT_EQ(g_sForms, "1111110111111110"); // the settings are loaded
    // The leading 1, 1 of each row are the control type and id that Buttons() puts in; the rest is
    // caption, parameter and face.
    EXPECT_EQ(Buttons(handle->CodeWindowButtons()),
              (std::vector<ControlView>{{1, 1, "Add &Error Handling", "code add", 1090, {}},
                                        {1, 1, "Add &Line Numbers", "code line", 11, {}},
                                        {1, 1, "&Tidy Routine", "code tidy", 2138, {}},
                                        {1, 1, "Close &Windows", "close windows", 1670, {}},
                                        {1, 1, "&Comment", "code comment", 938, {}}}));
    EXPECT_EQ(Buttons(handle->ToolbarButtons()),
              (std::vector<ControlView>{{1, 1, "&Full-screen interface for qzaddin", "tool", 1382, {}},
                                        {1, 1, "Close &Windows", "close windows", 1670, {}}}));
    EXPECT_EQ(Buttons(handle->ProjectButtons()),
              (std::vector<ControlView>{{1, 1, "&Check Error Handling", "check", 1090, {}},
                                        {1, 1, "Close &Windows", "close windows", 1670, {}}}));
    EXPECT_TRUE(ui::LoadMainWindow(g_connection).Loaded()); // loaded, not shown
    EXPECT_FALSE(ui::LoadMainWindow(g_connection).Visible());

    // A pending error survives the end.
    vb::Err().Set({91, "Object variable or With block variable not set", "Somewhere(3):", 0});
    // Runs the destructor while an error is pending. Its clean-up must take the filter out and
    // leave the number and source in Err alone.
    handle.reset();
    EXPECT_FALSE(modException::ExceptionFilterInstalled());
    EXPECT_EQ(vb::Err().Number(), 91);
    EXPECT_EQ(vb::Err().Source(), "Somewhere(3):");
}

TEST_F(ErrorHandleTest, BothMenuModesPutTheTablesAfterTheirAnchors) {
    for (bool individual : {true, false}) {
        SCOPED_TRACE(individual ? "individual" : "grouped");
        SetMenuSetting(individual ? "1" : "0");
        // Taken before the handle exists, so that anything creation itself might do to the bars
        // would show as a difference.
        const auto before = AllBars();
        handle.emplace();
        handle->OnConnection(ide, 0);
        EXPECT_EQ(handle->IndividualItems(), individual);
        EXPECT_EQ(g_VBInst, &ide);
        ExpectPlacements(individual, before);
        handle->OnDisconnection();
        // Comparing all bars catches both a button left behind and a control of the IDE removed by
        // mistake.
        EXPECT_EQ(AllBars(), before); // exactly what was added goes
        handle.reset();
    }
}

TEST_F(ErrorHandleTest, AMissingAnchorPutsTheButtonsFirst) {
    for (bool individual : {true, false}) {
        SCOPED_TRACE(individual ? "individual" : "grouped");
        SetMenuSetting(individual ? "1" : "0");
        vbide::CommandBarControls& codeWindow = Bar("Code Window");
        // IndexOfId gives 0 when the bar lacks the id, which no position in a collection counted
        // from 1 can be. The second pass can then go on although the first has already deleted the
        // anchor.
        if (const int32_t anchor = IndexOfId(codeWindow, 32805)) codeWindow.Item(anchor).Delete();
        // The snapshot follows the deletion: ExpectPlacements looks for the anchor in it, does not
        // find it and so expects the table at index 0.
        const auto before = AllBars();
        handle.emplace();
        handle->OnConnection(ide, 0);
        ExpectPlacements(individual, before);
        EXPECT_EQ(codeWindow.Item(1).Caption(), individual ? "Add &Error Handling" : "&QZ Addin");
        handle->OnDisconnection();
        EXPECT_EQ(AllBars(), before);
        handle.reset();
    }
}

TEST_F(ErrorHandleTest, DisconnectionRemovesWhatTheMatchingConnectionAdded) {
    // Look-alikes: right caption with another parameter, and the other way round.
    vbide::CommandBarControls& codeWindow = Bar("Code Window");
    // Each of the three differs from an added button in one respect: the parameter, the ampersand
    // in the caption, or the case of one letter. Removal has to match caption and parameter
    // exactly to leave them in place.
    codeWindow.Add(vbide::cbt::Button, 1, "code other").SetCaption("Add &Error Handling");
    codeWindow.Add(vbide::cbt::Button, 1, "code add").SetCaption("Add Error Handling");
    Bar("Standard").Add(vbide::cbt::Button, 1, "tool").SetCaption("&full-screen interface for qzaddin");
    const auto before = AllBars();

    handle.emplace();
    handle->OnConnection(ide, 0);
    // The disconnection must go by the mode it was connected in. If it read the setting now, it
    // would look for pop-ups and leave the single buttons on the bars.
    SetMenuSetting("0"); // a change after the connection takes effect at the next one
    handle->OnDisconnection();
    EXPECT_EQ(AllBars(), before);

    // Grouped now; a second disconnection finds nothing more and ends quietly.
    handle->OnConnection(ide, 0);
    // With the setting at "0" the same handle connects again, now grouped, and the pop-up is the
    // last control of the menu bar.
    EXPECT_EQ(Bar("Menu Bar").Item(Bar("Menu Bar").Count()).Caption(), "&QZ Addin");
    SetMenuSetting("1");
    handle->OnDisconnection();
    EXPECT_EQ(AllBars(), before);
    // Nothing is left to remove, which must neither touch the bars nor leave an error in Err.
    handle->OnDisconnection();
    EXPECT_EQ(AllBars(), before);
    EXPECT_EQ(vb::Err().Number(), 0);
}

TEST_F(ErrorHandleTest, ABarTheIdeDoesNotKnowEndsTheConnectionThere) {
    // "Standard" is the second bar to be filled, so the connection fails with the code window done
    // and the project bars still to come.
    ide.Bars().RemoveBar("Standard");
    const auto before = AllBars();
    handle.emplace();
    const auto error = ErrorOf([&] { handle->OnConnection(ide, 0); });
    EXPECT_EQ(error.number, vb::errnum::InvalidCall);
    // rfind with position 0 tests for a prefix: the source has to begin with this call path, outer
    // method first, and may go on after it.
    EXPECT_EQ(error.source.rfind("ErrorHandle.IDTExtensibility_OnConnection(6):ErrorHandle.AddComBar(1):", 0),
              0u)
        << error.source;
    // The code window's buttons stay; the bars after the failing one get none.
    auto after = AllBars();
    // The five sinks of the code window's table, added before the failure.
    EXPECT_EQ(handle->MenuEventCount(), 5);
    EXPECT_NE(after.at("Code Window"), before.at("Code Window"));
    EXPECT_EQ(after.at("Project Window Form Folder"), before.at("Project Window Form Folder"));
    EXPECT_EQ(after.at("Project Window Module/Class Folder"),
              before.at("Project Window Module/Class Folder"));
    // A connection that broke off halfway can still be undone: the code window's five buttons go
    // and the bars match the snapshot again.
    handle->OnDisconnection(); // skips the missing bar
    EXPECT_EQ(AllBars(), before);
}

TEST_F(ErrorHandleTest, AnExternalConnectionAddsNoButtonsAndAddsErrorHandlingOnce) {
    auto& module = Module("modMain", {"Option Explicit", "", "Sub Foo()", "    Beep", "End Sub"});
    Cursor(module, 4);
    const auto before = AllBars();
    handle.emplace();
    // In this mode the connection acts on the routine at the cursor at once, instead of adding
    // buttons and sinks.
    handle->OnConnection(ide, ErrorHandle::kExternalConnection);
    EXPECT_EQ(AllBars(), before);
    EXPECT_EQ(handle->MenuEventCount(), 0);
    const std::string text = Text(module);
    const size_t first = text.find("On Error GoTo Error_Routine");
    ASSERT_NE(first, std::string::npos) << text;
    // The second search starts one character behind the first hit, so it finds another block
    // anywhere later in the module.
    EXPECT_EQ(text.find("On Error GoTo Error_Routine", first + 1), std::string::npos);
    handle->OnDisconnection();
    EXPECT_EQ(AllBars(), before);
}

TEST_F(ErrorHandleTest, ShowWithoutAnActivePaneFailsWithItsPlace) {
    handle.emplace();
    handle->OnConnection(ide, 0);
    // The connection succeeds first and the pane is taken away afterwards, so the failure belongs
    // to Show() itself.
    ide.SetActiveCodePane(nullptr);
    const auto error = ErrorOf([&] { handle->Show(); });
    EXPECT_EQ(error.number, vb::errnum::ObjectNotSet);
    EXPECT_EQ(error.source, "ErrorHandle.Show(1):");
    // The other three must get by without an active pane; number 0 means that no error was raised.
    EXPECT_EQ(ErrorOf([&] {
                  handle->Hide();
                  handle->OnStartupComplete();
                  handle->OnAddInsUpdate();
              }).number,
              0);
}

} // namespace
