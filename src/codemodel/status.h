#pragma once
// Whether a routine carries the standard error handling.
#include <cstdint>
#include <string_view>

#include "codemodel/routine.h"
#include "settings/style.h"
#include "vbide/code.h"

namespace AddIn {

namespace status {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t Some = 1;
inline constexpr int32_t Missing = 2;
inline constexpr int32_t InError = 3;
inline constexpr int32_t ExtraCode = 4;
} // namespace status

// A routine's error handling as the status check gives it; None for "(Declarations)".
enum class RoutineStatus : int8_t { None = -1, Ok = 0, Some = 1, Missing = 2, InError = 3, ExtraCode = 4 };

// From the status check's number (status::Ok ... status::ExtraCode).
RoutineStatus StatusOf(int32_t status);
// "OK", "SOME", "MISSING", "IN ERROR", "EXTRA CODE"; "" for None.
const char* StatusText(RoutineStatus status);
// Work to do for the handling: MISSING, IN ERROR, EXTRA CODE.
bool NeedsWork(RoutineStatus status);

// 0 OK, 1 SOME, 2 MISSING, 3 IN ERROR, 4 EXTRA CODE, from the routine's code
// text (RemoveComments), against the handling `style` writes.
int32_t GetRoutineStatus(vbide::CodeModule& module, std::string_view name, int32_t kind,
                         std::string_view codeText, const HandlerStyle& style);
// The same from the routine's code lines as the caller has read them.
int32_t GetRoutineStatus(vbide::CodeModule& module, std::string_view name, int32_t kind,
                         const RoutineCode& code, const HandlerStyle& style);

// The present tail against the tail `style` would write: 0, 2, 3 or 4.
int32_t TestForOldStuff(vbide::CodeModule& module, std::string_view name, int32_t kind,
                        const HandlerStyle& style);

} // namespace AddIn
