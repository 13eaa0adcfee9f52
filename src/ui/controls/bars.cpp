/*
 * Builds and drives toolbars and tab strips held as numbered rows of owned objects. Indexes from
 * callers count from 1 and pass one range check before the vector is read. User clicks are first
 * tested against the control's state, then end in an event.
 */
#include "ui/controls/bars.h"

#include "errors/vb_error.h"

namespace ui {
namespace {

[[noreturn]] void OutOfBounds() {
    vb::Raise(uierr::IndexOutOfBounds, "Index out of bounds");
}

} // namespace

ToolbarButton& Toolbar::AddButton(std::string key, std::string caption, int32_t image, int32_t style) {
    auto button = std::make_unique<ToolbarButton>();
    // Numbered before the push, so the first button gets 0 + 1 = 1.
    button->m_index = ButtonCount() + 1;
    button->m_key = std::move(key);
    button->m_caption = std::move(caption);
    button->m_image = image;
    button->m_style = style;
    m_buttons.push_back(std::move(button));
    return *m_buttons.back();
}

ToolbarButton& Toolbar::Button(int32_t index) const {
    if (index < 1 || index > ButtonCount()) OutOfBounds();
    return *m_buttons[static_cast<size_t>(index - 1)];
}

bool Toolbar::ClickButton(int32_t index) {
    ToolbarButton& button = Button(index);
    if (!CanInteract() || !button.Enabled() || !button.Visible()) return false;
    // The type is spelled out because deduction from the argument would drop the reference and
    // clash with the event's type.
    Raise<ToolbarButton&>(OnButtonClick, button);
    return true;
}

Tab& TabStrip::AddTab(std::string caption, std::string key, int32_t image) {
    auto tab = std::make_unique<Tab>();
    tab->m_index = TabCount() + 1;
    tab->m_caption = std::move(caption);
    tab->m_key = std::move(key);
    tab->m_image = image;
    m_tabs.push_back(std::move(tab));
    // Sets the pointer directly, so adding the first tab raises no Click.
    if (!m_selected) m_selected = m_tabs.back().get();
    return *m_tabs.back();
}

Tab& TabStrip::TabAt(int32_t index) const {
    if (index < 1 || index > TabCount()) OutOfBounds();
    return *m_tabs[static_cast<size_t>(index - 1)];
}

void TabStrip::SelectTab(int32_t index) {
    // A bad index raises here, before the selection changes.
    m_selected = &TabAt(index);
    Raise(OnClick);
}

bool TabStrip::ClickTab(int32_t index) {
    if (!CanInteract()) return false;
    TakeUserFocus();
    SelectTab(index);
    return true;
}

} // namespace ui
