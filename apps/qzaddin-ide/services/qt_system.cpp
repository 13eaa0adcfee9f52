#include "qt_system.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "qt_text.h"

namespace qtservices {

bool QtSystem::ShellOpen(std::string_view address) {
    // Only addresses with a scheme: a bare word must not be taken for a local program or file.
    const QUrl url(FromCp1252(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.isLocalFile()) return false;
    return QDesktopServices::openUrl(url);
}

void QtSystem::DoEvents() {
    QCoreApplication::processEvents();
}

void QtClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::SetText(std::string_view text) {
    QGuiApplication::clipboard()->setText(FromCp1252(text));
}

} // namespace qtservices
