#pragma once
// The platform services of the desktop program, installed for the life of
// the object: the file settings store the command-line tool uses too (so
// both programs share the settings), message boxes, the clipboard, the
// machine, and the screen.
#include <optional>

#include "platform/posix_services.h"
#include "qt_message_box.h"
#include "qt_screen.h"
#include "qt_system.h"

namespace qtservices {

class QtServices {
public:
    // `startMode` as platform::Application has it; a QApplication must exist.
    explicit QtServices(int startMode = 1);
    ~QtServices();
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    platform::FileSettingsStore& Store() { return m_store; }

private:
    platform::FileSettingsStore m_store;
    QtMessageBox m_box;
    QtClipboard m_clipboard;
    QtSystem m_system;
    ScreenPointer m_pointer;
    std::optional<platform::ScopedServices> m_services;
};

} // namespace qtservices
