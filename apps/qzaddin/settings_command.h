#pragma once
// `settings`: the add-in's settings as its options page shows and saves them.
#include "options.h"
#include "terminal.h"

namespace cli {

int RunSettings(const Options& options, const Terminal& terminal);

} // namespace cli
