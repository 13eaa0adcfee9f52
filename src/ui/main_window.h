#pragma once
// How the host drives the add-in's main window: one default instance per
// context, made for the connection that works by it.
#include <cstdint>

class frmQZAddIn;
namespace AddIn {
struct AddInContext;
}

namespace ui {

// Loads the context's main window, hidden, when it is not loaded yet, and returns it.
frmQZAddIn& LoadMainWindow(AddIn::AddInContext& context);
// Unloads it; the next LoadMainWindow makes a fresh one. Ignores failures.
void UnloadMainWindow(AddIn::AddInContext& context);
// Sets the window's display mode (1 tool, 2 check) and shows it modally.
void ShowMainWindow(AddIn::AddInContext& context, int32_t displayType);

} // namespace ui
