/*
 * Builds a modal Qt message box from a numeric style, runs it and turns the pressed button into
 * the add-in's answer number. Make only builds the box, so it can be used without showing it; Show
 * adds the sync before, the wait and the clean-up.
 */
#include "qt_message_box.h"

#include <QApplication>
#include <QPushButton>

#include "screen_forms.h"
#include "text.h"

namespace qzforms {

QMessageBox* QtMessageBox::Make(std::string_view text, int32_t style, std::string_view title, QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(ToQt(title));
    box->setText(ToQt(text));
    // The style holds separate groups of bits: 0xF0 the icon, 0x0F the buttons, 0x300 the default
    // button. For example 292 is 256 + 32 + 4: second button as default, question icon, Yes and
    // No.
    switch (style & 0xF0) {
    case 16: box->setIcon(QMessageBox::Critical); break;
    case 32: box->setIcon(QMessageBox::Question); break;
    case 48: box->setIcon(QMessageBox::Warning); break;
    case 64: box->setIcon(QMessageBox::Information); break;
    default: break;
    }
    QList<QMessageBox::StandardButton> buttons;
    switch (style & 0x0F) {
    case 1: buttons = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case 2: buttons = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}; break;
    case 3: buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    case 4: buttons = {QMessageBox::Yes, QMessageBox::No}; break;
    case 5: buttons = {QMessageBox::Retry, QMessageBox::Cancel}; break;
    default: buttons = {QMessageBox::Ok}; break;
    }
    for (auto button : buttons) box->addButton(button);
    const size_t chosen = static_cast<size_t>((style & 0x300) >> 8);
    // The default's position is limited to the last button, so position 2 in a Yes/No box selects
    // No.
    box->setDefaultButton(buttons.at(static_cast<qsizetype>(std::min(chosen, static_cast<size_t>(buttons.size() - 1)))));
    // Escape means Cancel where there is one, or the only button. For the other sets the choice is
    // left to Qt.
    if (buttons.size() == 1 || buttons.contains(QMessageBox::Cancel))
        box->setEscapeButton(buttons.contains(QMessageBox::Cancel) ? QMessageBox::Cancel : buttons.front());
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

int32_t QtMessageBox::AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Ok: return 1;
    case QMessageBox::Cancel: return 2;
    case QMessageBox::Abort: return 3;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Ignore: return 5;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    // Any other button counts as Cancel.
    default: return 2;
    }
}

int32_t QtMessageBox::Show(std::string_view text, int32_t style, std::string_view title) {
    // Done before exec(), which does not return until the box is answered.
    if (m_screen) m_screen->SyncAll();
    QWidget* parent = m_screen ? m_screen->TopWindow() : QApplication::activeWindow();
    QMessageBox* box = Make(text, style, title, parent);
    const int answer = box->exec();
    // Deleted by hand, as a box with a parent would otherwise stay until that parent goes.
    delete box;
    // A box closed without a button gives its cancel answer, else its default.
    if (answer == QMessageBox::NoButton || answer < 0) return platform::DefaultAnswer(style);
    return AnswerOf(answer);
}

} // namespace qzforms
