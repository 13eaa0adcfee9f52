#pragma once
// Whether a routine carries the standard error handling.
#include <cstdint>
#include <string_view>

#include "codemodel/routine.h"
#include "vbide/code.h"

namespace AddIn {

namespace status {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t Some = 1;
inline constexpr int32_t Missing = 2;
inline constexpr int32_t InError = 3;
inline constexpr int32_t ExtraCode = 4;
} // namespace status

// 0 OK, 1 SOME, 2 MISSING, 3 IN ERROR, 4 EXTRA CODE, from the routine's code
// text (RemoveComments).
int32_t GetRoutineStatus(vbide::CodeModule& module, std::string_view name, int32_t kind,
                         std::string_view codeText);
// The same from the routine's code lines as the caller has read them.
int32_t GetRoutineStatus(vbide::CodeModule& module, std::string_view name, int32_t kind,
                         const RoutineCode& code);

// The present tail against the tail the current settings would write: 0, 2, 3 or 4.
int32_t TestForOldStuff(vbide::CodeModule& module, std::string_view name, int32_t kind);

} // namespace AddIn
