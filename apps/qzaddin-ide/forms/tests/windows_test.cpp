// The add-in's windows on screen, driven as a user drives them: every step
// is a click or a key on a widget, and every check reads what the widgets
// show and the code of the modules afterwards.
#include <QCursor>
#include <QTest>
#include <QTimer>

#include "addin_session.h"
#include "clicks.h"
#include "icons.h"
#include "platform/services.h"
#include "settings/settings.h"
#include "ui/controls/controls.h"
#include "util/messages.h"
#include "vbide/vbide.h"

using namespace qzforms;
using namespace qzforms::test;

namespace {

// The texts of one column from top to bottom, in the order the widget's model has them at this
// moment, so a sort changes the result.
QStringList Column(QTreeView* list, int column) {
    QStringList texts;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        texts << Cell(list, r, column);
    return texts;
}

// A row counts as marked when its first cell has a background of its own. The other cells are not
// looked at.
bool Marked(QTreeView* list, int row) {
    return list->model()->index(row, 0).data(Qt::BackgroundRole).isValid();
}

// Copies of one QIcon share a cache key, while icons built separately have different keys even for
// equal pictures. Comparing with IconFor therefore relies on the list and IconFor handing out the
// same icon for a name.
qint64 IconKey(QTreeView* list, int row) {
    return list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey();
}

std::string CodeOf(ide::Ide& ide, const char* component) {
    vbide::CodeModule& code = *ide.ActiveVBProject()->VBComponents().Item(component).CodeModule();
    return code.CountOfLines() > 0 ? code.Lines(1, code.CountOfLines()) : std::string();
}

// A failed QVERIFY2 leaves only this helper, not the test that called it. The test is still
// recorded as failed.
void ClickToolButton(FormView& view, const char* toolbar, const char* key) {
    QToolButton* button = ToolButton(view, toolbar, key);
    QVERIFY2(button, key);
    Click(button);
}

} // namespace

// Each test opens the main window in a session of its own. The steps stand in OnShown callbacks,
// which run while OpenMainWindow is still in progress, and the checks after it read what is left
// once the window has closed. A failed check inside a callback leaves only that callback.
class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void statusMarkAndAddHandling();
    void questionsSortingAndDelete();
    void optionsSaveAndDefaults();
    void statisticsWithDetails();
    void busyWhileLongWork();
};

// Status, a module's routines, two rows marked, "Add Error Handling" on them.
void WindowsTest::statusMarkAndAddHandling() {
    AddInSession session({CopyOf(Examples(), "status") / "Example.vbp"});
    // Proves that the callback ran. Without it the test could pass with none of the steps below
    // done.
    bool shown = false;
    session.OnShown("frmQZAddIn", [&](FormView& view) {
        shown = true;
        QCOMPARE(CurrentTab(view, "TabStrip1"), 2); // View and Insert
        QCOMPARE(Find<QComboBox>(view, "cboProjects")->currentText(), QStringLiteral("Example"));

        Click(view, "cmdStatus");
        QTreeView* modules = List(view, "lvModules");
        QCOMPARE(Column(modules, 0), QStringList({"modMain", "clsAccount", "frmMain", "ucMeter"}));
        QCOMPARE(Column(modules, 1), QStringList({"4", "2", "1", "0"}));
        QCOMPARE(Column(modules, 2), QStringList({"0", "0", "1", "0"}));
        QCOMPARE(Column(modules, 4), QStringList({"2", "4", "3", "3"}));
        // modMain has routines without handling, so its row carries the "bad" icon.
        QCOMPARE(IconKey(modules, 0), IconFor("bad").cacheKey());
        QCOMPARE(Caption(view, "lblBack(0)"), QStringLiteral("100%"));
        QVERIFY(view.WidgetOf("fraCont(0)")->isVisible());

        ClickRow(modules, RowOf(modules, "modMain"));
        QVERIFY(Marked(modules, 0));
        QTreeView* routines = List(view, "lvRoutines");
        QCOMPARE(Column(routines, 0), QStringList({"(Declarations)", "Main", "ErrorLog", "ErrorSave",
                                                   "ErrorRestore", "AddToTotal", "Elapsed"}));
        QCOMPARE(Column(routines, 2), QStringList({"", "OK", "OK", "OK", "OK", "MISSING", "MISSING"}));

        ClickRow(routines, RowOf(routines, "ErrorLog"));
        QVERIFY(Find<QPlainTextEdit>(view, "Text1")->toPlainText().contains("Sub ErrorLog"));
        ClickRow(routines, RowOf(routines, "AddToTotal"), Qt::ControlModifier);
        // Rows count from 0 with "(Declarations)" first, so ErrorLog is row 2 and AddToTotal row
        // 5. Row 1, Main, shows that the Ctrl click added a single row and not a range.
        QVERIFY(Marked(routines, 2) && Marked(routines, 5) && !Marked(routines, 1));

        // The logging routine is left as it is, and the window says why.
        ClickToolButton(view, "Toolbar2", "InsertEH");
        // ErrorLog was OK before the click too, so this cell cannot show whether its code was
        // touched. The check of its body after the window closes does that.
        QCOMPARE(Cell(routines, RowOf(routines, "ErrorLog"), 2), QStringLiteral("OK"));
        QCOMPARE(Cell(routines, RowOf(routines, "AddToTotal"), 2), QStringLiteral("OK"));
        QCOMPARE(Cell(routines, RowOf(routines, "Elapsed"), 2), QStringLiteral("MISSING"));
        // The count was 4 (Main, ErrorLog, ErrorSave and ErrorRestore). AddToTotal makes it 5, and
        // Elapsed was not marked and stays MISSING.
        QCOMPARE(Cell(modules, RowOf(modules, "modMain"), 1), QStringLiteral("5"));
        Click(view, "cmdOK");
    });
    QVERIFY(session.OpenMainWindow());
    QVERIFY(shown);
    QVERIFY(!session.screen->ViewOf("frmQZAddIn"));
    const std::string code = CodeOf(session.ide, "modMain");
    // Cuts out one routine, from its name up to the next line that starts with "End ". The space
    // before the name and the bracket after it keep longer names from matching. A routine that is
    // not found gives an empty string.
    const auto body = [&](const char* routine) {
        const size_t start = code.find(std::string(" ") + routine + "(");
        if (start == std::string::npos) return std::string();
        return code.substr(start, code.find("\r\nEnd ", start) - start);
    };
    QVERIFY(body("ErrorLog").find("On Error GoTo") == std::string::npos);
    QVERIFY(body("AddToTotal").find("On Error GoTo") != std::string::npos);
    QVERIFY(body("Elapsed").find("On Error GoTo") == std::string::npos);
    // Exactly one message: AddToTotal is changed without one, and only ErrorLog is reported.
    QCOMPARE(session.platform.box.shown.size(), size_t(1));
    QCOMPARE(session.platform.box.shown[0].text,
             AddIn::GetMessage(AddIn::msg::ErrorRoutineLeftAlone, {"ErrorLog"}));
}

// Header clicks sort the rows as the model sorts them; "Delete Routine" asks
// first, and No changes nothing; the module toolbar acts on every routine.
void WindowsTest::questionsSortingAndDelete() {
    AddInSession session({CopyOf(Examples(), "questions") / "Example.vbp"});
    // Lives outside the callback because the code is compared with it again after the window has
    // closed.
    std::string before;
    session.OnShown("frmQZAddIn", [&](FormView& view) {
        Click(view, "cmdStatus");
        QTreeView* modules = List(view, "lvModules");
        auto& model = view.Model().Get<ui::ListView>("lvModules");
        // The model counts its rows from 1, the widget's model from 0. Both lists must name the
        // modules in the same order after each sort.
        const auto modelOrder = [&] {
            QStringList names;
            for (int32_t i = 1; i <= model.ItemCount(); ++i)
                names << QString::fromStdString(model.Item(i).Text());
            return names;
        };
        ClickHeader(modules, 0);
        const QStringList byName = Column(modules, 0);
        QCOMPARE(byName, modelOrder());
        QStringList sorted = byName;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        // The first click may sort either way, so both directions pass. The second click must then
        // give the exact reverse.
        QVERIFY(byName == sorted || byName == QStringList(sorted.rbegin(), sorted.rend()));
        QVERIFY(modules->header()->isSortIndicatorShown() || !model.Sorted());
        ClickHeader(modules, 0);
        QCOMPARE(Column(modules, 0), QStringList(byName.rbegin(), byName.rend()));
        ClickHeader(modules, 1); // Good, as numbers
        QCOMPARE(Column(modules, 0), modelOrder());
        const QStringList good = Column(modules, 1);
        // The direction is read from the two ends, and each neighbouring pair must then agree with
        // it. For 4, 2, 1, 0 it is false and no value may be larger than the one before. Comparing
        // as numbers matters, since as text "10" would come before "9".
        const bool up = good.first().toInt() <= good.last().toInt();
        for (int r = 1; r < good.size(); ++r)
            QVERIFY(up ? good[r - 1].toInt() <= good[r].toInt() : good[r - 1].toInt() >= good[r].toInt());

        ClickRow(modules, RowOf(modules, "clsAccount"));
        QTreeView* routines = List(view, "lvRoutines");
        before = CodeOf(session.ide, "clsAccount");
        ClickRow(routines, RowOf(routines, "Deposit"));
        // The answer has to be in place before the click, because the question is asked and
        // answered while the click is still being handled.
        session.platform.box.answers = {platform::mb::AnswerNo};
        ClickToolButton(view, "Toolbar2", "DeleteRoutine");
        QCOMPARE(session.platform.box.shown.size(), size_t(1));
        QVERIFY(session.platform.box.shown[0].text.find("Are you sure?") == 0);
        QCOMPARE(CodeOf(session.ide, "clsAccount"), before);
        QVERIFY(RowOf(routines, "Deposit") >= 0);

        session.platform.box.answers = {platform::mb::AnswerYes};
        ClickToolButton(view, "Toolbar2", "DeleteRoutine");
        // The list of shown boxes keeps growing, so 2 means that the second deletion asked exactly
        // once more.
        QCOMPARE(session.platform.box.shown.size(), size_t(2));
        // RowOf gives -1 for a text that no row has.
        QCOMPARE(RowOf(routines, "Deposit"), -1);

        ClickToolButton(view, "Toolbar1", "AddEH_Mod");
        // The toolbar button acts on the whole module, so no routine may be left MISSING and the
        // module's icon changes to "good".
        QCOMPARE(Column(routines, 2).count("MISSING"), 0);
        QCOMPARE(IconKey(modules, RowOf(modules, "clsAccount")), IconFor("good").cacheKey());
    });
    QVERIFY(session.OpenMainWindow());
    const std::string after = CodeOf(session.ide, "clsAccount");
    QVERIFY(after != before);
    QVERIFY(after.find("Sub Deposit") == std::string::npos);
    QVERIFY(after.find("On Error GoTo") != std::string::npos);
}

// Typing an option enables Save; Save stores the page; Defaults puts it back.
void WindowsTest::optionsSaveAndDefaults() {
    AddInSession session({CopyOf(Examples(), "options") / "Example.vbp"});
    const std::string app = platform::App().exeName;
    session.OnShown("frmQZAddIn", [&](FormView& view) {
        ClickTab(view, "TabStrip1", 1);
        QVERIFY(view.WidgetOf("pic(1)")->isVisible());
        QVERIFY(!view.WidgetOf("pic(2)")->isVisible());
        auto* save = Find<QPushButton>(view, "cmdSaveError");
        // Nothing has been edited yet, so there is nothing to save. Every later check of this
        // button depends on this starting state.
        QVERIFY(!save->isEnabled());

        auto* routine = Find<QLineEdit>(view, "txtRoutine");
        QCOMPARE(routine->text(), QStringLiteral("ErrorLog"));
        // Tabbing into the box selects its whole text (the window's GotFocus), so typing replaces it.
        Click(Find<QLineEdit>(view, "txtError"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), routine);
        QCOMPARE(routine->selectedText(), QStringLiteral("ErrorLog"));
        QTest::keyClicks(routine, "LogIt");
        // "LogIt" alone shows that the typing replaced the selection. With just a caret in the
        // box, the old name would still be part of the text.
        QCOMPARE(routine->text(), QStringLiteral("LogIt"));
        QVERIFY(save->isEnabled());
        auto* print = Find<QCheckBox>(view, "chkPrint");
        const bool printWas = print->isChecked();
        Click(print);
        QCOMPARE(print->isChecked(), !printWas);
        Click(view, "optCom(3)");
        QVERIFY(Find<QRadioButton>(view, "optCom(3)")->isChecked());
        // The radio buttons do not exclude each other in Qt, so this checks that the model cleared
        // the other option and that the widget followed.
        QVERIFY(!Find<QRadioButton>(view, "optCom(1)")->isChecked());
        auto* windows = Find<QListWidget>(view, "lstWindows");
        // No row shows cut: the last row the box shows ends at its bottom.
        const int rowHeight = windows->sizeHintForRow(0);
        // sizeHintForRow gives -1 for a missing row. The height must be positive before it is used
        // as a divisor: with rows of 17 pixels, a view of 68 fits four exactly and one of 70 would
        // show part of a fifth.
        QVERIFY(rowHeight > 0);
        QCOMPARE(windows->viewport()->height() % rowHeight, 0);
        const Qt::CheckState firstWas = windows->item(0)->checkState();
        const QRect box = windows->visualItemRect(windows->item(0));
        // The click lands ten pixels from the row's left edge, on the check mark. A click on the
        // row's text would only select the row.
        QTest::mouseClick(windows->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
        QVERIFY(windows->item(0)->checkState() != firstWas);

        Click(save);
        QVERIFY(!save->isEnabled());
        const auto stored = session.platform.settings.Entries(app, AddIn::kSettingsSection);
        QCOMPARE(QString::fromStdString(stored.at("Routine")), QStringLiteral("LogIt"));
        QCOMPARE(QString::fromStdString(stored.at("print")),
                 printWas ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(QString::fromStdString(stored.at("comment")), QStringLiteral("3"));
        // The value holds one character for each window, the first for row 0. The click above
        // reversed that row, so a box that was checked is stored as '0'.
        QCOMPARE(stored.at("forms").front(), firstWas == Qt::Checked ? '0' : '1');

        Click(view, "cmdDefaults");
        QCOMPARE(routine->text(), QStringLiteral("ErrorLog"));
        QCOMPARE(print->isChecked(), printWas);
        QVERIFY(!save->isEnabled());
        // Defaults removes the stored entry instead of saving the default name over it.
        QVERIFY(session.platform.settings.Entries(app, AddIn::kSettingsSection).count("Routine") == 0);
    });
    QVERIFY(session.OpenMainWindow());
}

// "&Details" opens the statistics window over the main window; a module's
// "Routine Details" lists its routines; Esc closes it.
void WindowsTest::statisticsWithDetails() {
    AddInSession session({CopyOf(Examples(), "stats") / "Example.vbp"});
    // Set in the statistics window's callback and read in the main window's, so it must outlive
    // both.
    bool statsShown = false;
    session.OnShown("frmStats", [&](FormView& stats) {
        statsShown = true;
        QVERIFY(stats.isVisible());
        QTreeView* modules = List(stats, "lvModules");
        QCOMPARE(Column(modules, 0),
                 QStringList({" <Total> 4 modules", "modMain", "clsAccount", "frmMain", "ucMeter"}));
        QCOMPARE(Cell(modules, 0, 2), QStringLiteral("163"));
        QVERIFY(!stats.WidgetOf("fraCont")->isVisible());
        ClickRow(modules, RowOf(modules, "clsAccount"));
        Click(stats, "cmdDetails");
        QTreeView* routines = List(stats, "lvRoutines");
        // The seven rows are "(Declarations)" and six routines.
        QCOMPARE(routines->model()->rowCount(), 7);
        QCOMPARE(Cell(routines, 0, 0), QStringLiteral("(Declarations)"));
        // The key goes to the window itself, so closing does not depend on which control has the
        // focus.
        QTest::keyClick(&stats, Qt::Key_Escape);
        QVERIFY(!stats.isVisible());
    });
    session.OnShown("frmQZAddIn", [&](FormView& view) {
        // The statistics window is modal, so this click returns only after the callback above has
        // run and Esc has closed that window. That is why the flag can be checked on the next
        // line.
        Click(view, "cmdStats");
        QVERIFY(statsShown);
        QVERIFY(view.isVisible());
        // Only the main window is left in the list of shown windows.
        QCOMPARE(session.screen->Views().size(), size_t(1));
        Click(view, "cmdOK");
    });
    QVERIFY(session.OpenMainWindow());
    QVERIFY(statsShown);
}

// While Status runs, the window is disabled under the busy pointer, the bars
// repaint, and everything comes back at its end.
void WindowsTest::busyWhileLongWork() {
    AddInSession session({CopyOf(Examples(), "busy") / "Example.vbp"});
    // Zero lets Qt run events at every DoEvents. With the usual pause of 15 ms, a quick Status on
    // this small project might give too few samples.
    session.screen->SetPaintInterval(0);
    // One sample of the window, taken by the probe while the click on Status is in progress.
    struct Seen {
        bool enabled;
        bool busyCursor;
        QString bar;
    };
    std::vector<Seen> seen;
    session.OnShown("frmQZAddIn", [&](FormView& view) {
        // A timer of 0 ms fires whenever Qt runs its pending events, so during the click it
        // samples the window from inside the add-in's DoEvents calls. It is stopped right after
        // the click, so later events add no samples.
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const QCursor* cursor = QApplication::overrideCursor();
            seen.push_back(
                {view.isEnabled(), cursor && cursor->shape() == Qt::WaitCursor, Caption(view, "lblBack(0)")});
        });
        probe.start(0);
        Click(view, "cmdStatus");
        probe.stop();
        QVERIFY(view.isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    });
    QVERIFY(session.OpenMainWindow());
    // The lock's end lets pending events run once more, with the window enabled again.
    QStringList bars;
    int locked = 0;
    for (const Seen& s : seen) {
        // Counts only samples with the window disabled and the wait cursor set, both at once.
        if (s.enabled || !s.busyCursor) continue;
        ++locked;
        // Equal neighbours are stored once: "0%", "0%", "50%" gives two entries.
        if (bars.isEmpty() || bars.last() != s.bar) bars << s.bar;
    }
    // At least half of the samples must be locked ones: 3 of 6 pass, 2 of 6 do not. No samples at
    // all would pass here but fail the next check, which needs two different captions and so shows
    // that the bar moved during the work.
    QVERIFY2(locked * 2 >= int(seen.size()),
             qPrintable(QString::number(locked) + " of " + QString::number(seen.size())));
    QVERIFY2(bars.size() >= 2, qPrintable(bars.join(' ')));
}

// Supplies main with a QApplication and runs the private slots in the order they are declared. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
