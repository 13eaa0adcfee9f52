/*
 * Locks a form while work runs and undoes the lock when the object is destroyed. SetForm records
 * each control it disables and the form's earlier enabled state; the destructor works from that
 * record, so controls that were already disabled stay so. Each undo step has its own ResumeNext
 * call, and without a form only the pointer is released.
 */
#include "ui/form_enable.h"

#include <array>
#include <string_view>

#include "errors/vb_error.h"
#include "util/error_log.h"

namespace {

// Labels, frames, picture boxes, image lists and the rich-text box stay as they are.
bool IsLockedKind(const ui::Control& control) {
    static constexpr std::array<std::string_view, 9> kinds = {"TextBox", "ListView", "CommandButton",
                                                              "Toolbar", "TabStrip", "ComboBox",
                                                              "ListBox", "CheckBox", "OptionButton"};
    for (const std::string_view kind : kinds)
        if (kind == control.TypeName()) return true;
    return false;
}

} // namespace

void clsFormEnable::SetForm(ui::Form& form) {
    vb::Frame frame("clsFormEnable.SetForm");
    frame.Step(1);
    m_form = &form;
    m_disabled.clear();
    frame.Step(2);
    for (ui::Control* control : form.Controls()) {
        if (IsLockedKind(*control) && control->Enabled()) {
            // Recorded before it is disabled, so the destructor still covers it if SetEnabled
            // throws.
            m_disabled.push_back(control);
            control->SetEnabled(false);
        }
    }
    frame.Step(3);
    m_formEnabled = form.Enabled();
    form.SetEnabled(false);
    frame.Step(4);
    m_pointer = std::make_unique<MP>();
    m_pointer->Hourglass();
}

clsFormEnable::~clsFormEnable() {
    if (m_form) {
        vb::UnwindChainKeeper keeper;
        const bool pending = vb::Err().Number() != 0;
        // Saved first, because the steps below can change Err; ErrorRestore puts it back
        // afterwards.
        if (pending) Error::ErrorSave();
        for (ui::Control* control : m_disabled)
            vb::ResumeNext([&] { control->SetEnabled(true); });
        vb::ResumeNext([&] { m_form->SetEnabled(m_formEnabled); });
        if (m_form->Name() == "frmQZAddIn")
            vb::ResumeNext([&] {
                if (auto* window = dynamic_cast<ui::StatusReporter*>(m_form)) window->DoStatus();
            });
        if (pending)
            Error::ErrorRestore();
        else
            vb::Err().Clear();
    }
    m_pointer.reset();
}
