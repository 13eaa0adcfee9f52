#pragma once
// The add-in's message boxes as Qt message boxes over the topmost shown
// window: the style's icon, buttons and default button, the answer as the
// add-in expects it (1 OK, 2 Cancel, 6 Yes, 7 No, ...). A system-modal box
// is application-modal.
#include <QMessageBox>

#include "platform/services.h"

namespace qzforms {

class ScreenForms;

class QtMessageBox : public platform::MessageBox {
public:
    explicit QtMessageBox(ScreenForms* screen = nullptr) : m_screen(screen) {}
    int32_t Show(std::string_view text, int32_t style, std::string_view title) override;

    // The box for a style, not yet shown (the screenshots draw one).
    static QMessageBox* Make(std::string_view text, int32_t style, std::string_view title, QWidget* parent);
    // The add-in's answer code of a Qt button.
    static int32_t AnswerOf(int button);

private:
    ScreenForms* m_screen;
};

} // namespace qzforms
