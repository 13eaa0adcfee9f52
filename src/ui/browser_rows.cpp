#include "ui/browser_rows.h"

#include "codemodel/routine.h"
#include "codemodel/routine_rules.h"
#include "codemodel/status.h"
#include "errors/vb_error.h"
#include "ui/frm_qzaddin.h"
#include "vbide/vbide.h"

RoutineRecord ListedRoutine(std::string_view name, int32_t kind, int32_t status, int32_t componentType,
                            std::string_view errorRoutine) {
    RoutineRecord record{kind, AddIn::StatusOf(status), false};
    if (status == AddIn::status::Missing && AddIn::IsClassTerminate(name, componentType)) {
        record.status = AddIn::RoutineStatus::Ok;
    } else if ((status == AddIn::status::Missing || status == AddIn::status::Some) &&
               AddIn::IsErrorRoutine(name, kind, errorRoutine)) {
        record.status = AddIn::RoutineStatus::Ok;
        record.leftAlone = true;
    }
    return record;
}

const char* KindText(int32_t kind) {
    return AddIn::KindWord(kind);
}

namespace {

const frmQZAddIn& FormOf(const ui::ListItem& row) {
    // The pointer form of dynamic_cast gives null when the row's list sits on another kind of
    // parent, so the failure surfaces as a VB error and not as std::bad_cast.
    const auto* form = dynamic_cast<const frmQZAddIn*>(&row.Parent().Parent());
    if (!form) vb::Raise(vb::errnum::InvalidCall);
    return *form;
}

} // namespace

const RoutineRecord& RoutineOf(const ui::ListItem& routineRow) {
    return FormOf(routineRow).RoutineRecordOf(routineRow);
}

const ModuleRecord& ModuleOf(const ui::ListItem& moduleRow) {
    return FormOf(moduleRow).ModuleRecordOf(moduleRow);
}
