// The main window's default instance, as the host loads, shows and unloads it.
#include "ui/main_window.h"

#include <memory>

#include "errors/vb_error.h"
#include "ui/frm_qzaddin.h"

namespace ui {
namespace {

std::unique_ptr<frmQZAddIn>& DefaultInstance() {
    static std::unique_ptr<frmQZAddIn> instance;
    return instance;
}

} // namespace

frmQZAddIn& LoadMainWindow() {
    auto& instance = DefaultInstance();
    // An unloaded window has dropped its state; the next use gets a fresh one.
    if (instance && instance->Released()) instance.reset();
    if (!instance) instance = std::make_unique<frmQZAddIn>();
    instance->Load();
    return *instance;
}

void UnloadMainWindow() {
    auto& instance = DefaultInstance();
    if (!instance) return;
    if (!vb::ResumeNext([&] { instance->Unload(); })) vb::Err().Clear();
    instance.reset();
}

void ShowMainWindow(int32_t displayType) {
    frmQZAddIn& window = LoadMainWindow();
    window.TheDisplayType = displayType;
    window.ShowModal();
}

} // namespace ui
