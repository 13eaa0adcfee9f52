#pragma once
// Line numbers for one routine of a code module.
#include <cstdint>

#include "vbide/code.h"

namespace AddIn {

// Strips, re-indents and numbers the routine's body.
void AddLineNumbers_Mem(vbide::Member& member, int32_t kind);
// Strips the routine's numbers, without re-indenting.
void RemoveLineNumbers_Member(vbide::Member& member, int32_t kind);

} // namespace AddIn
