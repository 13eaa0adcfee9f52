#pragma once
// `stats`: the statistics window's module rows and totals for the active
// project, and with --module the routine rows of those modules.
#include "options.h"
#include "terminal.h"

namespace cli {

int RunStats(const Options& options, const Terminal& terminal);

} // namespace cli
