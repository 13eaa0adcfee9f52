#pragma once
// The commands that change code: the main window's module and routine
// toolbars, and the code window's commands at a line.
#include "options.h"
#include "terminal.h"

namespace cli {

int RunEditCommand(const Options& options, const Terminal& terminal);

} // namespace cli
