// Timings of the desktop IDE for bench/desktop (offscreen):
//   qzaddin-ide-bench open PATH...     opens them as the IDE does, shows the window, ends
//   qzaddin-ide-bench window PROJECT   opens the project's longest module's code window,
//                                      goes through it end to end as a person does
//                                      (Ctrl+End, Ctrl+Home, the scroll bar dragged top
//                                      to bottom in 100 painted steps), then runs "Add
//                                      Error Handling" on a routine in its middle; prints ms
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "desktop/code_editor.h"
#include "desktop/code_window.h"
#include "desktop/main_window.h"
#include "ide/ide.h"
#include "project_opener.h"
#include "qt_message_box.h"
#include "qt_services.h"

namespace {

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

vbide::CommandBarControl* CodeWindowButton(ide::Ide& ide, const std::string& parameter) {
    vbide::CommandBarControls& controls = ide.CommandBars().Item("Code Window").Controls();
    for (int32_t i = 1; i <= controls.Count(); ++i) {
        vbide::CommandBarControl& control = controls.Item(i);
        if (control.Parameter() == parameter) return &control;
        if (control.Type() == vbide::cbt::Popup)
            for (int32_t j = 1; j <= control.Controls().Count(); ++j)
                if (control.Controls().Item(j).Parameter() == parameter) return &control.Controls().Item(j);
    }
    return nullptr;
}

// Counts the paints of the widget it watches.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qzaddin-ide-bench open PATH... | window PROJECT\n");
        return 2;
    }
    QApplication app(argc, argv);
    qtservices::QtServices services;
    const std::string mode = argv[1];
    std::vector<std::string> paths(argv + 2, argv + argc);
    desktop::MainWindow window;
    window.show();
    if (std::string failure = window.Open(paths); !failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 3;
    }
    QApplication::processEvents();
    if (mode == "open") {
        // The add-in's buttons go up as the IDE starts.
        window.AddIns().Load(desktop::connect_mode::Startup);
        window.SyncFromModel();
        QApplication::processEvents();
        return 0;
    }
    window.AddIns().Load(desktop::connect_mode::AfterStartup);
    window.SyncFromModel();
    ide::ComponentImpl* longest = nullptr;
    for (ide::ComponentImpl* component : apps::CodeComponents(window.Ide()))
        if (!longest || component->Code()->CountOfLines() > longest->Code()->CountOfLines())
            longest = component;
    const int32_t lines = longest->Code()->CountOfLines();

    // As a person goes through a module: the window opens and shows its top;
    // Ctrl+End and Ctrl+Home; then the scroll bar's thumb is dragged from top
    // to bottom in kDragSteps moves, each painted before the next (events are
    // processed as the event loop does between mouse moves).
    constexpr int kDragSteps = 100;
    PaintCounter paints;
    auto start = std::chrono::steady_clock::now();
    window.OpenCodeWindow(*longest->Code());
    desktop::CodeWindow& code = *window.ActiveCodeWindow();
    code.Editor().viewport()->installEventFilter(&paints);
    QApplication::processEvents();
    const double open = Ms(start);
    auto press = [&](Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier),
            up(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(&code.Editor(), &down);
        QApplication::sendEvent(&code.Editor(), &up);
        QApplication::processEvents();
    };
    start = std::chrono::steady_clock::now();
    press(Qt::Key_End);
    press(Qt::Key_Home);
    const double keys = Ms(start);
    QScrollBar& bar = *code.Editor().verticalScrollBar();
    const int paintsBefore = paints.count;
    start = std::chrono::steady_clock::now();
    bar.setSliderDown(true);
    for (int step = 1; step <= kDragSteps; ++step) {
        bar.setSliderPosition(static_cast<int>(static_cast<int64_t>(bar.maximum()) * step / kDragSteps));
        QApplication::processEvents();
    }
    bar.setSliderDown(false);
    QApplication::processEvents();
    const double drag = Ms(start);
    const int dragPaints = paints.count - paintsBefore;

    // From the middle on, the first routine the command changes (a routine with
    // handling already gets the add-in's box, answered at once).
    qtservices::QtMessageBox::BeforeShow() = [](QMessageBox& box) {
        QTimer::singleShot(0, &box, [&box] { box.defaultButton()->click(); });
    };
    vbide::CommandBarControl* button = CodeWindowButton(window.Ide(), "code add");
    double command = 0;
    std::string routine;
    for (int32_t line = lines / 2; line < lines; ++line) {
        int32_t kind = 0;
        const std::string owner = longest->Code()->ProcOfLine(line, kind);
        if (owner.empty() || owner == routine) continue;
        routine = owner;
        const int32_t target = longest->Code()->ProcBodyLine(routine, kind) + 1;
        code.Editor().setTextCursor(QTextCursor(code.Editor().document()->findBlockByNumber(target - 1)));
        const uint64_t edits = longest->Code()->EditCount();
        start = std::chrono::steady_clock::now();
        window.Click(*button);
        code.Editor().viewport()->repaint();
        command = Ms(start);
        if (longest->Code()->EditCount() != edits) break;
        line = longest->Code()->ProcStartLine(routine, kind) + longest->Code()->ProcCountLines(routine, kind);
    }
    std::printf(
        "module %s: %d lines\n"
        "open code window and scroll end to end: %.1f ms (open and paint %.1f, Ctrl+End and Ctrl+Home %.1f, "
        "scroll bar dragged top to bottom in %d painted steps %.1f; %d paints)\n"
        "Add Error Handling on %s and redraw: %.1f ms\n",
        longest->Name().c_str(), lines, open + keys + drag, open, keys, kDragSteps, drag, dragPaints,
        routine.c_str(), command);
    return 0;
}
