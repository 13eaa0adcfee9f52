// Renders the add-in's windows to PNG files: every page of the main window
// on a project (after Status, a module clicked and routine rows marked), the
// statistics window with a module's details, and a confirmation box.
//
//   qzaddin_form_shots OUT_DIR SUFFIX PROJECT.vbp [PROJECT2.vbp]
//
// The second project (a large generated one) adds its View and Insert page
// after Status. Files: OUT_DIR/<name><SUFFIX>.png.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <string>

#include "adapter.h"
#include "addin_session.h"
#include "addin_windows.h"
#include <QMessageBox>

#include "qt_message_box.h"
#include "ui/control_names.h"
#include "ui/controls/controls.h"

namespace {

using qzforms::FormView;

QString g_out, g_suffix;

void Save(QWidget& widget, const char* name) {
    QCoreApplication::processEvents();
    const QString path = g_out + "/" + name + g_suffix + ".png";
    if (!widget.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// A user's click on a widget of the window, through the model as the widget does it.
void Act(FormView& view, const std::function<void(ui::Form&)>& action) {
    view.User([&] { action(view.Model()); });
}

// Shows a box as the add-in shows it, draws it, and answers No.
class ShotBox : public platform::MessageBox {
public:
    explicit ShotBox(qzforms::ScreenForms& screen) : m_screen(screen) {}
    int32_t Show(std::string_view text, int32_t style, std::string_view title) override {
        QMessageBox* box = qtservices::MakeVbMessageBox(m_screen.TopWindow(), text, style, title);
        box->show();
        QCoreApplication::processEvents();
        Save(*box, "confirmation");
        delete box;
        return platform::mb::AnswerNo;
    }

private:
    qzforms::ScreenForms& m_screen;
};

void MainWindowShots(const std::filesystem::path& vbp, bool allPages, const char* name) {
    qzforms::AddInSession session({vbp});
    ShotBox shotBox(*session.screen);
    platform::ServiceSet set = platform::Services();
    set.messageBox = &shotBox;
    platform::ScopedServices boxes(set);

    session.OnShown("frmStats", [&](FormView& stats) {
        auto& modules = stats.Model().Get<ui::ListView>(ui::names::kModules);
        // The first module after the totals row.
        for (int32_t r = 1; r <= modules.ItemCount(); ++r)
            if (modules.Item(r).Text().rfind(" <Total>", 0) != 0) {
                Act(stats, [&](ui::Form&) { modules.ClickItem(modules.Item(r)); });
                break;
            }
        Act(stats, [](ui::Form& f) { f.Get<ui::CommandButton>(ui::names::kDetails).Click(); });
        Save(stats, "statistics");
    });
    session.OnShown("frmQZAddIn", [&](FormView& view) {
        Act(view, [](ui::Form& f) { f.Get<ui::CommandButton>(ui::names::kStatus).Click(); });
        auto& modules = view.Model().Get<ui::ListView>(ui::names::kModules);
        auto& routines = view.Model().Get<ui::ListView>(ui::names::kRoutines);
        if (modules.ItemCount() > 0) Act(view, [&](ui::Form&) { modules.ClickItem(modules.Item(1)); });
        for (int32_t r = 2; r <= std::min(4, routines.ItemCount()); ++r)
            Act(view, [&](ui::Form&) { routines.ClickItem(routines.Item(r), r > 2); });
        Save(view, name);
        if (!allPages) return;
        Act(view, [](ui::Form& f) { f.Get<ui::CommandButton>(ui::names::kStats).Click(); });
        // The confirmation: Delete Routine on the marked rows, answered No.
        Act(view, [](ui::Form& f) {
            auto& bar = f.Get<ui::Toolbar>(ui::names::kRoutineToolbar);
            for (int32_t i = 1; i <= bar.ButtonCount(); ++i)
                if (bar.Button(i).Key() == "DeleteRoutine") bar.ClickButton(i);
        });
        const std::pair<qzforms::MainPage, const char*> pages[] = {
            {qzforms::MainPage::Information, "main-information"},
            {qzforms::MainPage::Options, "main-options"},
            {qzforms::MainPage::ExampleErrorLog, "main-errorlog"}};
        for (const auto& [page, file] : pages) {
            qzforms::ShowPage(view, page);
            Save(view, file);
        }
    });
    session.OpenMainWindow();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR SUFFIX PROJECT.vbp [LARGE.vbp]\n", argv[0]);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    g_suffix = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(g_out);
    MainWindowShots(argv[3], true, "main-view");
    if (argc > 4) MainWindowShots(argv[4], false, "main-view-large");
    return 0;
}
