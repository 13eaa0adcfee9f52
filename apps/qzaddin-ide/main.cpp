// qzaddin-ide: our VB6 IDE on the desktop, with the add-in connected.
#include <string>
#include <vector>

#include <QApplication>

#include "desktop/main_window.h"
#include "platform/services.h"
#include "qt_message_box.h"
#include "qt_services.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qzaddin-ide"));
    qtservices::QtServices services;
    desktop::MainWindow window;
    std::vector<std::string> paths;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (argument == QStringLiteral("--enter-addin")) {
            // scripts/ide: the first start loads the add-in, as its setup would have entered it.
            try {
                desktop::AddInList::EnterOnFirstStart();
            } catch (const std::exception& e) {
                qtservices::ShowVbMessageBox(&window, e.what(), platform::mb::Exclamation, "qzaddin IDE");
            }
            continue;
        }
        paths.push_back(argument.toStdString());
    }
    window.show();
    if (!paths.empty())
        if (std::string failure = window.Open(paths); !failure.empty())
            qtservices::ShowVbMessageBox(&window, failure, platform::mb::Exclamation, "qzaddin IDE");
    window.ConnectStartupAddIns();
    return QApplication::exec();
}
