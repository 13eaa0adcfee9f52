#pragma once
// `status`: every chosen module's Good/Some/Error/None counts and every
// routine's error-handling status, as the main window's browser lists them.
#include "options.h"
#include "terminal.h"

namespace cli {

int RunStatus(const Options& options, const Terminal& terminal);

} // namespace cli
