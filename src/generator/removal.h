#pragma once
// Takes the standard error handling out of one routine again.
#include <cstdint>

#include "vbide/code.h"

namespace AddIn {

void RemoveOld(vbide::Member& member, int32_t kind);

} // namespace AddIn
