/*
 * Operates the add-in's own window on behalf of a command, by clicking and choosing as a user
 * would. Run clicks the add-in's button in the IDE, and the caller's work is executed from the
 * modal callback while the window is showing. Inside that work the caller picks a project, then a
 * module, marks routines if needed and presses a toolbar button. These steps go through the window
 * pointer that the callback sets, so they need the main window to have been shown first.
 */
#include "window_driver.h"

#include <exception>

#include "cli_error.h"
#include "host/vbe_events.h"
#include "session.h"
#include "ui/control_names.h"
#include "ui/frm_qzaddin.h"
#include "ui/frm_stats.h"
#include "vbide/commandbars.h"

namespace cli {
namespace {

// Searches depth first and counts from 1. A popup is only descended into; its own parameter is not
// compared.
vbide::CommandBarControl* FindByParameter(vbide::CommandBarControls& controls, std::string_view parameter) {
    for (int32_t i = 1; i <= controls.Count(); ++i) {
        vbide::CommandBarControl& control = controls.Item(i);
        if (control.Type() == vbide::cbt::Popup) {
            if (auto* found = FindByParameter(control.Controls(), parameter)) return found;
        } else if (control.Parameter() == parameter) {
            return &control;
        }
    }
    return nullptr;
}

} // namespace

// The bars are tried in the order given and the first match wins, so a button present on both
// "Standard" and "Menu Bar" is taken from "Standard".
vbide::CommandBarControl& AddInButton(ide::Ide& ide, std::initializer_list<const char*> bars,
                                      std::string_view parameter) {
    for (const char* bar : bars)
        if (auto* control = FindByParameter(ide.CommandBars().Item(bar).Controls(), parameter))
            return *control;
    Fail(exitcode::Refused, "the add-in put no \"" + std::string(parameter) + "\" button on the IDE's bars");
}

void WindowDriver::Run(const std::function<void()>& work) {
    // Carries an exception from the callback past the modal showing. Only the first is kept, and
    // it is rethrown once the click has returned. A failure in the statistics work therefore
    // surfaces at the end of Run, not at the call that opened the statistics.
    std::exception_ptr failure;
    // Every modal showing comes here: the main window, and the statistics window it opens.
    ui::ScopedModalDriver driver([&](ui::Form& form) {
        try {
            if (auto* main = dynamic_cast<frmQZAddIn*>(&form)) {
                m_window = main;
                m_form = main;
                m_session.Progress().Watch(main);
                work();
            } else if (auto* stats = dynamic_cast<frmStats*>(&form)) {
                m_session.Progress().Watch(stats);
                if (m_statsWork) m_statsWork(*stats);
                m_session.Progress().Watch(m_window);
            }
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    });
    ide::Ide& ide = m_session.Ide();
    // The driver above must already be in place, because the window opens, and the work runs,
    // within this click.
    ide.ClickControl(AddInButton(ide, {"Standard", "Menu Bar"}, cmd::Tool));
    // Done before the rethrow, so that progress stops watching the form on failure too.
    m_session.Progress().Watch(nullptr);
    if (failure) std::rethrow_exception(failure);
    if (!m_window) Fail(exitcode::Refused, "the add-in's main window did not open");
}

frmQZAddIn& WindowDriver::Window() {
    return *m_window;
}

int WindowDriver::ProjectCount() {
    return Get<ui::ComboBox>(ui::names::kProjects).ListCount();
}

// The index counts from 0 and is used for both the IDE's projects and the combo box, which must
// therefore list them in the same order.
void WindowDriver::ChooseProject(int index) {
    // Selected in the IDE too, as a user selects the project worked on: the add-in reads the active
    // project's type, so that a project's modules come out alike alone and in a group.
    m_session.Ide().SetActiveProject(&m_session.Ide().Project(static_cast<size_t>(index)));
    auto& projects = Get<ui::ComboBox>(ui::names::kProjects);
    if (projects.ListIndex() != index) projects.Choose(index);
}

ui::ListView& WindowDriver::Modules() {
    return Get<ui::ListView>(ui::names::kModules);
}
ui::ListView& WindowDriver::Routines() {
    return Get<ui::ListView>(ui::names::kRoutines);
}

void WindowDriver::ClickModule(ui::ListItem& row) {
    Modules().ClickItem(row);
}

// Returns false when no row was wanted, so the caller can tell that nothing is marked. Only the
// first click starts a new marking; the later ones extend it.
bool WindowDriver::MarkRoutines(const std::function<bool(const ui::ListItem&)>& wanted) {
    ui::ListView& routines = Routines();
    bool first = true;
    for (int32_t i = 1; i <= routines.ItemCount(); ++i) {
        ui::ListItem& row = routines.Item(i);
        if (!wanted(row)) continue;
        routines.ClickItem(row, !first);
        first = false;
    }
    return !first;
}

// The button is found by its image number but clicked by its position, so the order of the buttons
// on the toolbar does not matter.
void WindowDriver::PressButton(const char* toolbar, ToolbarAction action) {
    const int32_t image = ImageOf(action);
    auto& bar = Get<ui::Toolbar>(toolbar);
    for (int32_t i = 1; i <= bar.ButtonCount(); ++i) {
        if (bar.Button(i).Image() == image) {
            bar.ClickButton(i);
            return;
        }
    }
    Fail(exitcode::Refused,
         std::string("the window's ") + toolbar + " has no button " + std::to_string(image));
}

void WindowDriver::PressModuleButton(ToolbarAction action) {
    PressButton(ui::names::kModuleToolbar, action);
}
void WindowDriver::PressRoutineButton(ToolbarAction action) {
    PressButton(ui::names::kRoutineToolbar, action);
}

void WindowDriver::OpenStatistics(const std::function<void(frmStats&)>& work) {
    // Set before the click, since the statistics window is shown and handled by Run's callback
    // during it. Cleared afterwards, so that a later showing does not repeat this work.
    m_statsWork = work;
    Get<ui::CommandButton>(ui::names::kStats).Click();
    m_statsWork = nullptr;
}

} // namespace cli
