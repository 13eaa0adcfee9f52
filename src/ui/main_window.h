#pragma once
// How the host drives the add-in's main window (its default instance).
#include <cstdint>

class frmQZAddIn;

namespace ui {

// Loads the main window, hidden, when it is not loaded yet, and returns it.
frmQZAddIn& LoadMainWindow();
// Unloads it; the next LoadMainWindow makes a fresh one. Ignores failures.
void UnloadMainWindow();
// Sets the window's display mode (1 tool, 2 check) and shows it modally.
void ShowMainWindow(int32_t displayType);

} // namespace ui
