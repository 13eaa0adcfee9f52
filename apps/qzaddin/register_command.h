#pragma once
// `register` and `example-module`: the add-in started on its own, and the
// example error-logging module of its window.
#include "terminal.h"

namespace cli {

int RunRegister(const Terminal& terminal);
int RunExampleModule();

} // namespace cli
