// The add-in's windows on screen, driven as a user drives them: every step
// is a click or a key on a widget, and every check reads what the widgets
// show and the code of the modules afterwards.
#include <QTest>

#include "addin_session.h"
#include "clicks.h"
#include "icons.h"
#include "ui/controls/controls.h"

using namespace qzforms;
using namespace qzforms::test;

class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void explore();
};

void WindowsTest::explore() {
    AddInSession session({CopyOf(Examples(), "explore") / "Example.vbp"});
    bool shown = false;
    session.OnShown("frmQZAddIn", [&](FormView& view) {
        shown = true;
        qDebug() << "tab" << CurrentTab(view, "TabStrip1") << "project" << Find<QComboBox>(view, "cboProjects")->currentText();
        Click(view, "cmdStatus");
        QTreeView* modules = List(view, "lvModules");
        for (int r = 0; r < modules->model()->rowCount(); ++r)
            qDebug() << Cell(modules, r, 0) << Cell(modules, r, 1) << Cell(modules, r, 2) << Cell(modules, r, 3) << Cell(modules, r, 4);
        qDebug() << "bars" << Caption(view, "lblBack(0)") << Caption(view, "lblBack(1)") << view.WidgetOf("fraCont(0)")->isVisible();
        ClickRow(modules, 0);
        QTreeView* routines = List(view, "lvRoutines");
        for (int r = 0; r < routines->model()->rowCount(); ++r)
            qDebug() << Cell(routines, r, 0) << Cell(routines, r, 1) << Cell(routines, r, 2);
        qDebug() << Find<QPlainTextEdit>(view, "Text1")->toPlainText().left(200);
        Click(view, "cmdOK");
    });
    QVERIFY(session.OpenMainWindow());
    QVERIFY(shown);
}

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
