#pragma once
// Re-indents one routine, or a module's declarations section.
#include <cstdint>

#include "vbide/code.h"

namespace Tidy {

void Tidy_Routine(vbide::Member& member, int32_t kind);
void Tidy_Declarations(vbide::CodeModule& module);

} // namespace Tidy
