// The same work through the on-screen windows and through the command-line
// tool (whose window driver clicks the same window headless) writes the
// same bytes in every file.
#include <QProcess>
#include <QTest>
#include <fstream>
#include <map>
#include <sstream>

#include "addin_session.h"
#include "clicks.h"

using namespace qzforms;
using namespace qzforms::test;
namespace fs = std::filesystem;

namespace {

// Maps each regular file's path, relative to `root`, to its whole contents, so that two copies in
// different folders can be compared with ==. Folders get no entry of their own.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), root).string()] = bytes.str();
    }
    return files;
}

// Runs the tool with its own empty settings store; its exit code.
int RunTool(const QStringList& arguments, const fs::path& config) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(QZADDIN_BINARY), arguments);
    if (!tool.waitForFinished(120000)) return -1;
    if (tool.exitCode() != 0) qWarning("%s", tool.readAllStandardError().constData());
    return tool.exitCode();
}

// A missing button gives a warning and the step is left out; the caller goes on with its next
// click.
void Press(FormView& view, const char* toolbar, const char* key) {
    if (QToolButton* button = ToolButton(view, toolbar, key))
        Click(button);
    else
        qWarning("no button %s", key);
}

} // namespace

class EquivalenceTest : public QObject {
    Q_OBJECT
private slots:
    void windowsAndToolWriteTheSameBytes();
};

void EquivalenceTest::windowsAndToolWriteTheSameBytes() {
    const fs::path byWindows = CopyOf(Examples(), "eq-windows");
    const fs::path byTool = CopyOf(Examples(), "eq-tool");
    {
        AddInSession session({byWindows / "Example.vbp"});
        // The tool runs with --yes.
        session.platform.box.answers.assign(100, platform::mb::AnswerYes);
        // Has to be set before OpenMainWindow, because the handler does its clicks while that call
        // has the window open.
        session.OnShown("frmQZAddIn", [&](FormView& view) {
            QTreeView* modules = List(view, "lvModules");
            QTreeView* routines = List(view, "lvRoutines");
            ClickRow(modules, RowOf(modules, "clsAccount"));
            ClickRow(routines, RowOf(routines, "Deposit"));
            // Ctrl adds this row to the one marked before. "Get" picks one of the property's
            // procedures, which the tool is told as "Owner(Get)".
            ClickRow(routines, RowOf(routines, "Owner", "Get"), Qt::ControlModifier);
            Press(view, "Toolbar2", "InsertEH");
            ClickRow(modules, RowOf(modules, "frmMain"));
            Press(view, "Toolbar1", "Tidy_Up_Mod");
            ClickRow(modules, RowOf(modules, "modMain"));
            Press(view, "Toolbar1", "ADD_Line_MOD");
            Click(view, "cmdOK");
        });
        QVERIFY(session.OpenMainWindow());
        // The comparison reads files, so what the clicks changed in the modules has to be saved
        // first.
        QVERIFY(session.ide.SaveAll().empty());
    }
    const QString vbp = QString::fromStdString((byTool / "Example.vbp").string());
    // Beside the copy and not in it: a settings file inside `byTool` would turn up in its
    // snapshot.
    const fs::path config = byTool.string() + "-config";
    // The three runs follow the order of the clicks above, each on the files the run before it
    // left.
    QCOMPARE(RunTool({"add-error-handling", "--yes", "--module", "clsAccount", "--routine", "Deposit",
                      "--routine", "Owner(Get)", vbp},
                     config),
             0);
    QCOMPARE(RunTool({"tidy", "--yes", "--module", "frmMain", vbp}, config), 0);
    QCOMPARE(RunTool({"add-line-numbers", "--yes", "--module", "modMain", vbp}, config), 0);

    const auto windows = Snapshot(byWindows), tool = Snapshot(byTool), original = Snapshot(Examples());
    // Without this, two ways that both did nothing would count as equal.
    QVERIFY(windows != original);
    for (const auto& [file, bytes] : tool) {
        QVERIFY2(windows.count(file), file.c_str());
        QVERIFY2(windows.at(file) == bytes, file.c_str());
    }
    // The loop finds files that the windows' copy lacks; equal sizes also rule out extra ones
    // there.
    QCOMPARE(windows.size(), tool.size());
    // Reached when every check has passed; a failed one returns earlier and leaves the folders for
    // a look.
    fs::remove_all(byWindows);
    fs::remove_all(byTool);
    fs::remove_all(config);
}

QTEST_MAIN(EquivalenceTest)
#include "equivalence_test.moc"
