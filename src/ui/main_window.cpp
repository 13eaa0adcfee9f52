// The main window's default instances, as the host loads, shows and unloads them.
#include "ui/main_window.h"

#include <map>
#include <memory>

#include "errors/vb_error.h"
#include "ui/frm_qzaddin.h"

namespace ui {
namespace {

// A context's window lives until it is unloaded, which the context outlives.
std::map<const AddIn::AddInContext*, std::unique_ptr<frmQZAddIn>>& Instances() {
    static std::map<const AddIn::AddInContext*, std::unique_ptr<frmQZAddIn>> instances;
    return instances;
}

} // namespace

frmQZAddIn& LoadMainWindow(AddIn::AddInContext& context) {
    auto& instance = Instances()[&context];
    // An unloaded window has dropped its state; the next use gets a fresh one.
    if (instance && instance->Released()) instance.reset();
    if (!instance) instance = std::make_unique<frmQZAddIn>(context);
    instance->Load();
    return *instance;
}

void UnloadMainWindow(AddIn::AddInContext& context) {
    const auto found = Instances().find(&context);
    if (found == Instances().end()) return;
    if (found->second && !vb::ResumeNext([&] { found->second->Unload(); })) vb::Err().Clear();
    Instances().erase(&context);
}

void ShowMainWindow(AddIn::AddInContext& context, int32_t displayType) {
    frmQZAddIn& window = LoadMainWindow(context);
    window.TheDisplayType = displayType;
    window.ShowModal();
}

} // namespace ui
