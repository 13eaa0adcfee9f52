/*
 * Finds the add-in's button on the IDE's bars by its command parameter and clicks it through the
 * IDE, so a window opens by the same path as a user's click. Page changes likewise go through the
 * window's User, which syncs the shown windows afterwards.
 */
#include "addin_windows.h"

#include "adapter.h"
#include "host/vbe_events.h"
#include "ui/controls/bars.h"
#include "ui/control_names.h"

namespace qzforms {
namespace {

// Depth-first search, first match wins. A popup is only descended into, its own parameter is not
// compared.
vbide::CommandBarControl* WithParameter(vbide::CommandBarControls& controls, std::string_view parameter) {
    for (int32_t i = 1; i <= controls.Count(); ++i) {
        vbide::CommandBarControl& control = controls.Item(i);
        if (control.Type() == vbide::cbt::Popup) {
            if (auto* found = WithParameter(control.Controls(), parameter)) return found;
        } else if (control.Parameter() == parameter) {
            return &control;
        }
    }
    return nullptr;
}

} // namespace

vbide::CommandBarControl* MainWindowButton(ide::Ide& ide) {
    for (const char* bar : {"Standard", "Menu Bar"})
        if (auto* button = WithParameter(ide.CommandBars().Item(bar).Controls(), cmd::Tool)) return button;
    return nullptr;
}

bool OpenMainWindow(ide::Ide& ide) {
    vbide::CommandBarControl* button = MainWindowButton(ide);
    if (!button) return false;
    ide.ClickControl(*button);
    return true;
}

void ShowPage(FormView& mainWindow, MainPage page) {
    auto& strip = mainWindow.Model().Get<ui::TabStrip>(ui::names::kTabStrip);
    // The enum's values are the tab numbers themselves: Options clicks tab 2.
    mainWindow.User([&strip, page] { strip.ClickTab(static_cast<int32_t>(page)); });
}

} // namespace qzforms
