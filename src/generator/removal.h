#pragma once
// Takes the standard error handling out of one routine again.
#include <cstdint>

#include "vbide/code.h"

namespace AddIn {

// The standard block (its marked standard text, its tail, its statement), or
// the form a class's Class_Terminate gets, whichever insertion wrote.
void RemoveOld(vbide::Member& member, int32_t kind);

} // namespace AddIn
