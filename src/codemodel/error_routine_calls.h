#pragma once
// Whether a project defines the routines its error handling calls.
#include <string>
#include <string_view>
#include <vector>

#include "vbide/vbide.h"

namespace AddIn {

// The logging routine, ErrorSave and ErrorRestore (in that order) where the
// project's code calls them as the handling does, a statement of its own,
// and no module of the project has a Sub or Function of the name: the code
// would not compile.
std::vector<std::string> UndefinedErrorRoutines(vbide::VBProject& project, std::string_view loggingRoutine);

} // namespace AddIn
