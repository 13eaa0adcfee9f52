/*
 * Finds which routines carry line numbers by stripping a copy of each body and seeing whether it
 * changes. NumberedRoutines walks the list's rows and asks HasLineNumbers about each routine; the
 * name and kind it records let NumberedRoutine::Is recognise that routine's row again.
 */
#include "kept_numbers.h"

#include "errors/vb_error.h"
#include "linenumbers/engine.h"
#include "ui/browser_rows.h"
#include "ui/controls/list_view.h"
#include "util/common32.h"
#include "util/vbstring.h"

namespace cli {

bool NumberedRoutine::Is(const ui::ListItem& routineRow) const {
    const RoutineRecord& routine = RoutineOf(routineRow);
    return !routine.declarations && routine.kind == kind && vb::TextEqual(routineRow.Text(), name);
}

bool HasLineNumbers(ide::ComponentImpl& component, const std::string& name, int32_t kind) {
    vbide::CodeModule* code = component.Code();
    if (!code) return false;
    try {
        const int32_t body = code->ProcBodyLine(name, kind);
        const int32_t end = code->ProcStartLine(name, kind) + code->ProcCountLines(name, kind) - 1;
        if (end <= body) return false;
        const Common32::List before = Common32::GetList(code->Lines(body + 1, end - body), "\r\n", true);
        Common32::List stripped = before;
        modLine::RemoveLineNumbers(stripped);
        return stripped != before;
    } catch (const vb::Error&) {
        // A vb::Error from these calls counts as no line numbers.
        return false;
    }
}

std::vector<NumberedRoutine> NumberedRoutines(ide::ComponentImpl& component, ui::ListView& rows,
                                              bool markedOnly) {
    std::vector<NumberedRoutine> numbered;
    for (int32_t i = 1; i <= rows.ItemCount(); ++i) {
        const ui::ListItem& row = rows.Item(i);
        const RoutineRecord& routine = RoutineOf(row);
        if (routine.declarations || (markedOnly && !row.Selected())) continue;
        if (HasLineNumbers(component, row.Text(), routine.kind))
            numbered.push_back({row.Text(), routine.kind});
    }
    return numbered;
}

} // namespace cli
