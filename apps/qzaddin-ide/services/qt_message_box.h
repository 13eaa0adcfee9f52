#pragma once
// Message boxes with Windows message-box styles, as QMessageBox: the style's
// icon, buttons and default button; a system-modal box is application-modal.
#include <functional>
#include <string_view>

#include "platform/services.h"

class QMessageBox;
class QWidget;

namespace qtservices {

// Shows the box and returns the Windows answer code (1 OK, 2 Cancel, 3 Abort,
// 4 Retry, 5 Ignore, 6 Yes, 7 No). Text and title are Windows-1252.
int32_t ShowVbMessageBox(QWidget* parent, std::string_view text, int32_t style, std::string_view title);

class QtMessageBox : public platform::MessageBox {
public:
    int32_t Show(std::string_view text, int32_t style, std::string_view title) override;

    // Called with every box just before it runs: tests answer it from here.
    static std::function<void(QMessageBox&)>& BeforeShow();
};

} // namespace qtservices
