#pragma once
// The state behind the rows of frmQZAddIn's lvModules and lvRoutines. The
// window draws a row's texts and icon from its record; its logic, and the
// command-line tool, read the records, never the texts.
#include <cstdint>
#include <optional>
#include <string_view>

#include "codemodel/status.h"

namespace ui {
class ListItem;
}

struct RoutineRecord {
    int32_t kind = 0; // vbide::pk
    AddIn::RoutineStatus status = AddIn::RoutineStatus::None;
    bool declarations = false; // the "(Declarations)" row
    // A routine the handling calls (AddIn::IsErrorRoutine), read as OK: no
    // error-handling action gives it handling or takes any out.
    bool leftAlone = false;
    // When listed, the routine ended on its declaration's own line (it gets no handling).
    bool onOneLine = false;
};

struct StatusCounts {
    int16_t ok = 0, some = 0, error = 0, missing = 0;
};

struct ModuleRecord {
    bool readOnly = false;
    std::optional<StatusCounts> counts; // once the module's routines were checked
};

// The record of a routine whose code has `status`, as the routine list shows
// it: a class's bare Class_Terminate needs no handling of its own, and the
// routines the handling calls (the error-logging routine `errorRoutine`
// among them) keep what they have (OK, left alone) unless they carry the
// standard handling.
RoutineRecord ListedRoutine(std::string_view name, int32_t kind, int32_t status, int32_t componentType,
                            std::string_view errorRoutine);
// "Get", "Let", "Set"; "" for a Sub, Function or the declarations.
const char* KindText(int32_t kind);

// The record behind a row of frmQZAddIn's routine or module list (error 5 for another row).
const RoutineRecord& RoutineOf(const ui::ListItem& routineRow);
const ModuleRecord& ModuleOf(const ui::ListItem& moduleRow);
