#pragma once
// Message boxes with Windows message-box styles, as QMessageBox: the style's
// icon, buttons and default button; a system-modal box is application-modal.
// The one message-box service of the desktop program: the IDE's boxes and
// the add-in's alike, over the window Owner() names (the add-in's window
// while one is shown) or else the active one.
#include <functional>
#include <string_view>

#include "platform/services.h"

class QMessageBox;
class QWidget;

namespace qtservices {

// Shows the box and returns the Windows answer code (1 OK, 2 Cancel, 3 Abort,
// 4 Retry, 5 Ignore, 6 Yes, 7 No). Text and title are Windows-1252.
int32_t ShowVbMessageBox(QWidget* parent, std::string_view text, int32_t style, std::string_view title);
// The box for a style, not yet shown (the screenshots draw one); the caller owns it.
QMessageBox* MakeVbMessageBox(QWidget* parent, std::string_view text, int32_t style, std::string_view title);

class QtMessageBox : public platform::MessageBox {
public:
    int32_t Show(std::string_view text, int32_t style, std::string_view title) override;

    // Called with every box just before it runs: tests answer it from here.
    static std::function<void(QMessageBox&)>& BeforeShow();
    // The window a box without a parent goes over, asked just before it is
    // shown; unset (or nullptr) means the active window.
    static std::function<QWidget*()>& Owner();
};

} // namespace qtservices
