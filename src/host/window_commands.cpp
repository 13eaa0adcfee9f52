/*
 * Closes the IDE's visible windows of the types chosen in the settings mask, and opens the main
 * window in its second display mode.
 */
#include "host/window_commands.h"

#include "errors/vb_error.h"
#include "settings/context.h"
#include "ui/main_window.h"
#include "vbide/vbide.h"

namespace AddIn {

void DoHide(const AddInContext& context) {
    vb::Frame frame("AddIn.DoHide");
    frame.Step(1);
    vbide::VBProject* project = vb::Deref(context.g_VBInst).ActiveVBProject();
    if (!project) return;
    frame.Step(2);
    vbide::Windows& windows = project->VBE().Windows();
    const std::string& mask = context.g_sForms;
    // Count is asked for on each round because closing can shorten the list.
    for (int32_t i = 1; i <= windows.Count();) {
        frame.Step(3);
        vbide::Window& window = windows.Item(i);
        const int32_t type = window.Type();
        // A mask of "101" selects types 0 and 2; a type beyond the mask's end is left open.
        if (type >= 0 && static_cast<size_t>(type) < mask.size() && mask[static_cast<size_t>(type)] == '1' &&
            window.Visible()) {
            frame.Step(4);
            const int32_t before = windows.Count();
            window.Close();
            // A closed code window or designer leaves the list: the next one moves up.
            if (windows.Count() < before) continue;
        }
        // Reached also for a window that stays in the list after Close, so the loop cannot stick
        // on it.
        ++i;
    }
}

void qzlist(AddInContext& context) {
    vb::Frame frame("AddIn.qzlist");
    frame.Step(1);
    ui::ShowMainWindow(context, 2);
}

} // namespace AddIn
