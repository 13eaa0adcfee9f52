// frmQZAddIn, the View and Insert page: projects, their modules with counts of
// routines by error-handling status, a module's routines, the chosen
// routine's text, and the two progress bars that follow the listing.
#include <string>
#include <vector>

#include "codemodel/enumeration.h"
#include "codemodel/routine.h"
#include "codemodel/status.h"
#include "commands/code_window.h"
#include "errors/vb_error.h"
#include "platform/services.h"
#include "settings/context.h"
#include "ui/control_names.h"
#include "ui/frm_qzaddin.h"
#include "ui/frm_stats.h"
#include "ui/list_view_sort.h"
#include "ui/lv_helpers.h"
#include "ui/mp.h"
#include "util/error_log.h"
#include "util/messages.h"
#include "util/vbstring.h"
#include "vbide/vbide.h"

namespace {

// Builds the browser controls, wires their events and carries a choice down from project to module
// to routine text. The project handler fills the module rows, a module click has ListRoutines fill
// the routine rows, and a routine click has GetRoutine load the text box. What a row stands for is
// kept in two record maps keyed by the row's address, so rows and records have to come and go
// together. BuildBrowserPage has to run before WireBrowserPage, which attaches handlers to the
// controls it made.
constexpr int32_t kIconGood = 1;
constexpr int32_t kIconBad = 2;
constexpr int32_t kReadOnlyShift = 3;

// Errors and missing weigh the same, and one of either is enough for the bad icon; the Some count
// has no say. Error 0 and missing 0 give 1, error 0 and missing 1 give 2.
int32_t CountIcon(int16_t iError, int16_t iMissing) {
    return iError + iMissing != 0 ? kIconBad : kIconGood;
}

} // namespace

// --- the rows, drawn from their records

void frmQZAddIn::ShowRoutine(ui::ListItem& row, RoutineRecord record) {
    row.SetSubItem(1, KindText(record.kind));
    row.SetSubItem(2, StatusText(record.status));
    // Adds a record for a new row but replaces the whole record of a known one. To change the
    // status alone, use SetRoutineStatus.
    m_routineRecords[&row] = record;
}

// Changes the record and the column together, since DoStatusNumbers counts from the records while
// the user reads the column. A row without a record raises InvalidCall before anything is changed.
void frmQZAddIn::SetRoutineStatus(ui::ListItem& row, AddIn::RoutineStatus status) {
    const auto found = m_routineRecords.find(&row);
    if (found == m_routineRecords.end()) vb::Raise(vb::errnum::InvalidCall);
    found->second.status = status;
    row.SetSubItem(2, StatusText(status));
}

void frmQZAddIn::ShowModule(ui::ListItem& row, ModuleRecord record) {
    // Stays 0 when the routines were not counted, and the number columns are then not written.
    // With the shift below, a read-only module gets 3 without counts, 4 when good and 5 when bad.
    int32_t icon = 0;
    if (record.counts) {
        const StatusCounts& c = *record.counts;
        row.SetSubItem(1, std::to_string(c.ok));
        row.SetSubItem(2, std::to_string(c.some));
        row.SetSubItem(3, std::to_string(c.error));
        row.SetSubItem(4, std::to_string(c.missing));
        icon = CountIcon(c.error, c.missing);
    }
    // Read-only modules show the same icons from the next three images on.
    if (record.readOnly) icon += kReadOnlyShift;
    row.SetSmallIcon(icon);
    m_moduleRecords[&row] = record;
}

// The records go with the rows because their keys are row addresses: one left behind could be
// found again for a new row at the same address.
void frmQZAddIn::ClearRoutineRows() {
    m_lvRoutines->ClearItems();
    m_routineRecords.clear();
}

void frmQZAddIn::ClearModuleRows() {
    m_lvModules->ClearItems();
    m_moduleRecords.clear();
}

// Returns a reference into the map, valid only until the row's record is erased. A row never given
// to ShowRoutine raises InvalidCall instead of yielding an empty record.
const RoutineRecord& frmQZAddIn::RoutineRecordOf(const ui::ListItem& row) const {
    const auto found = m_routineRecords.find(&row);
    if (found == m_routineRecords.end()) vb::Raise(vb::errnum::InvalidCall);
    return found->second;
}

const ModuleRecord& frmQZAddIn::ModuleRecordOf(const ui::ListItem& row) const {
    const auto found = m_moduleRecords.find(&row);
    if (found == m_moduleRecords.end()) vb::Raise(vb::errnum::InvalidCall);
    return found->second;
}

void frmQZAddIn::BuildBrowserPage() {
    ui::Frame* page = m_pic[2];
    auto& projects = Add<ui::Label>("Label1", 7, page);
    projects.SetCaption("Projects");
    projects.Move(180, 225, 1000, 255);

    m_cboProjects = &Add<ui::ComboBox>(ui::names::kProjects, -1, page);
    m_cboProjects->SetStyle(2);
    m_cboProjects->Move(180, 547, 3705, 315);

    m_cmdStatus = &Add<ui::CommandButton>(ui::names::kStatus, -1, page);
    m_cmdStatus->SetCaption("&Status");
    m_cmdStatus->Move(1305, 180, 1200, 320);
    m_cmdStats = &Add<ui::CommandButton>(ui::names::kStats, -1, page);
    m_cmdStats->SetCaption("&Details");
    m_cmdStats->Move(2685, 180, 1200, 320);

    // Each bar: a white label with the percentage, and over it a black slide
    // holding the same text in white, so the figure reads across both parts.
    for (int32_t j = 0; j < 2; ++j) {
        m_fraCont[j] = &Add<ui::Frame>(ui::names::kBarFrame, j, page);
        m_fraCont[j]->SetBorderStyle(0);
        // Bar 0 spans 405 to 645 and bar 1 starts at 675, a gap of 30. DoStatus shows a bar once
        // its value is above 0.
        m_fraCont[j]->Move(4050, j == 0 ? 405 : 675, 4785, 240);
        m_fraCont[j]->SetVisible(false);
        m_lblBack[j] = &Add<ui::Label>(ui::names::kBarText, j, m_fraCont[j]);
        m_fraSlide[j] = &Add<ui::Frame>(ui::names::kBarSlide, j, m_fraCont[j]);
        m_lblFront[j] = &Add<ui::Label>(ui::names::kBarSlideText, j, m_fraSlide[j]);
        m_fraSlide[j]->SetBorderStyle(0);
        m_fraSlide[j]->Move(0, 0, 4785 / 2, 240);
        m_fraSlide[j]->SetBackColor(ui::color::Black);
        m_fraSlide[j]->ZOrder(0);
        for (ui::Label* label : {m_lblBack[j], m_lblFront[j]}) {
            // The front label takes the full bar width too, although its slide is narrower. With
            // equal origin, size, alignment and font the two captions fall on the same spot, and
            // the slide's edge cuts the front one off. Sizing that label to the slide would shift
            // its text.
            label->Move(0, 0, 4785, 240);
            label->SetAlignment(2);
            label->SetCaption("50%");
            ui::Font& font = label->MutableFont();
            font.name = "MS Sans Serif";
            font.size = 9.75;
            font.bold = true;
        }
        m_lblBack[j]->SetForeColor(ui::color::Black);
        m_lblBack[j]->SetBackColor(ui::color::White);
        m_lblFront[j]->SetForeColor(ui::color::White);
        m_lblFront[j]->SetBackColor(ui::color::Black);
    }

    BuildToolbars();

    m_lvModules = &Add<ui::ListView>(ui::names::kModules, -1, page);
    m_lvModules->Move(225, 1395, 3705, 1410);
    m_lvModules->SetView(3);
    m_lvModules->SetSmallIcons("ImageList2");
    m_lvModules->SetHideSelection(false);
    // ShowModule writes ok, some, error and missing to sub-items 1 to 4 by position, so these
    // headings have to keep that order.
    for (const char* column : {"Module name", "Good", "Some", "Error", "None"})
        m_lvModules->AddColumn(column);

    m_lvRoutines = &Add<ui::ListView>(ui::names::kRoutines, -1, page);
    m_lvRoutines->Move(4140, 1395, 3705, 1410);
    m_lvRoutines->SetView(3);
    m_lvRoutines->SetMultiSelect(true);
    m_lvRoutines->SetHideSelection(false);
    for (const char* column : {"Routine name", "Type", "Status"})
        m_lvRoutines->AddColumn(column);

    m_text1 = &Add<ui::TextBox>("Text1", -1, page);
    m_text1->Move(225, 2970, 6720, 1635);
    m_text1->SetMultiLine(true);
    m_text1->SetLocked(true);
    m_text1->SetScrollBars(3);
    m_text1->MutableFont().name = "Fixedsys";
    m_text1->MutableFont().size = 9;

    m_cmdList = &Add<ui::CommandButton>(ui::names::kList, -1, page);
    m_cmdList->SetCaption("LIST (invisible)");
    m_cmdList->Move(3375, 4860, 1600, 400);
    m_cmdList->SetVisible(false);
}

// The handlers capture this, so the form has to outlive their use. The routine handler takes a
// pointer because the routine actions also call it with a selection that may be null.
void frmQZAddIn::WireBrowserPage() {
    m_cboProjects->OnClick = [this] { cboProjects_Click(); };
    m_cmdList->OnClick = [this] { cmdList_Click(); };
    m_cmdStatus->OnClick = [this] { cmdStatus_Click(); };
    m_cmdStats->OnClick = [this] { cmdStats_Click(); };
    m_lvModules->OnItemClick = [this](ui::ListItem& item) { lvModules_ItemClick(item); };
    m_lvModules->OnColumnClick = [this](ui::ColumnHeader& column) { lvModules_ColumnClick(column); };
    m_lvRoutines->OnItemClick = [this](ui::ListItem& item) { lvRoutines_ItemClick(&item); };
    m_lvRoutines->OnColumnClick = [this](ui::ColumnHeader& column) { lvRoutines_ColumnClick(column); };
    m_toolbar1->OnButtonClick = [this](ui::ToolbarButton& button) { Toolbar1_ButtonClick(button); };
    m_toolbar2->OnButtonClick = [this](ui::ToolbarButton& button) { Toolbar2_ButtonClick(button); };
}

// --- progress protocol

void frmQZAddIn::DoStatus(int32_t a, int32_t b, int32_t max1, int32_t max2) {
    // A call either sets up or reports. A maximum above 0 sets a new range and zeroes the bar's
    // value, 0 zeroes the value only, and -1 leaves the bar alone. The positions a and b are
    // ignored in a set-up call. So (-1, -1, 20, 0) prepares bar 1 for 20 steps and zeroes bar 2,
    // and (5, -1, -1, -1) then moves bar 1 to 5.
    vb::Frame frame("frmQZAddIn.DoStatus");
    frame.Step(1);
    if (max1 > 0) {
        Progress1Max(max1);
        m_current[0] = 0;
    }
    if (max1 == 0) m_current[0] = 0;
    if (max2 == 0) m_current[1] = 0;
    frame.Step(2);
    if (max2 > 0) {
        m_current[1] = 0;
        Progress2Max(max2);
    }
    frame.Step(3);
    // Both maxima at -1 give -2, which marks a report. A set-up call such as (-1, -1, 0, -1) sums
    // to -1 and leaves the visibility to the next report.
    if (max1 + max2 == -2) {
        if (a == -1 && b == -1) {
            m_fraCont[0]->SetVisible(false);
            m_fraCont[1]->SetVisible(false);
        } else {
            if (a != -1) {
                m_current[0] = a;
                Progress1Value(a);
            }
            frame.Step(4);
            if (b != -1) {
                m_current[1] = b;
                Progress2Value(b);
            }
            frame.Step(5);
            // Both bars follow their stored values, whichever was reported, so a bar whose value
            // was zeroed disappears at the next report.
            m_fraCont[0]->SetVisible(m_current[0] > 0);
            m_fraCont[1]->SetVisible(m_current[1] > 0);
        }
    }
    frame.Step(6);
    // Runs pending window messages so the bars repaint during a long loop. Event handlers can run
    // here too, in the middle of a caller's work.
    platform::Sys().DoEvents();
}

void frmQZAddIn::DoStatus() {
    vb::Frame frame("frmQZAddIn.DoStatus");
    frame.Step(1);
    platform::Sys().DoEvents();
}

// --- lists

void frmQZAddIn::ListProjects() {
    vb::Frame frame("frmQZAddIn.ListProjects");
    frame.Step(1);
    m_text1->SetText("");
    ClearRoutineRows();
    ClearModuleRows();
    ++m_moduleListing;
    m_cboProjects->Clear();
    frame.Step(2);
    vbide::VBProjects& projects = vb::Deref(m_context.g_VBInst).VBProjects();
    const int32_t count = projects.Count();
    for (int32_t i = 1; i <= count; ++i) {
        frame.Step(3);
        m_cboProjects->AddItem(projects.Item(i).Name());
    }
}

// Classifies a module's routines and returns the number in each group. With justGetStatus the
// routine list is emptied but not refilled, which serves cboProjects_Click as it counts module
// after module.
void frmQZAddIn::ListRoutines(const std::string& project, const std::string& module, bool justGetStatus,
                              int16_t& iOK, int16_t& iError, int16_t& iSome, int16_t& iMissing) {
    vb::Frame frame("frmQZAddIn.ListRoutines");
    frame.Step(1);
    // Set before the early return below, because both callers pass uninitialised variables and
    // read them afterwards.
    iOK = iError = iSome = iMissing = 0;
    frame.Step(2);
    vbide::VBE& vbe = vb::Deref(m_context.g_VBInst);
    vbide::VBComponent& component = vbe.VBProjects().Item(project).VBComponents().Item(module);
    vbide::CodeModule* code = component.CodeModule();
    if (!code) return;
    const int32_t componentType = component.Type();

    frame.Step(3);
    std::vector<AddIn::RoutineEntry> entries;
    AddIn::GetRoutineNames(vbe, project, module, entries, true);

    frame.Step(4);
    ClearRoutineRows();
    if (!justGetStatus) m_routineRecords.reserve(entries.size());
    // The last index, or -1 for no entries; the maximum is then 0, which DoStatus takes as a
    // reset, and the loop does not run. Otherwise the loop reports i + n, roughly the upper half
    // of the range: 10 entries give n = 9, a maximum of 20 and values from 9 to 18.
    const auto n = static_cast<int32_t>(entries.size()) - 1;
    DoStatus(-1, -1, -1, 2 * n + 2);
    // Rows go in unsorted and are put in the list's order once at the end.
    const bool sorted = m_lvRoutines->Sorted();
    if (sorted) m_lvRoutines->SetSorted(false);

    for (int32_t i = 0; i <= n; ++i) {
        frame.Step(5);
        DoStatus(-1, i + n, -1, -1);
        const AddIn::RoutineEntry& entry = entries[static_cast<size_t>(i)];
        // The declarations entry keeps status None, so it can get a row but adds to none of the
        // four counts.
        RoutineRecord record{entry.Kind, AddIn::RoutineStatus::None, entry.Name == AddIn::kDeclarationsEntry};
        if (!record.declarations) {
            frame.Step(6);
            const AddIn::RoutineCode routineCode(*code, entry.Name, entry.Kind);
            frame.Step(7);
            const int32_t status =
                AddIn::GetRoutineStatus(*code, entry.Name, entry.Kind, routineCode, m_context.Handler());
            // Replaces the whole record, so onOneLine has to be set after it. The switch then goes
            // by the record's status and not by the raw number, which keeps the counts in line
            // with what the row shows.
            record = ListedRoutine(entry.Name, entry.Kind, status, componentType, m_context.g_sRoutine);
            record.onOneLine = routineCode.OnOneLine();
            switch (record.status) {
            case AddIn::RoutineStatus::Ok:
                ++iOK;
                break;
            case AddIn::RoutineStatus::Some:
                ++iSome;
                break;
            case AddIn::RoutineStatus::Missing:
                ++iMissing;
                break;
            // Both statuses go to the Error column. DoStatusNumbers groups them the same way, and
            // the two have to agree or the counts would jump after an action.
            case AddIn::RoutineStatus::InError:
            case AddIn::RoutineStatus::ExtraCode:
                ++iError;
                break;
            default:
                break;
            }
        }
        if (!justGetStatus) {
            frame.Step(8);
            ShowRoutine(m_lvRoutines->AddItem(entry.Name), record);
            m_lvRoutines->Refresh();
        }
    }
    frame.Step(9);
    if (sorted) m_lvRoutines->SetSorted(true);
}

void frmQZAddIn::GetRoutine(const std::string& project, const std::string& module, const std::string& routine,
                            int32_t t) {
    // The kind t is needed beside the name because the Get, Let and Set procedures of a property
    // share one name. Start and length are asked afresh from the module, so the text box shows the
    // code as it stands after an action.
    vb::Frame frame("frmQZAddIn.GetRoutine");
    frame.Step(1);
    vbide::CodeModule& code = vb::Deref(
        vb::Deref(m_context.g_VBInst).VBProjects().Item(project).VBComponents().Item(module).CodeModule());
    frame.Step(2);
    if (routine == AddIn::kDeclarationsEntry) {
        m_text1->SetText(code.Lines(1, code.CountOfDeclarationLines()));
        return;
    }
    frame.Step(3);
    const std::string name = code.Members().Item(routine).Name();
    frame.Step(4);
    m_text1->SetText(code.Lines(code.ProcStartLine(name, t), code.ProcCountLines(name, t)));
}

// Reads the kind from the record, as the Type column holds display text only.
int32_t frmQZAddIn::ProcKind(const ui::ListItem& row) {
    vb::Frame frame("frmQZAddIn.ProcKind");
    frame.Step(1);
    return RoutineRecordOf(row).kind;
}

// Run after a module action, whose marks come from MarkRows. The text box is cleared too, as no
// routine is chosen any more.
void frmQZAddIn::ResetRoutines() {
    vb::Frame frame("frmQZAddIn.ResetRoutines");
    frame.Step(1);
    for (int32_t i = 1; i <= m_lvRoutines->ItemCount(); ++i)
        m_lvRoutines->Item(i).SetSelected(false);
    frame.Step(2);
    m_text1->SetText("");
}

// Recounts from the records without reading the code again, so an action has to update or erase
// its records first. When the one missing routine beside 3 good ones becomes Ok, the counts go
// from 3 ok and 1 missing to 4 and 0, and the icon from 2 to 1.
void frmQZAddIn::DoStatusNumbers() {
    vb::Frame frame("frmQZAddIn.DoStatusNumbers");
    frame.Step(1);
    StatusCounts counts;
    for (int32_t i = 1; i <= m_lvRoutines->ItemCount(); ++i) {
        switch (RoutineRecordOf(m_lvRoutines->Item(i)).status) {
        case AddIn::RoutineStatus::Ok:
            ++counts.ok;
            break;
        case AddIn::RoutineStatus::Missing:
            ++counts.missing;
            break;
        case AddIn::RoutineStatus::InError:
        case AddIn::RoutineStatus::ExtraCode:
            ++counts.error;
            break;
        case AddIn::RoutineStatus::Some:
            ++counts.some;
            break;
        default:
            break;
        }
    }
    frame.Step(2);
    ui::ListItem& row = vb::Deref(m_lvModules->SelectedItem());
    // The routine actions run on writable modules only (the toolbars refuse the others).
    ShowModule(row, {false, counts});
}

// --- event handlers

void frmQZAddIn::cmdList_Click() {
    try {
        MP pointer;
        pointer.Hourglass();
        m_tabStrip->SelectTab(3);
        platform::Sys().DoEvents();
        ListProjects();
        if (TheDisplayType == 0 && Enabled() && Visible()) m_lvModules->SetFocus();
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.cmdList_Click");
    }
}

void frmQZAddIn::cboProjects_Click() {
    try {
        // Only "&Status" (which takes the focus first) asks for the counts.
        const bool counting = ActiveControl() == m_cmdStatus;
        clsFormEnable lock;
        lock.SetForm(*this);

        ClearModuleRows();
        // Gives this listing its own number, so that lvModules_ItemClick does not take a new row
        // for the one it remembers.
        ++m_moduleListing;
        m_lvModules->SetSorted(false);
        ClearRoutineRows();
        Common32::DoColHeaders(*m_lvModules, {2.7, 1, 1, 1, 1});
        m_text1->SetText("");
        m_text1->Refresh();

        vbide::VBProjects& projects = vb::Deref(m_context.g_VBInst).VBProjects();
        if (projects.Count() == 0) return;
        const std::string projectName = m_cboProjects->Text();
        vbide::VBComponents& components = projects.Item(projectName).VBComponents();
        const int32_t count = components.Count();
        DoStatus(-1, -1, count, 0);
        for (int32_t i = 1; i <= count; ++i) {
            // Reported before the test below, so skipped components move the bar too and it still
            // reaches count.
            DoStatus(i, -1, -1, -1);
            vbide::VBComponent& component = components.Item(i);
            if (component.Type() == vbide::ct::RelatedDocument || !component.CodeModule()) continue;
            ui::ListItem& row = m_lvModules->AddItem(component.Name());
            const bool wantCounts = counting && TheDisplayType == 0;
            ModuleRecord record;
            if (wantCounts) {
                int16_t iOK, iError, iSome, iMissing;
                ListRoutines(projectName, row.Text(), true, iOK, iError, iSome, iMissing);
                // The order changes here: ListRoutines returns iError before iSome, while
                // StatusCounts takes some before error. All four have the same type, so a swap
                // would compile and fill the wrong columns.
                record.counts = StatusCounts{iOK, iSome, iError, iMissing};
            }
            record.readOnly = AddIn::IsReadOnly(component);
            ShowModule(row, record);
            if (wantCounts) m_lvModules->Item(1).EnsureVisible();
        }
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.cboProjects_Click");
    }
}

void frmQZAddIn::lvModules_ItemClick(ui::ListItem& item) {
    try {
        clsFormEnable lock;
        lock.SetForm(*this);
        // Skips a repeated click on the module already listed. The address alone would not do,
        // since a row of a later listing may sit at the same one. If another control has the
        // focus, the routines are listed again even for the same row.
        if (&item == m_lastModuleRow && m_lastModuleListing == m_moduleListing &&
            ActiveControl() == m_lvModules)
            return;
        m_lastModuleRow = &item;
        m_lastModuleListing = m_moduleListing;
        m_text1->SetText("");

        // The work is done on the list's selected row; item serves only for the comparison above.
        ui::ListItem& row = vb::Deref(m_lvModules->SelectedItem());
        const std::string projectName = m_cboProjects->Text();
        const std::string moduleName = row.Text();
        vbide::VBComponent& component =
            vb::Deref(m_context.g_VBInst).VBProjects().Item(projectName).VBComponents().Item(moduleName);
        // Zeroes bar 1, so the reports from ListRoutines hide it and show bar 2 alone.
        DoStatus(-1, -1, 0, -1);
        int16_t iOK, iError, iSome, iMissing;
        ListRoutines(projectName, moduleName, false, iOK, iError, iSome, iMissing);
        ShowModule(row, {AddIn::IsReadOnly(component), StatusCounts{iOK, iSome, iError, iMissing}});
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.lvModules_ItemClick");
    }
}

void frmQZAddIn::lvRoutines_ItemClick(ui::ListItem* item) {
    try {
        // Actions pass the list's SelectedItem to refresh the text, so null and an unmarked row
        // are accepted and leave the text box unchanged. Failures are caught here and do not stop
        // the calling action.
        if (!item || !item->Selected()) return;
        GetRoutine(m_cboProjects->Text(), vb::Deref(m_lvModules->SelectedItem()).Text(), item->Text(),
                   ProcKind(*item));
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.lvRoutines_ItemClick");
    }
}

void frmQZAddIn::cmdStatus_Click() {
    try {
        m_cmdStatus->SetFocus();
        // Hides bars left from an earlier listing before the new one sets its ranges.
        DoStatus(-1, -1, -1, -1);
        cboProjects_Click();
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.cmdStatus_Click");
    }
}

void frmQZAddIn::cmdStats_Click() {
    try {
        if (m_cboProjects->Text().empty()) {
            AddIn::MyMsgBox(AddIn::msg::SelectProject, platform::mb::Exclamation);
            return;
        }
        frmStats::ShowFor(*this, m_context.g_VBInst);
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.cmdStats_Click");
    }
}

void frmQZAddIn::lvModules_ColumnClick(ui::ColumnHeader& column) {
    try {
        // The counts have to be compared as numbers: as text, 10 would come before 9.
        ListViewSort::SortListViewControl(
            *m_lvModules, column, column.Index() == 1 ? ListViewSort::kSortText : ListViewSort::kSortNumber);
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.lvModules_ColumnClick");
    }
}

void frmQZAddIn::lvRoutines_ColumnClick(ui::ColumnHeader& column) {
    try {
        // Column indexes start at 1 and sort keys at 0. Coming from another column, a click on
        // Status, index 3, sets key 2 and order 0; the next click finds 3 equal to 2 + 1 and turns
        // the order to 1.
        if (column.Index() == m_lvRoutines->SortKey() + 1) {
            m_lvRoutines->SetSortOrder(m_lvRoutines->SortOrder() != 0 ? 0 : 1);
        } else {
            m_lvRoutines->SetSortKey(column.Index() - 1);
            m_lvRoutines->SetSortOrder(0);
        }
        // Stays on: the next module's routines arrive in the same order.
        m_lvRoutines->SetSorted(true);
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.lvRoutines_ColumnClick");
    }
}
