#include "ui/browser_rows.h"

#include "codemodel/routine.h"
#include "codemodel/routine_rules.h"
#include "codemodel/status.h"
#include "errors/vb_error.h"
#include "settings/globals.h"
#include "ui/frm_qzaddin.h"
#include "vbide/vbide.h"

RoutineStatus StatusOf(int32_t status) {
    switch (status) {
    case AddIn::status::Ok:
        return RoutineStatus::Ok;
    case AddIn::status::Some:
        return RoutineStatus::Some;
    case AddIn::status::Missing:
        return RoutineStatus::Missing;
    case AddIn::status::InError:
        return RoutineStatus::InError;
    case AddIn::status::ExtraCode:
        return RoutineStatus::ExtraCode;
    default:
        return RoutineStatus::None;
    }
}

RoutineRecord ListedRoutine(std::string_view name, int32_t kind, int32_t status, int32_t componentType) {
    RoutineRecord record{kind, StatusOf(status), false};
    if (status == AddIn::status::Missing && AddIn::IsClassTerminate(name, componentType)) {
        record.status = RoutineStatus::Ok;
    } else if ((status == AddIn::status::Missing || status == AddIn::status::Some) &&
               AddIn::IsErrorRoutine(name, kind, g_sRoutine)) {
        record.status = RoutineStatus::Ok;
        record.leftAlone = true;
    }
    return record;
}

const char* StatusText(RoutineStatus status) {
    switch (status) {
    case RoutineStatus::Ok:
        return "OK";
    case RoutineStatus::Some:
        return "SOME";
    case RoutineStatus::Missing:
        return "MISSING";
    case RoutineStatus::InError:
        return "IN ERROR";
    case RoutineStatus::ExtraCode:
        return "EXTRA CODE";
    default:
        return "";
    }
}

const char* KindText(int32_t kind) {
    return AddIn::KindWord(kind);
}

bool NeedsWork(RoutineStatus status) {
    return status == RoutineStatus::Missing || status == RoutineStatus::InError ||
           status == RoutineStatus::ExtraCode;
}

namespace {

const frmQZAddIn& FormOf(const ui::ListItem& row) {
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
