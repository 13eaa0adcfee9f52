#pragma once
// The code-window commands: they act on the routine at the cursor of a code pane.
#include <cstdint>
#include <string_view>

#include "settings/context.h"
#include "vbide/vbide.h"

namespace AddIn {

// True when any file of the component is read-only; false on any failure.
bool IsReadOnly(vbide::VBComponent& component);

// The kind (0..3) of the routine `name` that holds line `line`.
int32_t GetRoutineKind(vbide::CodeModule& module, std::string_view name, int32_t line);

// "Add Error Handling", "Add Line Numbers", "Tidy Routine" on the routine at
// the cursor, by the settings of `context`.
void AddErrorHandling(const AddInContext& context, vbide::CodeModule& module);
void AddLineNos(const AddInContext& context, vbide::CodeModule& module);
void TidyUpTheRoutine(const AddInContext& context, vbide::CodeModule& module);

// "Comment": the stamp of `context` above the cursor line of its IDE's active code pane.
void AddComment(const AddInContext& context);

} // namespace AddIn
