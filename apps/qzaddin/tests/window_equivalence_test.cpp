// What qzaddin writes equals what the main window writes for the same
// selection: the window driven here directly, in this process, on a second
// copy of the same project, and the bytes of every file compared.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "cli_harness.h"
#include "errors/vb_error.h"
#include "generated_projects.h"
#include "ide/ide.h"
#include "platform/scripted.h"
#include "settings/globals.h"
#include "settings/settings.h"
#include "tidy/engine.h"
#include "ui/controls/controls.h"
#include "ui/frm_qzaddin.h"
#include "ui/main_window.h"
#include "util/error_log.h"

namespace {

namespace fs = std::filesystem;

// These numbers go unchanged to ClickButton on both toolbars, so the order and the start at 1
// matter: AddEH is 1 and Indent is 6.
enum Image { AddEH = 1, ReplaceEH, RemoveEH, AddLines, RemoveLines, Indent };

// A default Selection means the whole project: each module is clicked and the module toolbar
// pressed. As soon as routines are named, the routine toolbar is used instead.
struct Selection {
    std::string module;                // "" : every module, by the module toolbar
    std::vector<std::string> routines; // rows marked for the routine toolbar: "Name" or "Name/Kind"
};

class WindowEquivalence : public qzcli::CliTest {
protected:
    // Loads the project as the add-in's host does, opens the window in its
    // "tool" mode and presses the button on each module of the selection.
    void DriveWindow(const fs::path& vbp, int image, const Selection& selection) {
        // Lives until the end of the function, because the boxes it recorded are examined after
        // the last button press.
        platform::ScriptedPlatform platform;
        // The command line runs with --yes.
        platform.box.answers.assign(1000, platform::mb::AnswerYes);
        // Globals, the error object and the screen are shared by the whole process, and one test
        // calls this function several times. Without the resets a run could start with what the
        // previous one left.
        ResetGlobals();
        vb::Err().Clear();
        ui::ResetScreen();
        ide::Ide ide;
        ide.Load(vbp);
        AddIn::GetSettings(g_connection);
        Tidy::ReadInTidy(g_keywordTables);
        // Points at a local object, so it has to be cleared again before this function returns.
        g_VBInst = &ide;
        frmQZAddIn& window = ui::LoadMainWindow(g_connection);
        window.TheDisplayType = 1;
        window.Show();
        auto& modules = window.Get<ui::ListView>("lvModules");
        auto& routines = window.Get<ui::ListView>("lvRoutines");
        for (int32_t i = 1; i <= modules.ItemCount(); ++i) {
            if (!selection.module.empty() && modules.Item(i).Text() != selection.module) continue;
            ASSERT_TRUE(modules.ClickItem(modules.Item(i)));
            if (selection.routines.empty()) {
                ASSERT_TRUE(window.Get<ui::Toolbar>("Toolbar1").ClickButton(image));
                continue;
            }
            // Counts per module: the next module's first matching row must start a new marking.
            bool first = true;
            for (int32_t r = 1; r <= routines.ItemCount(); ++r) {
                const ui::ListItem& row = routines.Item(r);
                // A row with a kind is known only by both parts: "Owner/Get" matches the Get row
                // of Owner, while plain "Owner" would match nothing. A row whose second column is
                // empty, such as Deposit, goes by its name alone.
                const std::string key =
                    row.SubItem(1).empty() ? row.Text() : row.Text() + "/" + row.SubItem(1);
                if (std::find(selection.routines.begin(), selection.routines.end(), key) ==
                    selection.routines.end())
                    continue;
                // The second argument is false for the first match and true for later ones, so
                // that further rows join the marking instead of replacing it. The toolbar is then
                // pressed once for all of them.
                ASSERT_TRUE(routines.ClickItem(routines.Item(r), !first));
                first = false;
            }
            ASSERT_TRUE(window.Get<ui::Toolbar>("Toolbar2").ClickButton(image));
        }
        // The low four bits of a message box style say which buttons it has; icon and default
        // button lie above them. A box with only an OK button, as for an error, fails here.
        for (const auto& shown : platform.box.shown)
            EXPECT_EQ(shown.style & 0x0F, platform::mb::YesNo) << "only questions: " << shown.text;
        // The files on disk are what gets compared, so the edits held by the IDE must be saved
        // before the window and the IDE go away.
        EXPECT_TRUE(ide.SaveAll().empty());
        ui::UnloadMainWindow(g_connection);
        g_VBInst = nullptr;
        ResetGlobals();
    }

    // The command line for the same selection.
    static std::vector<std::string> Arguments(const std::string& command, const Selection& selection,
                                              const std::string& vbp) {
        // Matches the Yes answers scripted for the window. Owner/Get and Deposit in clsAccount
        // give: --yes --module clsAccount --routine Owner(Get) --routine Deposit, then the project
        // path.
        std::vector<std::string> args{command, "--yes"};
        if (!selection.module.empty()) args.insert(args.end(), {"--module", selection.module});
        for (std::string routine : selection.routines) {
            if (const size_t slash = routine.find('/'); slash != std::string::npos)
                routine = routine.substr(0, slash) + "(" + routine.substr(slash + 1) + ")";
            args.insert(args.end(), {"--routine", routine});
        }
        args.push_back(vbp);
        return args;
    }

    void ExpectSameBytes(const fs::path& source, const std::string& command, int image,
                         const Selection& selection = {}) {
        SCOPED_TRACE(command);
        const fs::path byWindow = CopyOf(source, "window-" + command);
        const fs::path byCli = CopyOf(source, "cli-" + command);
        // Directory order is unspecified and the first .vbp found is taken, so a source directory
        // should hold just one.
        const std::string vbpName = [&] {
            for (const auto& entry : fs::directory_iterator(source))
                if (entry.path().extension() == ".vbp") return entry.path().filename().string();
            return std::string();
        }();
        DriveWindow(byWindow / vbpName, image, selection);
        const qzcli::Result r = Run(Arguments(command, selection, (byCli / vbpName).string()));
        ASSERT_EQ(r.exit, 0) << r.err;
        const qzcli::Tree window = qzcli::Snapshot(byWindow);
        // Without this, two runs that both did nothing would pass as equal.
        EXPECT_FALSE(window == qzcli::Snapshot(source)) << "the action changes something";
        EXPECT_TRUE(window == qzcli::Snapshot(byCli));
        // The copies are named after the command alone, so they are removed before the same
        // command may run again in one test.
        fs::remove_all(byWindow);
        fs::remove_all(byCli);
    }
};

struct Action {
    const char* command;
    int image;
};
constexpr Action kModuleActions[] = {
    {"add-error-handling", AddEH},        {"replace-error-handling", ReplaceEH},
    {"remove-error-handling", RemoveEH},  {"add-line-numbers", AddLines},
    {"remove-line-numbers", RemoveLines}, {"tidy", Indent},
};

// Every action has to change something, so the examples must keep handlers and line numbers to
// remove as well as code that tidy would alter.
TEST_F(WindowEquivalence, ModuleToolbarOnTheExamples) {
    const fs::path examples = fs::path(QZ_SOURCE_DIR) / "examples";
    for (const Action& a : kModuleActions)
        ExpectSameBytes(examples, a.command, a.image);
}

TEST_F(WindowEquivalence, RoutineToolbarOnMarkedRows) {
    const fs::path examples = fs::path(QZ_SOURCE_DIR) / "examples";
    ExpectSameBytes(examples, "tidy", Indent, {"frmMain", {"(Declarations)", "m_oAccount_Changed"}});
    ExpectSameBytes(examples, "add-error-handling", AddEH, {"clsAccount", {"Owner/Get", "Deposit"}});
    ExpectSameBytes(examples, "add-line-numbers", AddLines, {"frmMain", {"cmdDigit_Click"}});
}

// The generated source is only copied from, so all six actions start from the same text.
TEST_F(WindowEquivalence, ModuleToolbarOnAGeneratedProject) {
    const auto project = qztest::GeneratedProject(5, 4000);
    ASSERT_TRUE(project);
    for (const Action& a : kModuleActions)
        ExpectSameBytes(*project, a.command, a.image);
}

} // namespace
