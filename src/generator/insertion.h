#pragma once
// Gives one routine the standard error handling.
#include <cstdint>
#include <string>

#include "vbide/code.h"

namespace AddIn {

inline constexpr const char* kStartMarker = " +++ added by qzaddin2 start +++";
inline constexpr const char* kEndMarker = " +++ added by qzaddin2 end +++";

// True when the block went in; false with `message` (2 or 3) when the
// routine already handles errors.
bool AddRoutineErrorHandling(vbide::Member& member, int32_t kind, std::string& message);

} // namespace AddIn
