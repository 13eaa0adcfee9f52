/*
 * Small wrappers over the ui controls; the toolbar one accepts any control and tests its type by
 * name before casting.
 */
#include "ui/window_helpers.h"

#include "errors/vb_error.h"
#include "ui/controls/bars.h"
#include "util/vbstring.h"

namespace Common32 {

void SetTopMost(ui::Form& window) noexcept {
    window.SetTopMost(true);
}

void AddToolBarSetting(ui::Control& control, int32_t styleBits) {
    vb::Frame frame("Common32.AddToolBarSetting");
    frame.Step(1);
    if (!vb::TextEqual(control.TypeName(), "toolbar")) return;
    auto& toolbar = static_cast<ui::Toolbar&>(control);
    frame.Step(2);
    // Or-ing keeps the style bits already set, so repeating the call changes nothing.
    toolbar.SetNativeStyle(toolbar.NativeStyle() | styleBits);
    frame.Step(3);
    toolbar.SetButtonWidth(1);
    if (toolbar.Visible()) toolbar.Refresh();
}

} // namespace Common32
