// frmQZAddIn, the two action toolbars: Toolbar1 applies an action to every
// routine of the selected module, Toolbar2 to the routines marked in
// lvRoutines. The actions only orchestrate; the code changes are the
// generator's, the line numberer's and the tidy engine's.
#include <string>

#include "codemodel/enumeration.h"
#include "codemodel/routine_rules.h"
#include "commands/code_window.h"
#include "commands/routine_numbers.h"
#include "errors/vb_error.h"
#include "generator/insertion.h"
#include "generator/removal.h"
#include "platform/services.h"
#include "settings/context.h"
#include "tidy/routine_tidy.h"
#include "ui/control_names.h"
#include "ui/frm_qzaddin.h"
#include "util/error_log.h"
#include "util/messages.h"
#include "util/vbstring.h"
#include "vbide/vbide.h"

namespace {

// Changes the code of marked routines and keeps the listed rows in step with it. A Toolbar1 button
// finds its entry in kModuleActions, marks rows by status and runs the same routine action that
// Toolbar2 runs on the user's own marks. The actions go through ForMarkedRows and find a routine
// by its row's text and kind. Those that alter error handling or delete code also correct the
// records, from which DoStatusNumbers recounts. Both click handlers refuse read-only modules
// before an action starts and catch what it throws.
constexpr int32_t kConfirmStyle = platform::mb::YesNo | platform::mb::DefaultButton2; // 260
// The default lies on the second button, No, so pressing Enter at once leaves the code as it is.
constexpr int32_t kQuestionStyle = kConfirmStyle | platform::mb::Question;            // 292

bool StatusMissing(const RoutineRecord& routine) {
    return routine.status == AddIn::RoutineStatus::Missing;
}
// Missing rows pass as well, so a module-wide replace also fills the gaps. The declarations row,
// with status None, passes too and is dropped later by ForMarkedRows.
bool StatusNotSome(const RoutineRecord& routine) {
    return routine.status != AddIn::RoutineStatus::Some && !routine.leftAlone;
}
// These are the statuses RemoveEH acts on; the two have to agree, or rows would be marked and then
// passed over.
bool StatusRemovable(const RoutineRecord& routine) {
    return !routine.leftAlone &&
           (routine.status == AddIn::RoutineStatus::Ok || routine.status == AddIn::RoutineStatus::InError ||
            routine.status == AddIn::RoutineStatus::ExtraCode);
}
bool AnyStatus(const RoutineRecord&) {
    return true;
}

} // namespace

void frmQZAddIn::BuildToolbars() {
    ui::Frame* page = m_pic[2];
    m_toolbar1 = &Add<ui::Toolbar>(ui::names::kModuleToolbar, -1, page);
    m_toolbar1->Move(225, 945, 2415, 390);
    m_toolbar2 = &Add<ui::Toolbar>(ui::names::kRoutineToolbar, -1, page);
    m_toolbar2->Move(4095, 945, 2910, 390);
    // A button's action travels as its image number, which the click handlers cast back to a
    // ToolbarAction. Giving a button another picture would therefore change what it does.
    auto fill = [](ui::Toolbar& bar, const auto& buttons) {
        bar.SetStyle(1);
        bar.SetImageList("ImageList3");
        for (const ToolbarButtonSpec& button : buttons)
            bar.AddButton(button.key, "", ImageOf(button.action)).SetToolTipText(button.tip);
    };
    fill(*m_toolbar1, kModuleButtons);
    fill(*m_toolbar2, kRoutineButtons);
}

// Goes by the texts of the selected module row and the project box at the time of the call, so a
// module has to be selected.
vbide::VBComponent& frmQZAddIn::SelectedComponent() {
    const std::string module = vb::Deref(m_lvModules->SelectedItem()).Text();
    return vb::Deref(m_context.g_VBInst).VBProjects().Item(m_cboProjects->Text()).VBComponents().Item(module);
}

// The frame the routine actions share: the rows in list order, each reported
// on bar 2, acting only on marked rows (the declarations row only when asked).
template <class Work> void frmQZAddIn::ForMarkedRows(bool withProgress, bool withDeclarations, Work&& work) {
    // The module is looked up once for the whole run. The loop goes by row number, so work may
    // change code and records but must not add or remove rows: with row 3 removed, the old row 4
    // would take its place and be passed by.
    vbide::CodeModule& module = vb::Deref(SelectedComponent().CodeModule());
    if (withProgress) DoStatus(-1, -1, -1, m_lvRoutines->ItemCount());
    for (int32_t i = 1; i <= m_lvRoutines->ItemCount(); ++i) {
        // Unmarked rows count too: with 12 rows and 2 marked, the bar still runs from 1 to 12.
        DoStatus(-1, i, -1, -1);
        ui::ListItem& row = m_lvRoutines->Item(i);
        if (!row.Selected()) continue;
        if (RoutineRecordOf(row).declarations && !withDeclarations) continue;
        work(row, module);
    }
}

void frmQZAddIn::InsertEH() {
    vb::Frame frame("frmQZAddIn.InsertEH");
    frame.Step(1);
    bool added = false;
    ForMarkedRows(true, false, [&](ui::ListItem& row, vbide::CodeModule& module) {
        // A copy, because SetRoutineStatus and ShowRoutine change the stored record.
        const RoutineRecord record = RoutineRecordOf(row);
        // Rows whose status is not Missing are passed over, so an Ok routine does not get a second
        // block; rows with leftAlone set are tried again.
        if (record.status != AddIn::RoutineStatus::Missing && !record.leftAlone) return;
        std::string message;
        if (AddIn::AddRoutineErrorHandling(module.Members().Item(row.Text()), record.kind,
                                           m_context.Handler(), message)) {
            SetRoutineStatus(row, AddIn::RoutineStatus::Ok);
            added = true;
        } else if (AddIn::IsErrorRoutine(row.Text(), record.kind, m_context.g_sRoutine)) {
            // Only this refusal is shown: the routine was asked for by name, or lost an
            // old block by a replace, and the user is to know why it stays without.
            using namespace platform::mb;
            platform::Box().Show(message, Information + SystemModal, platform::App().title);
            // Status Ok makes DoStatusNumbers count the routine as good although nothing was
            // inserted. Other refusals leave the record as it was, without a message.
            ShowRoutine(row, {record.kind, AddIn::RoutineStatus::Ok, false, true});
            added = true;
        }
    });
    frame.Step(2);
    if (added) DoStatusNumbers();
    frame.Step(3);
    // Loads the text again, as the selected routine's code may have changed.
    lvRoutines_ItemClick(m_lvRoutines->SelectedItem());
}

void frmQZAddIn::RemoveEH() {
    vb::Frame frame("frmQZAddIn.RemoveEH");
    frame.Step(1);
    // Loads the row's code and puts the caret behind its last character, at the end of the
    // routine. The row has to be marked, or lvRoutines_ItemClick ignores it.
    auto showTail = [&](ui::ListItem& row) {
        lvRoutines_ItemClick(&row);
        m_text1->SetSelStart(static_cast<int32_t>(m_text1->Text().size()));
    };
    ForMarkedRows(true, false, [&](ui::ListItem& row, vbide::CodeModule& module) {
        if (RoutineRecordOf(row).leftAlone) return; // it has no block to take out
        const AddIn::RoutineStatus status = RoutineRecordOf(row).status;
        // These two are removed without asking. Missing and Some match neither branch and stay
        // untouched.
        if (status == AddIn::RoutineStatus::InError || status == AddIn::RoutineStatus::Ok) {
            AddIn::RemoveOld(module.Members().Item(row.Text()), ProcKind(row));
            SetRoutineStatus(row, AddIn::RoutineStatus::Missing);
        } else if (status == AddIn::RoutineStatus::ExtraCode) {
            // The tail holds code of the user's own: show it and ask first.
            showTail(row);
            // On No the row keeps ExtraCode, which also makes InsertEH pass it over when this runs
            // as the first half of a replace.
            if (AddIn::MyMsgBox(AddIn::msg::ConfirmRemoveExtra, kQuestionStyle) == platform::mb::AnswerYes) {
                AddIn::RemoveOld(module.Members().Item(row.Text()), ProcKind(row));
                SetRoutineStatus(row, AddIn::RoutineStatus::Missing);
            }
            showTail(row);
        }
    });
    frame.Step(2);
    lvRoutines_ItemClick(m_lvRoutines->SelectedItem());
    frame.Step(3);
    DoStatusNumbers();
}

void frmQZAddIn::ReplaceEH() {
    vb::Frame frame("frmQZAddIn.ReplaceEH");
    frame.Step(1);
    // The halves are linked by the status: RemoveEH turns Ok, InError and confirmed ExtraCode rows
    // into Missing, and InsertEH then acts on Missing rows. The marks have to last through both.
    RemoveEH();
    frame.Step(2);
    InsertEH();
}

void frmQZAddIn::RunRowAction(const char* frameName, bool withDeclarations,
                              void (*work)(const AddIn::AddInContext& context, vbide::CodeModule& module,
                                           const ui::ListItem& row, const RoutineRecord& record,
                                           int32_t kind)) {
    // For actions that leave the error-handling status alone, so the counts are not redone. As
    // work is a plain function pointer, the lambdas passed in cannot capture and get what they
    // need as arguments.
    vb::Frame frame(frameName);
    frame.Step(1);
    ForMarkedRows(true, withDeclarations, [&](ui::ListItem& row, vbide::CodeModule& module) {
        const RoutineRecord& record = RoutineRecordOf(row);
        work(m_context, module, row, record, record.declarations ? 0 : ProcKind(row));
    });
    frame.Step(2);
    lvRoutines_ItemClick(m_lvRoutines->SelectedItem());
}

void frmQZAddIn::AddLine() {
    RunRowAction("frmQZAddIn.AddLine", false,
                 [](const AddIn::AddInContext& context, vbide::CodeModule& module, const ui::ListItem& row,
                    const RoutineRecord&, int32_t kind) {
                     AddIn::AddLineNumbers_Mem(module.Members().Item(row.Text()), kind,
                                               context.g_keywordTables, context.Format());
                 });
}

void frmQZAddIn::DelLine() {
    RunRowAction("frmQZAddIn.DelLine", false,
                 [](const AddIn::AddInContext&, vbide::CodeModule& module, const ui::ListItem& row,
                    const RoutineRecord&, int32_t kind) {
                     AddIn::RemoveLineNumbers_Member(module.Members().Item(row.Text()), kind);
                 });
}

void frmQZAddIn::TidyRoutine() {
    RunRowAction("frmQZAddIn.TidyRoutine", true,
                 [](const AddIn::AddInContext& context, vbide::CodeModule& module, const ui::ListItem& row,
                    const RoutineRecord& record, int32_t kind) {
                     // The declarations row names no member, so it is tidied through the module
                     // itself and its kind of 0 is not used.
                     if (record.declarations)
                         Tidy::Tidy_Declarations(module, context.g_keywordTables, context.Format());
                     else
                         Tidy::Tidy_Routine(module.Members().Item(row.Text()), kind, context.g_keywordTables,
                                            context.Format());
                 });
}

void frmQZAddIn::DeleteRoutine() {
    vb::Frame frame("frmQZAddIn.DeleteRoutine");
    frame.Step(1);
    ForMarkedRows(false, false, [&](ui::ListItem& row, vbide::CodeModule& module) {
        const int32_t kind = ProcKind(row);
        // Asked from the module for each routine in turn, since deleting an earlier one moves the
        // lines below it.
        int32_t count = module.ProcCountLines(row.Text(), kind);
        int32_t start = module.ProcStartLine(row.Text(), kind);
        m_text1->SetText("");
        // The comments and blank lines just above go with the routine, never the declarations.
        // Only comments that begin in column 1 ("'"), not AddIn::IsCommentText: an indented
        // comment or a Rem line belongs to what stands above it.
        while (start > 1 && start > module.CountOfDeclarationLines() + 1) {
            const std::string above = module.Lines(start - 1, 1);
            if (!vb::TrimView(above).empty() && above.front() != '\'') break;
            ++count;
            --start;
        }
        module.DeleteLines(start, count);
    });
    frame.Step(2);
    // Runs from the last row down, since a removal renumbers only the rows after it. The test
    // matches the one in ForMarkedRows, so the rows dropped are those whose code was deleted.
    for (int32_t i = m_lvRoutines->ItemCount(); i >= 1; --i) {
        const ui::ListItem& row = m_lvRoutines->Item(i);
        if (row.Selected() && !RoutineRecordOf(row).declarations) {
            // The key is the row's address, so the record is erased while the row still exists.
            m_routineRecords.erase(&row);
            m_lvRoutines->RemoveItem(i);
        }
    }
    frame.Step(3);
    DoStatusNumbers();
}

// --- module actions: mark the rows by status, run the routine action, clear the marks

void frmQZAddIn::MarkRows(bool (*wanted)(const RoutineRecord& routine), bool unmarkOthers) {
    // With unmarkOthers false, marks already set stay. That does not widen a removal, since
    // RemoveEH tests the status itself, and AnyStatus marks each row anyway.
    for (int32_t i = 1; i <= m_lvRoutines->ItemCount(); ++i) {
        ui::ListItem& row = m_lvRoutines->Item(i);
        if (wanted(RoutineRecordOf(row)))
            row.SetSelected(true);
        else if (unmarkOthers)
            row.SetSelected(false);
    }
}

// One module-wide action: which rows to mark and which member to run on them. It stands outside
// the unnamed namespace because RunModuleAction, a member of the form, takes it as a parameter.
struct ModuleAction {
    ToolbarAction button;
    const char* frameName; // the module action's own name, as failure sources give it
    bool (*wanted)(const RoutineRecord& routine);
    bool unmarkOthers;
    bool refreshList;
    void (frmQZAddIn::*routineAction)();
};

namespace {

const ModuleAction kModuleActions[] = {
    {ToolbarAction::AddErrorHandling, "frmQZAddIn.AddEH_Mod", StatusMissing, true, false,
     &frmQZAddIn::InsertEH},
    {ToolbarAction::ReplaceErrorHandling, "frmQZAddIn.RepEH_Mod", StatusNotSome, true, false,
     &frmQZAddIn::ReplaceEH},
    {ToolbarAction::RemoveErrorHandling, "frmQZAddIn.Remove_EH_MOD", StatusRemovable, false, false,
     &frmQZAddIn::RemoveEH},
    {ToolbarAction::AddLineNumbers, "frmQZAddIn.ADD_Line_MOD", AnyStatus, false, false, &frmQZAddIn::AddLine},
    {ToolbarAction::RemoveLineNumbers, "frmQZAddIn.Remove_Line_Mod", AnyStatus, false, false,
     &frmQZAddIn::DelLine},
    {ToolbarAction::Indent, "frmQZAddIn.Tidy_Up_Mod", AnyStatus, false, true, &frmQZAddIn::TidyRoutine},
};

const ModuleAction* ModuleActionOf(ToolbarAction button) {
    for (const auto& action : kModuleActions)
        if (action.button == button) return &action;
    return nullptr;
}

} // namespace

// The marks have to be set first, as the routine action works on marked rows only. ResetRoutines
// then clears them all, the user's earlier marks included.
void frmQZAddIn::RunModuleAction(const ModuleAction& action) {
    vb::Frame frame(action.frameName);
    frame.Step(1);
    MarkRows(action.wanted, action.unmarkOthers);
    if (action.refreshList) m_lvRoutines->Refresh();
    frame.Step(2);
    (this->*action.routineAction)();
    frame.Step(3);
    ResetRoutines();
}

// This and the five wrappers below dereference the result without a test, so each needs its entry
// in kModuleActions.
void frmQZAddIn::AddEH_Mod() {
    RunModuleAction(*ModuleActionOf(ToolbarAction::AddErrorHandling));
}
void frmQZAddIn::RepEH_Mod() {
    RunModuleAction(*ModuleActionOf(ToolbarAction::ReplaceErrorHandling));
}
void frmQZAddIn::Remove_EH_MOD() {
    RunModuleAction(*ModuleActionOf(ToolbarAction::RemoveErrorHandling));
}
void frmQZAddIn::ADD_Line_MOD() {
    RunModuleAction(*ModuleActionOf(ToolbarAction::AddLineNumbers));
}
void frmQZAddIn::Remove_Line_Mod() {
    RunModuleAction(*ModuleActionOf(ToolbarAction::RemoveLineNumbers));
}
void frmQZAddIn::Tidy_Up_Mod() {
    RunModuleAction(*ModuleActionOf(ToolbarAction::Indent));
}

// --- the toolbars

void frmQZAddIn::Toolbar1_ButtonClick(ui::ToolbarButton& button) {
    try {
        clsFormEnable lock;
        lock.SetForm(*this);
        ui::ListItem* module = m_lvModules->SelectedItem();
        // The list can have a current item that is not marked, so both are tested.
        if (!module || !module->Selected()) {
            AddIn::MyMsgBox(AddIn::msg::SelectModule, platform::mb::OkOnly);
            return;
        }
        module->EnsureVisible();
        if (AddIn::IsReadOnly(SelectedComponent())) {
            AddIn::MyMsgBox(AddIn::msg::ReadOnlyModule, platform::mb::OkOnly);
            return;
        }
        // An image number without an entry, such as that of DeleteRoutine, gives null and the
        // click does nothing.
        if (const ModuleAction* action = ModuleActionOf(static_cast<ToolbarAction>(button.Image())))
            RunModuleAction(*action);
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.Toolbar1_ButtonClick");
    }
}

void frmQZAddIn::Toolbar2_ButtonClick(ui::ToolbarButton& button) {
    try {
        clsFormEnable lock;
        lock.SetForm(*this);
        if (AddIn::IsReadOnly(SelectedComponent())) {
            AddIn::MyMsgBox(AddIn::msg::ReadOnlyModule, platform::mb::OkOnly);
            return;
        }
        switch (static_cast<ToolbarAction>(button.Image())) {
        case ToolbarAction::AddErrorHandling:
            InsertEH();
            break;
        case ToolbarAction::ReplaceErrorHandling:
            ReplaceEH();
            break;
        case ToolbarAction::RemoveErrorHandling:
            RemoveEH();
            break;
        case ToolbarAction::AddLineNumbers:
            AddLine();
            break;
        case ToolbarAction::RemoveLineNumbers:
            DelLine();
            break;
        case ToolbarAction::Indent:
            TidyRoutine();
            break;
        case ToolbarAction::DeleteRoutine:
            // Asked once for all marked routines, before the first is touched; RemoveEH instead
            // asks row by row as it goes.
            if (AddIn::MyMsgBox(AddIn::msg::ConfirmDelete, kConfirmStyle) == platform::mb::AnswerYes)
                DeleteRoutine();
            break;
        }
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.Toolbar2_ButtonClick");
    }
}
