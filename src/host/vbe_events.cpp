#include "host/vbe_events.h"

#include <string>

#include "commands/code_window.h"
#include "errors/vb_error.h"
#include "host/window_commands.h"
#include "settings/globals.h"
#include "ui/main_window.h"
#include "util/error_log.h"
#include "vbide/vbide.h"

namespace {

// The code module of the IDE's active code pane, at the moment of the click.
vbide::CodeModule& ActiveCodeModule() {
    return vb::Deref(vb::Deref(g_VBInst).ActiveCodePane()).CodeModule();
}

} // namespace

void clsVBEEvents::SetcMenu(std::shared_ptr<vbide::CommandBarEvents> source) {
    m_cMenu = std::move(source);
    if (m_cMenu)
        m_cMenu->OnClick([this](vbide::CommandBarControl& control, bool& handled, bool& cancelDefault) {
            cMenu_Click(control, handled, cancelDefault);
        });
}

void clsVBEEvents::cMenu_Click(vbide::CommandBarControl& CommandBarControl, bool& handled, bool&) {
    try {
        const std::string parameter = CommandBarControl.Parameter();
        if (parameter == cmd::CodeAdd)
            AddIn::AddErrorHandling(g_connection, ActiveCodeModule());
        else if (parameter == cmd::CodeLine)
            AddIn::AddLineNos(g_connection, ActiveCodeModule());
        else if (parameter == cmd::CodeTidy)
            AddIn::TidyUpTheRoutine(g_connection, ActiveCodeModule());
        else if (parameter == cmd::CloseWindows)
            AddIn::DoHide();
        else if (parameter == cmd::CodeComment)
            AddIn::AddComment(g_connection);
        else if (parameter == cmd::Check)
            AddIn::qzlist();
        else if (parameter == cmd::Tool)
            ui::ShowMainWindow(1);
        handled = true;
    } catch (...) {
        Error::ReportCaught("clsVBEEvents.cMenu_Click");
    }
}
