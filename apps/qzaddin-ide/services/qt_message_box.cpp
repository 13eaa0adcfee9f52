/*
 * Turns a Windows message-box style into a QMessageBox, and the button pressed into the Windows
 * answer code. Both directions use ButtonsOf: MakeVbMessageBox adds its buttons, and
 * ShowVbMessageBox looks the clicked one up in the same list. QtMessageBox::Show takes this path
 * without a parent, so that Owner() can name one. The two hooks are shared by the whole program.
 */
#include "qt_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "qt_text.h"

namespace qtservices {
namespace {

struct Button {
    QMessageBox::StandardButton button;
    int32_t answer;
};

// The buttons of a style's low four bits, in the order Windows shows them.
std::vector<Button> ButtonsOf(int32_t style) {
    switch (style & 0xF) {
    case 1:
        return {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
    case 2:
        return {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
    case 3:
        return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}};
    case 4:
        return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
    case 5:
        return {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}};
    default:
        return {{QMessageBox::Ok, 1}};
    }
}

QMessageBox::Icon IconOf(int32_t style) {
    switch (style & 0x70) {
    case platform::mb::Critical:
        return QMessageBox::Critical;
    case platform::mb::Question:
        return QMessageBox::Question;
    case platform::mb::Exclamation:
        return QMessageBox::Warning;
    case platform::mb::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

QMessageBox* MakeVbMessageBox(QWidget* parent, std::string_view text, int32_t style, std::string_view title) {
    // A given parent comes first, then the window Owner() names, then the active window.
    if (!parent && QtMessageBox::Owner()) parent = QtMessageBox::Owner()();
    auto* box = new QMessageBox(parent ? parent : QApplication::activeWindow());
    box->setIcon(IconOf(style));
    box->setWindowTitle(FromCp1252(title));
    box->setText(FromCp1252(text));
    // System-modal has no meaning on a desktop shared with other programs: the box blocks this program only.
    box->setWindowModality(Qt::ApplicationModal);
    const std::vector<Button> buttons = ButtonsOf(style);
    for (const Button& b : buttons)
        box->addButton(b.button);
    // Bits 8 to 11 count the buttons from 0: Yes/No with 256 added gives 1, which is No. A number
    // beyond the last button falls back to the first.
    const size_t chosen =
        static_cast<size_t>((style >> 8) & 0xF); // DefaultButton2 = 256, DefaultButton3 = 512
    box->setDefaultButton(buttons[chosen < buttons.size() ? chosen : 0].button);
    // Closing the box (Escape, the title bar) answers Cancel when it has one, else its only button.
    for (const Button& b : buttons)
        if (b.answer == 2 || buttons.size() == 1) box->setEscapeButton(b.button);
    return box;
}

int32_t ShowVbMessageBox(QWidget* parent, std::string_view text, int32_t style, std::string_view title) {
    const std::unique_ptr<QMessageBox> box(MakeVbMessageBox(parent, text, style, title));
    // Before exec, which does not return until the box is closed.
    if (QtMessageBox::BeforeShow()) QtMessageBox::BeforeShow()(*box);
    box->exec();
    const QMessageBox::StandardButton pressed = box->standardButton(box->clickedButton());
    for (const Button& b : ButtonsOf(style))
        if (b.button == pressed) return b.answer;
    // Reached when the box closed without one of the style's buttons being clicked.
    return platform::DefaultAnswer(style);
}

int32_t QtMessageBox::Show(std::string_view text, int32_t style, std::string_view title) {
    return ShowVbMessageBox(nullptr, text, style, title);
}

// Returned by reference, so that callers can set the hook or clear it with nullptr.
std::function<void(QMessageBox&)>& QtMessageBox::BeforeShow() {
    static std::function<void(QMessageBox&)> hook;
    return hook;
}

std::function<QWidget*()>& QtMessageBox::Owner() {
    static std::function<QWidget*()> owner;
    return owner;
}

} // namespace qtservices
