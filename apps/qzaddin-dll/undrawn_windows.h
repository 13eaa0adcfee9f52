#pragma once
// For measuring the add-in's work without its drawing: with the environment
// variable QZADDIN_UNDRAWN set, the add-in's windows are not drawn. Each modal
// showing of a form then clicks, on the form's model, the command buttons the
// variable names (separated by ";", e.g. "cmdStatus"), as a user's clicks on
// the drawn window arrive, and the form closes as Esc closes it. Nothing a
// user does in the IDE sets it.
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/form.h"

namespace dll {

class UndrawnWindows {
public:
    // The buttons named by QZADDIN_UNDRAWN; nothing when it is not set.
    static std::optional<std::vector<std::string>> Requested();

    explicit UndrawnWindows(std::vector<std::string> buttons);

private:
    std::vector<std::string> m_buttons;
    ui::ScopedModalDriver m_driver;
};

} // namespace dll
