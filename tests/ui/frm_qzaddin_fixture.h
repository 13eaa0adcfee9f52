/*
 * Builds VB source in memory, puts it into an IDE and drives the add-in's main window over it
 * through named controls. A test first adds components or loads module files, then opens the
 * window, clicks rows and buttons, and reads back rows, code text or message boxes. The helpers
 * reach the window through the global context, and loading it again while it is loaded gives the
 * same window, so they need no reference passed around. Settings, keyword tables and the IDE must
 * be in that context before the first load, which the fixture's constructor sees to.
 */
#pragma once
// The main window driven as a user drives it: an in-memory IDE with inline
// VB fixtures, the window loaded as the host loads it and shown, and short
// helpers to click, mark and read its controls by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "ide/ide.h"
#include "settings/settings.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "ui/controls/controls.h"
#include "ui/frm_qzaddin.h"
#include "ui/main_window.h"

namespace qztest {

// The line break goes between lines and not after the last: {"a", "b"} gives "a\r\nb", an empty
// string makes a blank line, and an empty list gives an empty text.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string out;
    bool first = true;
    for (std::string_view line : lines) {
        if (!first) out += "\r\n";
        out += line;
        first = false;
    }
    return out;
}

// A standard module with a routine of every status, and a property with Get and Let.
inline std::string EveryStatusModule(const std::string& module) {
    // For module Module1 and routine Good this yields: Err.Raise Err.Number, "Module1.Good(" & Erl
    // & "):" & Err.Source, Err.Description. Module and routine name are part of the text, so it
    // has to be built for each routine.
    const auto raise = [&](const char* routine) {
        return "\tErr.Raise Err.Number, \"" + module + "." + routine +
               "(\" & Erl & \"):\" & Err.Source, Err.Description";
    };
    const std::string good = raise("Good"), extra = raise("Extra");
    // Good has the whole handler, Partial only On Error Resume Next, and Bare nothing. Broken
    // jumps to a label it doesn't have, and Extra has a MsgBox added to a full handler. The two
    // Value procedures share one name, so a lookup by name alone can't tell them apart.
    return Lines({"Option Explicit",
                  "Private m_x As Long",
                  "",
                  "Public Sub Good()",
                  "\tOn Error GoTo Error_Routine",
                  "\tx = 1",
                  "Exit_Routine:",
                  "\tExit Sub",
                  "Error_Routine:",
                  "\tDebug.Assert False",
                  good,
                  "End Sub",
                  "",
                  "Public Sub Partial()",
                  "\tOn Error Resume Next",
                  "\tx = 1",
                  "End Sub",
                  "",
                  "Public Sub Bare()",
                  "\tx = 1",
                  "End Sub",
                  "",
                  "Public Sub Broken()",
                  "\tOn Error GoTo Error_Routine",
                  "\tx = 1",
                  "End Sub",
                  "",
                  "Public Sub Extra()",
                  "\tOn Error GoTo Error_Routine",
                  "\tx = 1",
                  "Exit_Routine:",
                  "\tExit Sub",
                  "Error_Routine:",
                  "\tMsgBox 1",
                  "\tDebug.Assert False",
                  extra,
                  "End Sub",
                  "",
                  "Public Property Get Value() As Long",
                  "\tValue = m_x",
                  "End Property",
                  "",
                  "Public Property Let Value(ByVal v As Long)",
                  "\tm_x = v",
                  "End Property"});
}

using Rows = std::vector<std::vector<std::string>>;

// Column 1 is the row's own text and the others are subitems, so the subitems run from 1 to
// ColumnCount() - 1. A list of three columns gives rows of three strings, with blank cells kept as
// empty strings.
inline Rows RowsOf(const ui::ListView& list) {
    Rows rows;
    for (int32_t i = 1; i <= list.ItemCount(); ++i) {
        std::vector<std::string> row{list.Item(i).Text()};
        for (int32_t c = 1; c < list.ColumnCount(); ++c)
            row.push_back(list.Item(i).SubItem(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

class MainWindowTest : public AddInTest {
protected:
    // The members are ready before this body runs, so the address of the IDE is already valid
    // here. The window is left unloaded, which lets a derived fixture or a test fill the project
    // first.
    MainWindowTest() {
        ui::ResetScreen();
        AddIn::GetSettings(g_connection);
        Tidy::ReadInTidy(g_keywordTables);
        g_VBInst = &ide;
    }
    // The unload comes first, while the IDE that the window works on is still alive; it is
    // destroyed only after this body.
    ~MainWindowTest() override {
        ui::UnloadMainWindow(g_connection);
        ui::ResetScreen();
    }

    vbide::VBComponent& Component(const std::string& name, std::string_view code,
                                  int32_t type = vbide::ct::StdModule) {
        return ide.AddComponent(project, name, type, code);
    }
    static std::string Text(vbide::VBComponent& component) { return qztest::Text(*component.CodeModule()); }

    struct FileModule {
        std::string name;
        std::string code;
        bool readOnly = false;
    };
    // A project of module files ("Project1", as loose files load), each read-only as asked.
    vbide::VBProject& LoadedProject(std::initializer_list<FileModule> modules) {
        // The process id keeps parallel test runs apart and the counter keeps calls within one run
        // apart: process 1234 gets names ending in -1234-1, then -1234-2.
        static int serial = 0;
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() /
            ("qz-main-window-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(dir);
        // Noted before anything is written, so TearDown also removes the directory when the
        // loading below throws.
        m_tempDirs.push_back(dir);
        std::vector<std::filesystem::path> files;
        for (const FileModule& m : modules) {
            files.push_back(dir / (m.name + ".bas"));
            // Binary mode keeps the \r\n as written. The stream is a temporary that closes at the
            // end of the statement, so each file is complete before LoadFiles reads it. The
            // Attribute line carries the name by which the component is looked up afterwards.
            std::ofstream(files.back(), std::ios::binary) << "Attribute VB_Name = \"" << m.name << "\"\r\n"
                                                          << m.code << "\r\n";
        }
        vbide::VBProject& loaded = ide.LoadFiles(files);
        // Read-only is set in the test platform's attribute table, under the path the component
        // itself reports. The file on disk stays writable, so removing it needs no extra step.
        for (const FileModule& m : modules)
            if (m.readOnly)
                platform.system.attributes[loaded.VBComponents().Item(m.name).FileNames(1)] =
                    platform::AttrReadOnly;
        return loaded;
    }

    // The window as the host shows it: loaded, display mode set, shown (modelessly, so the test acts next).
    frmQZAddIn& Open(int32_t displayType = 1) {
        frmQZAddIn& window = ui::LoadMainWindow(g_connection);
        // The mode has to be set before Show, which runs it. It is back at 0 after that, so each
        // showing needs it set again.
        window.TheDisplayType = displayType;
        window.Show();
        return window;
    }
    // After an unload this loads a new window, so any helper that goes through it can bring the
    // window back.
    frmQZAddIn& Window() { return ui::LoadMainWindow(g_connection); }
    template <class T> T& Get(std::string_view name) { return Window().Get<T>(name); }
    ui::ListView& Modules() { return Get<ui::ListView>("lvModules"); }
    ui::ListView& Routines() { return Get<ui::ListView>("lvRoutines"); }
    std::string Text1() { return Get<ui::TextBox>("Text1").Text(); }

    // The row of that text; a missing row fails the test.
    static ui::ListItem& RowNamed(ui::ListView& list, std::string_view text) {
        // Throwing, unlike an ASSERT, also ends the calling test, and it spares the helper from
        // having to return a row that isn't there.
        for (int32_t i = 1; i <= list.ItemCount(); ++i)
            if (list.Item(i).Text() == text) return list.Item(i);
        throw std::runtime_error("no row " + std::string(text) + " in " + list.Name());
    }
    // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    void ClickModule(std::string_view name) { ASSERT_TRUE(Modules().ClickItem(RowNamed(Modules(), name))); }
    // Marks exactly these routine rows (by name), the last one clicked.
    void MarkRoutines(std::initializer_list<std::string_view> names) {
        // The first click is a plain one and replaces the earlier marks; the later ones pass true
        // and add to them. An empty list of names clicks nothing and leaves the marks as they
        // were.
        bool first = true;
        for (std::string_view name : names) {
            ui::ListItem& row = RowNamed(Routines(), name);
            if (first)
                ASSERT_TRUE(Routines().ClickItem(row));
            else
                ASSERT_TRUE(Routines().ClickItem(row, true));
            first = false;
        }
    }
    void PressModuleButton(int32_t image) { ASSERT_TRUE(Get<ui::Toolbar>("Toolbar1").ClickButton(image)); }
    void PressRoutineButton(int32_t image) { ASSERT_TRUE(Get<ui::Toolbar>("Toolbar2").ClickButton(image)); }
    std::string Status(std::string_view routine) { return RowNamed(Routines(), routine).SubItem(2); }

    // The texts of the message boxes shown so far.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& shown : platform.box.shown)
            texts.push_back(shown.text);
        return texts;
    }

    // Declared before the project, which is created from it.
    ide::Ide ide;
    vbide::VBProject& project = ide.AddProject("qzTest");

private:
    std::vector<std::filesystem::path> m_tempDirs;

public:
    // Runs before the destructor, so the window may still be loaded at this point. The error_code
    // overload keeps a failed removal from throwing and failing the test.
    void TearDown() override {
        for (const auto& dir : m_tempDirs) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }
};

} // namespace qztest
