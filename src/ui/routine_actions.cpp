// frmQZAddIn, the two action toolbars: Toolbar1 applies an action to every
// routine of the selected module, Toolbar2 to the routines marked in
// lvRoutines. The actions only orchestrate; the code changes are the
// generator's, the line numberer's and the tidy engine's.
#include <string>

#include "codemodel/enumeration.h"
#include "commands/code_window.h"
#include "util/messages.h"
#include "util/error_log.h"
#include "errors/vb_error.h"
#include "generator/insertion.h"
#include "generator/removal.h"
#include "commands/routine_numbers.h"
#include "platform/services.h"
#include "settings/globals.h"
#include "tidy/routine_tidy.h"
#include "ui/frm_qzaddin.h"
#include "util/vbstring.h"
#include "vbide/vbide.h"

namespace {

constexpr int32_t kConfirmStyle = platform::mb::YesNo | platform::mb::DefaultButton2; // 260
constexpr int32_t kQuestionStyle = kConfirmStyle | platform::mb::Question;            // 292

struct ButtonSpec {
    const char* key;
    const char* text;
};

// Button n shows image n; the handlers choose the action by the image number.
constexpr ButtonSpec kModuleButtons[] = {
    {"AddEH_Mod", "Add Error Hanlding"},        {"RepEH_Mod", "Repalce Error Handling"},
    {"Remove_EH_MOD", "Remove Error Handling"}, {"ADD_Line_MOD", "Add Line Numbers"},
    {"Remove_Line_Mod", "Remove Line Numbers"}, {"Tidy_Up_Mod", "Indent Code"},
};
constexpr ButtonSpec kRoutineButtons[] = {
    {"InsertEH", "Add Error Handling"},    {"ReplaceEH", "Replace Error Handling"},
    {"RemoveEH", "Remove Error Handling"}, {"AddLine", "Add Line Number"},
    {"DelLine", "Remove Line Numbers"},    {"TidyRoutine", "Indent Code"},
    {"DeleteRoutine", "Delete Routine"},
};

bool IsDeclarations(const ui::ListItem& row) {
    return row.Text() == AddIn::kDeclarationsEntry;
}
const std::string& Status(const ui::ListItem& row) {
    return row.SubItem(2);
}

bool StatusMissing(const std::string& status) {
    return status == "MISSING";
}
bool StatusNotSome(const std::string& status) {
    return status != "SOME";
}
bool StatusRemovable(const std::string& status) {
    return status == "OK" || status == "IN ERROR" || status == "EXTRA CODE";
}
bool AnyStatus(const std::string&) {
    return true;
}

} // namespace

void frmQZAddIn::BuildToolbars() {
    ui::Frame* page = m_pic[2];
    m_toolbar1 = &Add<ui::Toolbar>("Toolbar1", -1, page);
    m_toolbar1->Move(225, 945, 2415, 390);
    m_toolbar2 = &Add<ui::Toolbar>("Toolbar2", -1, page);
    m_toolbar2->Move(4095, 945, 2910, 390);
    auto fill = [](ui::Toolbar& bar, const auto& buttons) {
        bar.SetStyle(1);
        bar.SetImageList("ImageList3");
        int32_t image = 0;
        for (const ButtonSpec& button : buttons)
            bar.AddButton(button.key, "", ++image).SetToolTipText(button.text);
    };
    fill(*m_toolbar1, kModuleButtons);
    fill(*m_toolbar2, kRoutineButtons);
}

vbide::VBComponent& frmQZAddIn::SelectedComponent() {
    const std::string module = vb::Deref(m_lvModules->SelectedItem()).Text();
    return vb::Deref(g_VBInst).VBProjects().Item(m_cboProjects->Text()).VBComponents().Item(module);
}

// The frame the routine actions share: the rows in list order, each reported
// on bar 2, acting only on marked rows (the declarations row only when asked).
template <class Work> void frmQZAddIn::ForMarkedRows(bool withProgress, bool withDeclarations, Work&& work) {
    vbide::CodeModule& module = vb::Deref(SelectedComponent().CodeModule());
    if (withProgress) DoStatus(-1, -1, -1, m_lvRoutines->ItemCount());
    for (int32_t i = 1; i <= m_lvRoutines->ItemCount(); ++i) {
        DoStatus(-1, i, -1, -1);
        ui::ListItem& row = m_lvRoutines->Item(i);
        if (!row.Selected()) continue;
        if (IsDeclarations(row) && !withDeclarations) continue;
        work(row, module);
    }
}

void frmQZAddIn::InsertEH() {
    vb::Frame frame("frmQZAddIn.InsertEH");
    frame.Step(1);
    bool added = false;
    ForMarkedRows(true, false, [&](ui::ListItem& row, vbide::CodeModule& module) {
        if (Status(row) != "MISSING") return;
        std::string message; // a refusal is not shown here
        if (AddIn::AddRoutineErrorHandling(module.Members().Item(row.Text()), ProcKind(row), message)) {
            row.SetSubItem(2, "OK");
            added = true;
        }
    });
    frame.Step(2);
    if (added) DoStatusNumbers();
    frame.Step(3);
    lvRoutines_ItemClick(m_lvRoutines->SelectedItem());
}

void frmQZAddIn::RemoveEH() {
    vb::Frame frame("frmQZAddIn.RemoveEH");
    frame.Step(1);
    auto showTail = [&](ui::ListItem& row) {
        lvRoutines_ItemClick(&row);
        m_text1->SetSelStart(static_cast<int32_t>(m_text1->Text().size()));
    };
    ForMarkedRows(true, false, [&](ui::ListItem& row, vbide::CodeModule& module) {
        const std::string status = Status(row);
        if (status == "IN ERROR" || status == "OK") {
            AddIn::RemoveOld(module.Members().Item(row.Text()), ProcKind(row));
            row.SetSubItem(2, "MISSING");
        } else if (status == "EXTRA CODE") {
            // The tail holds code of the user's own: show it and ask first.
            showTail(row);
            if (AddIn::MyMsgBox(AddIn::msg::ConfirmRemoveExtra, kQuestionStyle) == platform::mb::AnswerYes) {
                AddIn::RemoveOld(module.Members().Item(row.Text()), ProcKind(row));
                row.SetSubItem(2, "MISSING");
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
    RemoveEH();
    frame.Step(2);
    InsertEH();
}

void frmQZAddIn::AddLine() {
    vb::Frame frame("frmQZAddIn.AddLine");
    frame.Step(1);
    ForMarkedRows(true, false, [&](ui::ListItem& row, vbide::CodeModule& module) {
        AddIn::AddLineNumbers_Mem(module.Members().Item(row.Text()), ProcKind(row));
    });
    frame.Step(2);
    lvRoutines_ItemClick(m_lvRoutines->SelectedItem());
}

void frmQZAddIn::DelLine() {
    vb::Frame frame("frmQZAddIn.DelLine");
    frame.Step(1);
    ForMarkedRows(true, false, [&](ui::ListItem& row, vbide::CodeModule& module) {
        AddIn::RemoveLineNumbers_Member(module.Members().Item(row.Text()), ProcKind(row));
    });
    frame.Step(2);
    lvRoutines_ItemClick(m_lvRoutines->SelectedItem());
}

void frmQZAddIn::TidyRoutine() {
    vb::Frame frame("frmQZAddIn.TidyRoutine");
    frame.Step(1);
    ForMarkedRows(true, true, [&](ui::ListItem& row, vbide::CodeModule& module) {
        if (IsDeclarations(row))
            Tidy::Tidy_Declarations(module);
        else
            Tidy::Tidy_Routine(module.Members().Item(row.Text()), ProcKind(row));
    });
    frame.Step(2);
    lvRoutines_ItemClick(m_lvRoutines->SelectedItem());
}

void frmQZAddIn::DeleteRoutine() {
    vb::Frame frame("frmQZAddIn.DeleteRoutine");
    frame.Step(1);
    ForMarkedRows(false, false, [&](ui::ListItem& row, vbide::CodeModule& module) {
        const int32_t kind = ProcKind(row);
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
    for (int32_t i = m_lvRoutines->ItemCount(); i >= 1; --i) {
        const ui::ListItem& row = m_lvRoutines->Item(i);
        if (row.Selected() && !IsDeclarations(row)) m_lvRoutines->RemoveItem(i);
    }
    frame.Step(3);
    DoStatusNumbers();
}

// --- module actions: mark the rows by status, run the routine action, clear the marks

void frmQZAddIn::MarkRows(bool (*wanted)(const std::string& status), bool unmarkOthers) {
    for (int32_t i = 1; i <= m_lvRoutines->ItemCount(); ++i) {
        ui::ListItem& row = m_lvRoutines->Item(i);
        if (wanted(Status(row)))
            row.SetSelected(true);
        else if (unmarkOthers)
            row.SetSelected(false);
    }
}

void frmQZAddIn::AddEH_Mod() {
    vb::Frame frame("frmQZAddIn.AddEH_Mod");
    frame.Step(1);
    MarkRows(StatusMissing, true);
    frame.Step(2);
    InsertEH();
    frame.Step(3);
    ResetRoutines();
}

void frmQZAddIn::RepEH_Mod() {
    vb::Frame frame("frmQZAddIn.RepEH_Mod");
    frame.Step(1);
    MarkRows(StatusNotSome, true);
    frame.Step(2);
    ReplaceEH();
    frame.Step(3);
    ResetRoutines();
}

void frmQZAddIn::Remove_EH_MOD() {
    vb::Frame frame("frmQZAddIn.Remove_EH_MOD");
    frame.Step(1);
    MarkRows(StatusRemovable, false);
    frame.Step(2);
    RemoveEH();
    frame.Step(3);
    ResetRoutines();
}

void frmQZAddIn::ADD_Line_MOD() {
    vb::Frame frame("frmQZAddIn.ADD_Line_MOD");
    frame.Step(1);
    MarkRows(AnyStatus, false);
    frame.Step(2);
    AddLine();
    frame.Step(3);
    ResetRoutines();
}

void frmQZAddIn::Remove_Line_Mod() {
    vb::Frame frame("frmQZAddIn.Remove_Line_Mod");
    frame.Step(1);
    MarkRows(AnyStatus, false);
    frame.Step(2);
    DelLine();
    frame.Step(3);
    ResetRoutines();
}

void frmQZAddIn::Tidy_Up_Mod() {
    vb::Frame frame("frmQZAddIn.Tidy_Up_Mod");
    frame.Step(1);
    MarkRows(AnyStatus, false);
    m_lvRoutines->Refresh();
    frame.Step(2);
    TidyRoutine();
    frame.Step(3);
    ResetRoutines();
}

// --- the toolbars

void frmQZAddIn::Toolbar1_ButtonClick(ui::ToolbarButton& button) {
    try {
        clsFormEnable lock;
        lock.SetForm(*this);
        ui::ListItem* module = m_lvModules->SelectedItem();
        if (!module || !module->Selected()) {
            AddIn::MyMsgBox(AddIn::msg::SelectModule, platform::mb::OkOnly);
            return;
        }
        module->EnsureVisible();
        if (AddIn::IsReadOnly(SelectedComponent())) {
            AddIn::MyMsgBox(AddIn::msg::ReadOnlyModule, platform::mb::OkOnly);
            return;
        }
        switch (button.Image()) {
        case 1:
            AddEH_Mod();
            break;
        case 2:
            RepEH_Mod();
            break;
        case 3:
            Remove_EH_MOD();
            break;
        case 4:
            ADD_Line_MOD();
            break;
        case 5:
            Remove_Line_Mod();
            break;
        case 6:
            Tidy_Up_Mod();
            break;
        default:
            break;
        }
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
        switch (button.Image()) {
        case 1:
            InsertEH();
            break;
        case 2:
            ReplaceEH();
            break;
        case 3:
            RemoveEH();
            break;
        case 4:
            AddLine();
            break;
        case 5:
            DelLine();
            break;
        case 6:
            TidyRoutine();
            break;
        case 7:
            if (AddIn::MyMsgBox(AddIn::msg::ConfirmDelete, kConfirmStyle) == platform::mb::AnswerYes)
                DeleteRoutine();
            break;
        default:
            break;
        }
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.Toolbar2_ButtonClick");
    }
}
