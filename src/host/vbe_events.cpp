/*
 * Turns a click on one add-in button into the command named by the button's parameter word.
 * SetcMenu ties the sink to its event source, and cMenu_Click then picks the command and keeps
 * every exception from reaching the IDE.
 */
#include "host/vbe_events.h"

#include <string>

#include "commands/code_window.h"
#include "errors/vb_error.h"
#include "host/window_commands.h"
#include "settings/context.h"
#include "ui/main_window.h"
#include "util/error_log.h"
#include "vbide/vbide.h"

namespace {

// The code module of the IDE's active code pane, at the moment of the click.
vbide::CodeModule& ActiveCodeModule(const AddIn::AddInContext& context) {
    return vb::Deref(vb::Deref(context.g_VBInst).ActiveCodePane()).CodeModule();
}

} // namespace

void clsVBEEvents::SetcMenu(std::shared_ptr<vbide::CommandBarEvents> source) {
    // Held so that the source lives at least as long as this sink needs it. The handler captures
    // `this`, so the sink must not be destroyed while the source can still fire.
    m_cMenu = std::move(source);
    if (m_cMenu)
        m_cMenu->OnClick([this](vbide::CommandBarControl& control, bool& handled, bool& cancelDefault) {
            cMenu_Click(control, handled, cancelDefault);
        });
}

void clsVBEEvents::cMenu_Click(vbide::CommandBarControl& CommandBarControl, bool& handled, bool&) {
    try {
        // Read inside the try, so that a failing control is reported like a failing command.
        const std::string parameter = CommandBarControl.Parameter();
        if (parameter == cmd::CodeAdd)
            AddIn::AddErrorHandling(m_context, ActiveCodeModule(m_context));
        else if (parameter == cmd::CodeLine)
            AddIn::AddLineNos(m_context, ActiveCodeModule(m_context));
        else if (parameter == cmd::CodeTidy)
            AddIn::TidyUpTheRoutine(m_context, ActiveCodeModule(m_context));
        else if (parameter == cmd::CloseWindows)
            AddIn::DoHide(m_context);
        else if (parameter == cmd::CodeComment)
            AddIn::AddComment(m_context);
        else if (parameter == cmd::Check)
            AddIn::qzlist(m_context);
        else if (parameter == cmd::Tool)
            ui::ShowMainWindow(m_context, 1);
        // Also reached when no word matched; only an exception skips it.
        handled = true;
    } catch (...) {
        Error::ReportCaught("clsVBEEvents.cMenu_Click");
    }
}
