// Renders the desktop IDE for review: the main window with a code window,
// its context menu, the add-in's edit, and the Add-In Manager, as PNG files.
//   qzaddin-ide-screenshots EXAMPLES_DIR OUT_DIR
// Works on copies under a temporary folder, with settings of its own.
#include <cstdio>
#include <filesystem>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include "desktop/addin_manager.h"
#include "desktop/code_editor.h"
#include "desktop/code_window.h"
#include "desktop/main_window.h"
#include "desktop/project_explorer.h"
#include "qt_services.h"
#include "settings/registration.h"

namespace fs = std::filesystem;

namespace {

bool Save(QWidget& widget, const fs::path& file) {
    QApplication::processEvents();
    const bool ok = widget.grab().save(QString::fromStdString(file.string()));
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qzaddin-ide-screenshots EXAMPLES_DIR OUT_DIR\n");
        return 2;
    }
    QTemporaryDir temp;
    qputenv("XDG_CONFIG_HOME", (temp.path() + "/config").toLocal8Bit());
    const fs::path work = fs::path(temp.path().toStdString()) / "examples";
    fs::copy(argv[1], work, fs::copy_options::recursive);
    const fs::path out = argv[2];
    fs::create_directories(out);

    QApplication app(argc, argv);
    qtservices::QtServices services;
    // The manager's picture shows the add-in as `scripts/ide` enters it in the list.
    AddIn::RegisterAddIn();
    desktop::MainWindow window;
    window.resize(1200, 760);
    window.show();
    if (std::string failure = window.Open({(work / "Example.vbp").string()}); !failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 3;
    }
    window.AddIns().Load(desktop::connect_mode::AfterStartup);
    window.SyncFromModel();
    window.OpenCodeWindow(*window.Ide().Project(0).Components().Find("modMain")->Code());
    desktop::CodeWindow& code = *window.ActiveCodeWindow();
    // In AddToTotal: the routines the handling calls (ErrorSave above) are refused with a box.
    QTextCursor cursor(code.Editor().document()->findBlockByNumber(46));
    code.Editor().setTextCursor(cursor);
    bool ok = Save(window, out / "ide-code-window.png");

    std::unique_ptr<QMenu> menu(window.CodeWindowMenu(code));
    menu->popup(code.Editor().mapToGlobal(QPoint(120, 200)));
    ok = Save(*menu, out / "code-window-menu.png") && ok;
    // The menu over the window, as a person sees it.
    QPixmap composed = window.grab();
    {
        QPainter painter(&composed);
        painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
    }
    ok = composed.save(QString::fromStdString((out / "ide-with-menu.png").string())) && ok;
    std::printf("wrote %s\n", (out / "ide-with-menu.png").c_str());
    // Its first add-in button: Add Error Handling at the cursor.
    for (QAction* action : menu->actions())
        if (action->data().toString() == "code add") action->trigger();
    menu->hide();
    QApplication::processEvents();
    ok = Save(window, out / "ide-after-add-error-handling.png") && ok;

    desktop::AddInManager manager(window.AddIns(), &window);
    manager.show();
    ok = Save(manager, out / "add-in-manager.png") && ok;
    return ok ? 0 : 1;
}
