#pragma once
// The add-in connected to our IDE over the projects named, with scripted
// platform services (an in-memory settings store, a message box that
// answers from a queue) and its windows on screen: what the on-screen tests,
// the screenshots and the benchmarks drive. Handlers given to OnShown run
// inside a window's event loop as soon as that window is shown; a window
// its handler leaves open is closed after it.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "form_view.h"
#include "host/error_handle.h"
#include "ide/ide.h"
#include "platform/scripted.h"
#include "screen_forms.h"

namespace qzforms {

class AddInSession {
public:
    explicit AddInSession(const std::vector<std::filesystem::path>& paths);
    ~AddInSession();
    AddInSession(const AddInSession&) = delete;
    AddInSession& operator=(const AddInSession&) = delete;

    // Runs `work` on the window of the form named `formName` each time it is shown.
    void OnShown(const std::string& formName, std::function<void(FormView&)> work);
    // Clicks the add-in's button; returns when the main window is closed.
    bool OpenMainWindow();

    platform::ScriptedPlatform platform;
    ide::Ide ide;
    std::optional<ErrorHandle> handle;
    std::optional<ScreenForms> screen;

private:
    std::map<std::string, std::function<void(FormView&)>> m_work;
};

} // namespace qzforms
