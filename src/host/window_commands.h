#pragma once
// The host's own commands: closing IDE windows by type, and the main window
// in its "check" mode.

namespace AddIn {

struct AddInContext;

// Closes every visible IDE window whose type the context's mask g_sForms
// selects (character t + 1 stands for type t); nothing without an active project.
void DoHide(const AddInContext& context);

// Shows the context's main window modally in its "check" display mode.
void qzlist(AddInContext& context);

} // namespace AddIn
