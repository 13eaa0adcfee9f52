#pragma once
// Gives one routine the standard error handling.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/style.h"
#include "vbide/code.h"

namespace AddIn {

// The header that goes in before the first code line: the statement line and
// the standard text (already expanded) between its markers, in the order
// `after` asks for, always followed by one empty line (which removal takes
// back, so that replacing twice gives what replacing once gives). A start
// marker left in the routine changes nothing: an extra empty line for it
// was one that removal could not tell from the user's. Class_Terminate of a
// class gets its ErrorSave form instead.
std::string HandlerHeader(std::string_view standardText, bool after, bool classTerminate);

// Writes the block `style` describes. True when it went in; false with `message` when the routine is
// left without: it already handles errors (2 or 3), it is one line (1), or
// it is one of the routines the handling calls (IsErrorRoutine).
bool AddRoutineErrorHandling(vbide::Member& member, int32_t kind, const HandlerStyle& style,
                             std::string& message);

} // namespace AddIn
