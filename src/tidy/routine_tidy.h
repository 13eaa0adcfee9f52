#pragma once
// Re-indents one routine, or a module's declarations section.
#include <cstdint>

#include "settings/style.h"
#include "vbide/code.h"

namespace Tidy {

// By the keyword tables and the format style given.
void Tidy_Routine(vbide::Member& member, int32_t kind, const AddIn::KeywordTables& keywords,
                  const AddIn::FormatStyle& style);
void Tidy_Declarations(vbide::CodeModule& module, const AddIn::KeywordTables& keywords,
                       const AddIn::FormatStyle& style);

} // namespace Tidy
