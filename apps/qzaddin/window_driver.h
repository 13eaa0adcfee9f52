#pragma once
// The add-in's main window driven headless, as a user drives it: opened by
// the add-in's own "full-screen interface" button, then choose the project,
// click the module, mark the rows, press the toolbar button. Failures inside
// the window are reported by the window itself, through the message box.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ui/controls/controls.h"
#include "ui/toolbar_actions.h"

class frmQZAddIn;
class frmStats;

namespace ide {
class Ide;
}
namespace vbide {
class CommandBarControl;
}

namespace cli {

class Session;

// The add-in's button with that parameter word on the first of `bars` that has
// one (inside its pop-up in grouped mode); exit 4 when there is none.
vbide::CommandBarControl& AddInButton(ide::Ide& ide, std::initializer_list<const char*> bars,
                                      std::string_view parameter);

class WindowDriver {
public:
    explicit WindowDriver(Session& session) : m_session(session) {}

    // Clicks the add-in's "full-screen interface" button on the IDE's bar and
    // runs `work` while the window it opens is shown (it opens on the View
    // and Insert page with the active project chosen).
    void Run(const std::function<void()>& work);
    frmQZAddIn& Window();

    // A control of the window by name ("lvModules", "optCom(2)").
    template <class T> T& Get(std::string_view name) { return m_form->Get<T>(name); }

    // --- View and Insert
    int ProjectCount();
    // Chooses project `index` (from 0) in the drop-down, which lists its modules.
    void ChooseProject(int index);
    ui::ListView& Modules();
    ui::ListView& Routines();
    void ClickModule(ui::ListItem& row);
    // Marks exactly the routine rows `wanted` accepts (clicking the first, then
    // extending); false when it accepts none.
    bool MarkRoutines(const std::function<bool(const ui::ListItem&)>& wanted);
    void PressModuleButton(ToolbarAction action);
    void PressRoutineButton(ToolbarAction action);

    // --- the statistics window: "&Details" opens it; `work` runs while it is shown.
    void OpenStatistics(const std::function<void(frmStats&)>& work);

private:
    void PressButton(const char* toolbar, ToolbarAction action);

    Session& m_session;
    frmQZAddIn* m_window = nullptr;
    ui::Form* m_form = nullptr; // the same window
    std::function<void(frmStats&)> m_statsWork;
};

} // namespace cli
