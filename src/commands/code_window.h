#pragma once
// The code-window commands: they act on the routine at the cursor of a code pane.
#include <cstdint>
#include <string_view>

#include "vbide/vbide.h"

namespace AddIn {

// True when any file of the component is read-only; false on any failure.
bool IsReadOnly(vbide::VBComponent& component);

// The kind (0..3) of the routine `name` that holds line `line`.
int32_t GetRoutineKind(vbide::CodeModule& module, std::string_view name, int32_t line);

// "Add Error Handling", "Add Line Numbers", "Tidy Routine" on the routine at the cursor.
void AddErrorHandling(vbide::CodeModule& module);
void AddLineNos(vbide::CodeModule& module);
void TidyUpTheRoutine(vbide::CodeModule& module);

// "Comment": the stamp above the cursor line of the IDE's active code pane.
void AddComment();

} // namespace AddIn
