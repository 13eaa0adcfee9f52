/*
 * Turns the QZADDIN_UNDRAWN variable into a list of button names, and has a modal driver click
 * those buttons, in the listed order, on the form it is given.
 */
#include "undrawn_windows.h"

#include <sstream>

#include "com_api.h"
#include "platform/wide.h"
#include "ui/controls/simple_controls.h"

namespace dll {

std::optional<std::vector<std::string>> UndrawnWindows::Requested() {
    wchar_t value[512] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"QZADDIN_UNDRAWN", value, 512);
    // When the value does not fit, the call returns the size needed and the buffer holds no usable
    // text, so 512 or more counts as not set. An empty value gives 0 and counts the same.
    if (length == 0 || length >= 512) return std::nullopt;
    std::vector<std::string> buttons;
    std::istringstream names(platform::Narrow(std::wstring_view(value, length)));
    for (std::string name; std::getline(names, name, ';');)
        if (!name.empty()) buttons.push_back(name);
    return buttons;
}

UndrawnWindows::UndrawnWindows(std::vector<std::string> buttons)
    : m_buttons(std::move(buttons)), m_driver([this](ui::Form& form) {
          for (const std::string& name : m_buttons) {
              if (!form.Visible()) break; // a click closed it
              auto* button = dynamic_cast<ui::CommandButton*>(form.FindControl(name));
              // A name that the form lacks, or that belongs to another kind of control, gives null
              // here and is passed over.
              if (button && button->CanInteract()) button->Click();
          }
      }) {}

} // namespace dll
