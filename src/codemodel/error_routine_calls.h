#pragma once
// Whether a project defines the routines its error handling calls.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vbide/vbide.h"

namespace AddIn {

// What a module's code does with the logging routine, ErrorSave and
// ErrorRestore (in that order): calls them, defines them.
struct ErrorRoutineUse {
    std::array<bool, 3> called{}, defined{};
};
ErrorRoutineUse ErrorRoutineUseOf(vbide::CodeModule& module, std::string_view loggingRoutine);

// A module's use found elsewhere (where its code was worked on); nullopt: it is looked at.
using KnownErrorRoutineUse = std::function<std::optional<ErrorRoutineUse>(const vbide::CodeModule&)>;

// The logging routine, ErrorSave and ErrorRestore (in that order) where the
// project's code calls them as the handling does, a statement of its own,
// and no module of the project has a Sub or Function of the name: the code
// would not compile.
std::vector<std::string> UndefinedErrorRoutines(vbide::VBProject& project, std::string_view loggingRoutine,
                                                const KnownErrorRoutineUse& known = {});

} // namespace AddIn
