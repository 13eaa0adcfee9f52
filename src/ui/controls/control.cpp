/*
 * Holds the state common to controls and answers whether a user can reach one. Tab order, focus
 * and drawing order span several controls, so those calls go to the owning form.
 */
#include "ui/controls/control.h"

#include "errors/vb_error.h"
#include "ui/controls/form.h"
#include "ui/controls/screen.h"

namespace ui {

Control::Control(Form& form, std::string name, int32_t index, Control* container)
    : m_form(form), m_name(std::move(name)), m_index(index), m_container(container),
      m_backColor(color::ButtonFace), m_foreColor(color::WindowText) {}

std::string Control::FullName() const {
    if (m_index < 0) return m_name;
    return m_name + "(" + std::to_string(m_index) + ")";
}

void Control::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

void Control::SetVisible(bool visible) {
    if (m_visible == visible) return;
    // Stored before the form is told, because its search for the next focus must already see this
    // control as hidden.
    m_visible = visible;
    if (!visible) m_form.ControlHidden(*this);
}

bool Control::EffectivelyEnabled() const {
    // Starts at the control itself and climbs, so one disabled frame disables everything inside
    // it.
    for (const Control* c = this; c; c = c->m_container)
        if (!c->m_enabled) return false;
    return m_form.Enabled();
}

bool Control::EffectivelyVisible() const {
    for (const Control* c = this; c; c = c->m_container)
        if (!c->m_visible) return false;
    return m_form.Visible();
}

int32_t Control::TabIndex() const {
    return m_form.TabIndexOf(*this);
}
void Control::SetTabIndex(int32_t position) {
    m_form.SetTabIndexOf(*this, position);
}

void Control::SetFocus() {
    // MoveFocusTo checks nothing, so both refusals must come first.
    if (!CanFocus()) vb::Raise(vb::errnum::ObjectDoesNotSupport);
    if (!CanInteract()) vb::Raise(vb::errnum::InvalidCall);
    m_form.MoveFocusTo(this);
}

bool Control::HasFocus() const {
    return m_form.ActiveControl() == this;
}

void Control::ZOrder(int32_t position) {
    // Front positions count up from 1 and back ones down from -1, around the initial 0.
    m_z = m_form.NextZ(position == 0);
}

void Control::TakeUserFocus() {
    // Unlike SetFocus, does nothing when the focus cannot be taken.
    if (CanFocus() && CanInteract()) m_form.MoveFocusTo(this);
}

} // namespace ui
