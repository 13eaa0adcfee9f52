// Two main windows in one process, each over its own IDE and context: each
// lists, acts and saves by its own settings.
#include <gtest/gtest.h>

#include "settings/context.h"
#include "ui/frm_qzaddin_fixture.h"

namespace {

using qztest::Lines;

// A connection of its own: an IDE holding Module1, and the context the window works by.
struct Connection {
    // Settings are loaded before the two overrides so that these have the last word; in the other
    // order the load could replace them. Nothing opens the window here, since the context has to
    // be complete before Open loads it.
    explicit Connection(const std::string& errorRoutine, int16_t debugAssert) {
        AddIn::GetSettings(context);
        Tidy::ReadInTidy(context.g_keywordTables);
        context.g_sRoutine = errorRoutine;
        context.g_iDebug = debugAssert;
        context.g_VBInst = &ide;
        ide.AddComponent(project, "Module1", vbide::ct::StdModule,
                         Lines({"Public Sub Main()", "\tx = 1", "End Sub", "", "Public Sub LogIt()",
                                "\tx = 1", "End Sub"}));
    }
    // The body of a destructor runs before the members go, so the window is unloaded while its IDE
    // and context still exist.
    ~Connection() { ui::UnloadMainWindow(context); }

    frmQZAddIn& Open() {
        frmQZAddIn& window = ui::LoadMainWindow(context);
        window.TheDisplayType = 1;
        window.Show();
        return window;
    }
    std::string Status(frmQZAddIn& window, const std::string& routine) {
        auto& routines = window.Get<ui::ListView>("lvRoutines");
        // Rows count from 1, and the status is in subitem 2. A missing row gives a text no status
        // matches, so the failed comparison itself tells what went wrong.
        for (int32_t i = 1; i <= routines.ItemCount(); ++i)
            if (routines.Item(i).Text() == routine) return routines.Item(i).SubItem(2);
        return "(no row)";
    }
    std::string Text() { return qztest::Text(*project.VBComponents().Item("Module1").CodeModule()); }

    // The IDE must stay declared ahead of the project, whose initializer calls it; members are
    // initialized in the order of declaration.
    ide::Ide ide;
    vbide::VBProject& project = ide.AddProject("Project1");
    AddIn::AddInContext context;
};

class ContextsTest : public qztest::AddInTest {
protected:
    ContextsTest() { ui::ResetScreen(); }
    ~ContextsTest() override { ui::ResetScreen(); }

    // The two connections differ in both settings, so a value leaking from one window to the other
    // shows up in the lists or in the generated code.
    Connection logged{"ErrorLog", 1};
    Connection own{"LogIt", 0};
};

TEST_F(ContextsTest, EachWindowListsAndAddsHandlingByItsOwnSettings) {
    frmQZAddIn& first = logged.Open();
    frmQZAddIn& second = own.Open();
    ASSERT_NE(&first, &second);
    // Both windows list their routines before either is checked, so that the second listing has
    // its chance to disturb the first.
    for (frmQZAddIn* window : {&first, &second}) {
        auto& modules = window->Get<ui::ListView>("lvModules");
        ASSERT_EQ(modules.ItemCount(), 1);
        ASSERT_TRUE(modules.ClickItem(modules.Item(1)));
    }
    // LogIt is the second context's error-logging routine, left alone there.
    EXPECT_EQ(logged.Status(first, "LogIt"), "MISSING");
    EXPECT_EQ(own.Status(second, "LogIt"), "OK");

    // Button 1 writes the handling into the marked module. Each window is pressed in turn, and the
    // texts are compared only after both have written.
    for (frmQZAddIn* window : {&first, &second})
        ASSERT_TRUE(window->Get<ui::Toolbar>("Toolbar1").ClickButton(1));
    EXPECT_TRUE(platform.box.shown.empty());
    const std::string firstText = logged.Text(), secondText = own.Text();
    EXPECT_NE(firstText.find("ErrorLog"), std::string::npos) << firstText;
    EXPECT_NE(firstText.find("Debug.Assert False"), std::string::npos) << firstText;
    EXPECT_EQ(own.Status(second, "Main"), "OK");
    // The quote after the name tells the generated call from the declaration "Public Sub LogIt()",
    // which is there in any case.
    EXPECT_NE(secondText.find("LogIt \""), std::string::npos) << secondText;
    EXPECT_EQ(secondText.find("ErrorLog"), std::string::npos) << secondText;
    EXPECT_EQ(secondText.find("Debug.Assert"), std::string::npos) << secondText;
    // The logging routine gets no handling, yet it is still reindented: the tab of the fixture has
    // become four spaces.
    EXPECT_NE(secondText.find("Public Sub LogIt()\r\n    x = 1\r\nEnd Sub"), std::string::npos) << secondText;
}

TEST_F(ContextsTest, EachOptionsPageShowsAndSavesItsOwnContext) {
    frmQZAddIn& first = logged.Open();
    frmQZAddIn& second = own.Open();
    EXPECT_EQ(first.Get<ui::TextBox>("txtRoutine").Text(), "ErrorLog");
    EXPECT_EQ(first.Get<ui::CheckBox>("chkDebug").Value(), 1);
    EXPECT_EQ(second.Get<ui::TextBox>("txtRoutine").Text(), "LogIt");
    EXPECT_EQ(second.Get<ui::CheckBox>("chkDebug").Value(), 0);

    ASSERT_TRUE(second.Get<ui::TabStrip>("TabStrip1").ClickTab(2));
    second.Get<ui::TextBox>("txtRoutine").SetText("Other");
    ASSERT_TRUE(second.Get<ui::CommandButton>("cmdSaveError").Click());
    EXPECT_TRUE(platform.box.shown.empty());
    // The save reads the settings back into the window's own context only.
    EXPECT_EQ(own.context.g_sRoutine, "Other");
    EXPECT_EQ(logged.context.g_sRoutine, "ErrorLog");
    // This test loads no settings into the global context, so a name found there would mean that
    // the save had gone past the window's own context.
    EXPECT_EQ(g_connection.g_sRoutine, "");
}

} // namespace
