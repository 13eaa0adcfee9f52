#pragma once
// `register` and `example-module`: the add-in started on its own, and the
// example error-logging module of its window.
#include "terminal.h"

namespace cli {

// The VB name of the module example-module prints.
inline constexpr const char* kExampleModuleName = "modErrorLog";

int RunRegister(const Terminal& terminal, bool quiet);
int RunExampleModule();

} // namespace cli
