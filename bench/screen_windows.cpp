// The add-in's main window on screen (offscreen platform), timed:
//   qzaddin_screen_bench status PROJECT.vbp   opens the window and presses "&Status"
//   qzaddin_screen_bench modules PROJECT.vbp  clicks every row of the module list
// Prints "<what> <rows> <seconds>" for the timed part; bench/screen runs it
// beside the command-line tool. With QZ_BENCH_MODEL_ONLY set, "modules"
// clicks the rows through the control model alone, to tell the window
// logic's share of the time from the drawing's.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <cstring>

#include "addin_session.h"
#include "ui/controls/list_view.h"

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[1], "status") != 0 && std::strcmp(argv[1], "modules") != 0)) {
        std::fprintf(stderr, "usage: %s status|modules PROJECT.vbp\n", argv[0]);
        return 2;
    }
    const bool status = std::strcmp(argv[1], "status") == 0;
    qzforms::AddInSession session({argv[2]});
    session.OnShown("frmQZAddIn", [&](qzforms::FormView& view) {
        QElapsedTimer timer;
        auto* list = qobject_cast<QTreeView*>(view.WidgetOf("lvModules"));
        const int rows = list->model()->rowCount();
        timer.start();
        if (status) {
            QWidget* button = view.WidgetOf("cmdStatus");
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        } else if (std::getenv("QZ_BENCH_MODEL_ONLY")) {
            auto& modules = view.Model().Get<ui::ListView>("lvModules");
            for (int32_t r = 1; r <= modules.ItemCount(); ++r) modules.ClickItem(modules.Item(r));
        } else {
            for (int r = 0; r < rows; ++r) {
                const QModelIndex index = list->model()->index(r, 0);
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            }
        }
        std::printf("%s %d %.3f\n", argv[1], rows, timer.elapsed() / 1000.0);
        std::fflush(stdout);
    });
    return session.OpenMainWindow() ? 0 : 1;
}
