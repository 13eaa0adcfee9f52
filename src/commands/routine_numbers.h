#pragma once
// Line numbers for one routine of a code module.
#include <cstdint>

#include "settings/style.h"
#include "vbide/code.h"

namespace AddIn {

// Strips, re-indents (by the keyword tables and format style given) and
// numbers the routine's body; jumps to its line numbers follow their lines.
void AddLineNumbers_Mem(vbide::Member& member, int32_t kind, const KeywordTables& keywords,
                        const FormatStyle& style);
// Strips the routine's numbers, but those it jumps to, without re-indenting.
void RemoveLineNumbers_Member(vbide::Member& member, int32_t kind);

} // namespace AddIn
