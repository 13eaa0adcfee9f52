/*
 * Keeps a form's controls, tab order and active control, and takes the form through loading,
 * showing, hiding and unloading. Show and ShowModal share MakeShown, which loads, raises the
 * events of showing and then gives the first focus. Controls report focus requests and hiding to
 * the form, which moves the focus through MoveFocusTo. Event handlers run in the middle of these
 * steps and may hide the form or move the focus, so the state is tested again after them.
 */
#include "ui/controls/form.h"

#include <algorithm>

#include "ui/controls/simple_controls.h"
#include "util/vbstring.h"

namespace ui {
namespace {

// Built on first use and empty until a driver is installed.
ModalDriver& ProcessDriver() {
    static ModalDriver driver;
    return driver;
}

// "pic(2)" -> "pic", 2; "pic" -> "pic", -1.
std::string_view SplitIndex(std::string_view name, int32_t& index) {
    index = -1;
    // The shortest indexed name has four characters, as in "a(0)"; a name that does not fit the
    // pattern comes back whole with index -1.
    if (name.size() < 4 || name.back() != ')') return name;
    const size_t open = name.rfind('(');
    if (open == std::string_view::npos || open == 0 || open + 2 >= name.size()) return name;
    int32_t value = 0;
    for (size_t i = open + 1; i + 1 < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return name;
        value = value * 10 + (name[i] - '0');
    }
    index = value;
    return name.substr(0, open);
}

} // namespace

Form::Form(std::string name) : m_name(std::move(name)), m_caption(m_name) {}

Form::~Form() = default;

void Form::Adopt(std::unique_ptr<Control> control) {
    // The list and the tab order borrow the pointer that m_owned keeps, so they must read it
    // before the move empties it.
    m_list.push_back(control.get());
    m_tabOrder.push_back(control.get());
    m_owned.push_back(std::move(control));
}

Control* Form::FindControl(std::string_view name) const {
    int32_t index;
    const std::string_view base = SplitIndex(name, index);
    for (Control* c : m_list)
        if (c->Index() == index && vb::TextEqual(c->Name(), base)) return c;
    return nullptr;
}

Control& Form::GetControl(std::string_view name) const {
    Control* c = FindControl(name);
    if (!c) vb::Raise(uierr::ControlNotFound, "Control '" + std::string(name) + "' not found");
    return *c;
}

void Form::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
    m_left = left;
    m_top = top;
    // Compared before the new size is stored. Until the form is loaded a change stays silent; the
    // first showing raises Resize anyway.
    const bool resized = width != m_width || height != m_height;
    m_width = width;
    m_height = height;
    if (resized && m_loaded) Raise(OnResize);
}

void Form::Load() {
    if (m_loaded) return;
    // Set before the event, so a Load handler that shows the form does not load it again.
    m_loaded = true;
    // Makes the first showing after each load raise Resize, also after an Unload.
    m_shownOnce = false;
    Raise(OnLoad);
}

void Form::MakeShown() {
    Load();
    m_visible = true;
    if (!m_shownOnce) {
        m_shownOnce = true;
        Raise(OnResize);
    }
    Raise(OnActivate);
    // An Activate handler may have hidden the form, and a hidden form must not take the focus.
    if (m_visible) MoveFocusTo(FirstInTabOrder(nullptr));
}

void Form::Show() {
    if (m_visible) {
        Raise(OnActivate);
        return;
    }
    MakeShown();
}

void Form::ShowModal() {
    if (m_visible) vb::Raise(uierr::AlreadyShownModal, "Form already displayed; can't show modally");
    ++m_modalDepth;
    // Lowers the depth on every way out, also when a handler or the driver raises an error;
    // otherwise IsModal would stay true.
    struct DepthGuard {
        int32_t& depth;
        ~DepthGuard() { --depth; }
    } guard{m_modalDepth};
    MakeShown();
    // Copied: the driver may install another one while it runs.
    const ModalDriver driver = m_driver ? m_driver : ProcessDriver();
    if (m_visible && driver) driver(*this);
    // Each step tests the visibility anew, since the driver or the cancel button's handler may
    // have closed the form. Hide catches a form that has no usable cancel button or whose button
    // left it open.
    if (m_visible) PressEscape();
    if (m_visible) Hide();
}

void Form::Hide() {
    // The next showing gives the focus afresh.
    MoveFocusTo(nullptr);
    m_visible = false;
}

void Form::Unload() {
    if (!m_loaded) return;
    // Raised first, so the handler still finds the form loaded and its active control in place.
    // That control gets no LostFocus from here.
    Raise(OnUnload);
    m_visible = false;
    m_loaded = false;
    m_active = nullptr;
}

CommandButton* Form::ButtonWhere(bool cancel) const {
    // The first match in the order of adding wins, even when disabled; the key then does nothing,
    // as no later button is tried.
    for (Control* c : m_list)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && (cancel ? b->Cancel() : b->Default())) return b;
    return nullptr;
}

void Form::PressEscape() {
    if (CommandButton* b = ButtonWhere(true); b && b->CanInteract()) b->Press();
}

void Form::PressEnter() {
    if (CommandButton* b = ButtonWhere(false); b && b->CanInteract()) b->Press();
}

void Form::MoveFocusTo(Control* control) {
    if (control == m_active) return;
    Control* previous = m_active;
    // Changed before the events, so handlers already see the new active control. If LostFocus
    // moves the focus elsewhere, the test below drops the outdated GotFocus.
    m_active = control;
    if (previous) Raise(previous->OnLostFocus);
    if (control && m_active == control) Raise(control->OnGotFocus);
}

// Searches from behind the given control to the end, then wraps to the front. With order A, B, C
// and B given, it tries C, then A. Null starts at the front, and the result is null when no
// control is usable.
Control* Form::FirstInTabOrder(const Control* after) const {
    auto start = m_tabOrder.begin();
    if (after) {
        start = std::find(m_tabOrder.begin(), m_tabOrder.end(), after);
        if (start != m_tabOrder.end()) ++start;
    }
    auto usable = [](const Control* c) { return c->CanFocus() && c->TabStop() && c->CanInteract(); };
    for (auto it = start; it != m_tabOrder.end(); ++it)
        if (usable(*it)) return *it;
    for (auto it = m_tabOrder.begin(); it != start; ++it)
        if (usable(*it) && *it != after) return *it;
    return nullptr;
}

void Form::ControlHidden(Control& control) {
    if (!m_active) return;
    // The focus leaves when the active control or one of its containers goes.
    for (const Control* c = m_active; c; c = c->Container()) {
        if (c == &control) {
            MoveFocusTo(m_visible ? FirstInTabOrder(m_active) : nullptr);
            return;
        }
    }
}

int32_t Form::TabIndexOf(const Control& control) const {
    const auto it = std::find(m_tabOrder.begin(), m_tabOrder.end(), &control);
    return static_cast<int32_t>(it - m_tabOrder.begin());
}

void Form::SetTabIndexOf(Control& control, int32_t position) {
    if (position < 0) vb::Raise(uierr::InvalidPropertyValue);
    const auto it = std::find(m_tabOrder.begin(), m_tabOrder.end(), &control);
    if (it == m_tabOrder.end()) return;
    // Taken out first, so the position counts among the remaining controls: in A, B, C, moving A
    // to 1 gives B, A, C. A position past the end means last.
    m_tabOrder.erase(it);
    const auto at = std::min<size_t>(static_cast<size_t>(position), m_tabOrder.size());
    m_tabOrder.insert(m_tabOrder.begin() + static_cast<ptrdiff_t>(at), &control);
}

void SetModalDriver(ModalDriver driver) {
    ProcessDriver() = std::move(driver);
}
const ModalDriver& CurrentModalDriver() {
    return ProcessDriver();
}

// The previous driver is saved before it is replaced. Nested objects must end in reverse order, or
// an older driver comes back too early.
ScopedModalDriver::ScopedModalDriver(ModalDriver driver) : m_previous(ProcessDriver()) {
    ProcessDriver() = std::move(driver);
}
ScopedModalDriver::~ScopedModalDriver() {
    ProcessDriver() = std::move(m_previous);
}

} // namespace ui
