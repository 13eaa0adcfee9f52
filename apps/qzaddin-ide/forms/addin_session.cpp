#include "addin_session.h"

#include "addin_windows.h"

#include <QCoreApplication>

#include "errors/vb_error.h"
#include "settings/globals.h"
#include "settings/registration.h"
#include "ui/controls/screen.h"
#include "util/error_log.h"

namespace qzforms {
namespace {

void ResetProcessState() {
    ResetGlobals();
    vb::Err().Clear();
    vb::ResetUnwindChain();
    Error::ResetSavedError();
    ui::ResetScreen();
}

} // namespace

AddInSession::AddInSession(const std::vector<std::filesystem::path>& paths) {
    ResetProcessState();
    for (const auto& path : paths)
        ide.Load(path);
    // The main window lays itself out over the screen when the add-in loads it.
    ScreenForms::TakeScreenMetrics();
    AddIn::Main();
    handle.emplace();
    handle->OnConnection(ide, 0);
    screen.emplace();
    screen->onShown = [this](FormView& view) {
        // A user works in the window in front.
        view.activateWindow();
        QCoreApplication::processEvents();
        auto found = m_work.find(view.Model().Name());
        if (found != m_work.end()) found->second(view);
        // A window its handler left open is closed as a user closes it.
        if (view.Model().Visible()) view.User([&view] { view.Model().PressEscape(); });
        if (view.Model().Visible()) view.User([&view] { view.Model().Hide(); });
    };
}

AddInSession::~AddInSession() {
    screen.reset();
    if (handle) handle->OnDisconnection();
    handle.reset();
    g_VBInst = nullptr;
    ResetProcessState();
}

void AddInSession::OnShown(const std::string& formName, std::function<void(FormView&)> work) {
    m_work[formName] = std::move(work);
}

bool AddInSession::OpenMainWindow() {
    return qzforms::OpenMainWindow(ide);
}

} // namespace qzforms
