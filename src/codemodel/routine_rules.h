#pragma once
// The rules the tail and the header share: the qualified routine name, entry
// routines and the Class_Terminate form.
#include <cstdint>
#include <string>
#include <string_view>

#include "vbide/vbide.h"

namespace AddIn {

// The module name and "." go in front for `include`, public members and entry Subs.
std::string QualifiedRoutineName(const std::string& moduleName, const std::string& displayName, bool include,
                                 int32_t memberScope, const std::string& routineType, bool entryRoutine);

// Sub Main, or an event procedure of a designer, a control or a WithEvents
// variable, decided by the component type and the routine's name alone.
bool IsEntryRoutine(vbide::Member& member, const std::string& name, int32_t componentType,
                    vbide::VBComponent& component);

// Class_Terminate of a class module, which gets the ErrorSave / ErrorRestore form.
bool IsClassTerminate(std::string_view name, int32_t componentType);

// The logging routine (named by the `routine` setting), ErrorSave and
// ErrorRestore: the routines the handling calls with an error pending. They
// get no handling of their own, since any On Error statement in them clears
// the error they are there to read or keep.
bool IsErrorRoutine(std::string_view name, int32_t kind, std::string_view loggingRoutine);

} // namespace AddIn
