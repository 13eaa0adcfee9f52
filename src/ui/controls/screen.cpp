/*
 * Holds the one shared screen object, created on first use, and reads application details from the
 * platform on each call.
 */
#include "ui/controls/screen.h"

#include "platform/services.h"

namespace ui {

ScreenObject& Screen() {
    static ScreenObject screen;
    return screen;
}

// Assigns over the same object, so references stay valid, but the pointerChanged callback is
// dropped too.
void ResetScreen() {
    Screen() = ScreenObject{};
}

std::string AppObject::Title() const {
    return platform::App().title;
}
std::string AppObject::EXEName() const {
    return platform::App().exeName;
}
int32_t AppObject::Major() const {
    return platform::App().major;
}
int32_t AppObject::Minor() const {
    return platform::App().minor;
}
int32_t AppObject::Revision() const {
    return platform::App().revision;
}

} // namespace ui
