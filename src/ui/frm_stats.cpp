/*
 * Shows line counts for the project chosen in the main window: a row per module under a totals
 * row, and on request a row per routine of one module. The module names come from the main
 * window's module list, so that list must already hold the chosen project's modules. Counting
 * starts when the module list first gets the focus, and runs once per window. Both tables rest on
 * CountLines, which counts the comment and blank lines of a range; code is what remains after
 * subtraction. Both also share one progress bar, whose maximum must be set before its value.
 */
#include "ui/frm_stats.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "codemodel/enumeration.h"
#include "codemodel/line_class.h"
#include "codemodel/routine.h"
#include "errors/vb_error.h"
#include "platform/services.h"
#include "ui/control_names.h"
#include "ui/form_enable.h"
#include "ui/list_view_sort.h"
#include "ui/lv_helpers.h"
#include "ui/window_helpers.h"
#include "util/error_log.h"
#include "util/messages.h"
#include "util/vbstring.h"
#include "vbide/vbide.h"

namespace {

// Module list columns (sub-items 1 to 6 after the name).
enum ModuleColumn : int32_t { kRoutines = 1, kTotal, kDeclaration, kBlank, kComments, kCode };
// Routine list columns.
enum RoutineColumn : int32_t { kRoutineTotal = 1, kRoutineBlank, kRoutineComments, kRoutineCode };

// The list cells are the only store of the module figures, so sums read them back through here. An
// empty cell counts as 0.
int32_t Number(const std::string& text) {
    return static_cast<int32_t>(vb::Val(text));
}

// For display only: two spaces and the word in brackets, or nothing when the kind has no word.
// Lookups in the code module need the name without it.
std::string KindSuffix(int32_t kind) {
    const std::string word = AddIn::KindWord(kind);
    return word.empty() ? word : "  (" + word + ")";
}

// The arguments come as total, comment, blank, while the columns run total, blank, comments. The
// last column is the remainder: 20 lines with 4 comments and 3 blanks leave 13 of code.
void FillRoutineRow(ui::ListItem& row, int32_t total, int32_t comment, int32_t blank) {
    row.SetSubItem(kRoutineTotal, std::to_string(total));
    row.SetSubItem(kRoutineBlank, std::to_string(blank));
    row.SetSubItem(kRoutineComments, std::to_string(comment));
    row.SetSubItem(kRoutineCode, std::to_string(total - comment - blank));
}

// Column 1 holds names, the others hold figures. Sorted as text, 10 would come before 9.
int32_t SortTypeOf(const ui::ColumnHeader& header) {
    return header.Index() == 1 ? ListViewSort::kSortText : ListViewSort::kSortNumber;
}

} // namespace

// The window lives exactly as long as the modal call: the unique_ptr frees it when ShowModal
// returns or throws.
void frmStats::ShowFor(ui::Form& mainWindow, vbide::VBE* vbinst) {
    const auto window = std::make_unique<frmStats>(mainWindow, vbinst);
    window->ShowModal();
}

frmStats::frmStats(ui::Form& mainWindow, vbide::VBE* vbinst)
    : ui::Form("frmStats"), m_main(mainWindow), m_vbinst(vbinst) {
    // The design is laid out before the handlers are attached, so nothing done in Layout can reach
    // them.
    Layout();
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    lvModules.OnGotFocus = [this] { lvModules_GotFocus(); };
    lvModules.OnItemClick = [this](ui::ListItem& item) { lvModules_ItemClick(item); };
    lvModules.OnDblClick = [this] { lvModules_DblClick(); };
    lvModules.OnColumnClick = [this](ui::ColumnHeader& header) { lvModules_ColumnClick(header); };
    lvRoutines.OnColumnClick = [this](ui::ColumnHeader& header) { lvRoutines_ColumnClick(header); };
    cmdDetails.OnClick = [this] { cmdDetails_Click(); };
    cmdClose.OnClick = [this] { cmdClose_Click(); };
}

// The design: places and sizes in twips, as the window is drawn.
void frmStats::Layout() {
    SetCaption("Statistics");
    SetBorderStyle(1);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    // The design's 9330 x 5910 is the inside of the window, where the controls
    // go (Close ends at 5755); the border and caption bar come on top.
    Move(0, 0, 9330 + (Width() - ScaleWidth()), 5910 + (Height() - ScaleHeight()));

    for (ui::ListView* list : {&lvModules, &lvRoutines}) {
        list->SetView(3);
        // Keeps the chosen module highlighted when the focus moves on to the Routine Details
        // button.
        list->SetHideSelection(false);
    }
    lvModules.Move(90, 180, 9105, 1995);
    // The captions must stay in the order of ModuleColumn, since the cells are filled by those
    // numbers; the name is the row's own text. The same holds for the routine list and
    // RoutineColumn.
    for (const char* text :
         {"Module name", "Routines", "Total Lines", "Declaration", "Blank", "Comments", "Code"})
        lvModules.AddColumn(text);
    lvRoutines.Move(90, 2790, 9105, 2445);
    for (const char* text : {"Routine name", "Total Lines", "Blank", "Comments", "Actual Code"})
        lvRoutines.AddColumn(text);

    cmdDetails.SetCaption("&Routine Details");
    cmdDetails.Move(90, 2295, 1365, 375);
    cmdClose.SetCaption("&Close");
    cmdClose.Move(7595, 5355, 1600, 400);
    // Makes Esc press Close, which matters because the window has no control box.
    cmdClose.SetCancel(true);

    // The bar: a black slide with white text over a white label with black text.
    fraCont.Move(2160, 2340, 6855, 240);
    fraCont.SetBorderStyle(0);
    lblBack.Move(0, 0, 6435, 240);
    // Half of the label's 6435 twips, in keeping with the 50% captions. The first progress value
    // replaces both.
    fraSlide.Move(0, 0, 3217, 240);
    fraSlide.SetBorderStyle(0);
    fraSlide.SetBackColor(ui::color::Black);
    fraSlide.ZOrder(0);
    lblFront.Move(0, 0, 6435, 240);
    // Same place, size, font and centring for both labels, so the caption stays whole where the
    // slide's edge cuts through it and only its colours change.
    for (ui::Label* label : {&lblBack, &lblFront}) {
        label->SetAlignment(2);
        label->SetCaption("50%");
        label->MutableFont().size = 9.75;
        label->MutableFont().bold = true;
    }
    lblBack.SetBackColor(ui::color::White);
    lblBack.SetForeColor(ui::color::Black);
    lblFront.SetBackColor(ui::color::Black);
    lblFront.SetForeColor(ui::color::White);
}

// Read from the main window's combo box on each call, with no copy kept here.
std::string frmStats::ChosenProject() const {
    return m_main.Get<ui::ComboBox>(ui::names::kProjects).Text();
}

// ------------------------------------------------------------ progress bar

void frmStats::Progress1Max(int32_t value) {
    vb::Frame frame("frmStats.Progress1Max(Let)");
    frame.Step(1);
    m_progressMax = value;
}

// Sets the slide's width and both captions from one fraction. Value 3 of 12 gives 0.25, a slide of
// 1609 twips on the 6435 wide label, and 25%.
void frmStats::Progress1Value(int32_t value) {
    vb::Frame frame("frmStats.Progress1Value(Let)");
    frame.Step(1);
    // The maximum has to be set first; a zero one raises an error here rather than yielding
    // infinity or NaN.
    if (m_progressMax == 0) vb::Raise(vb::errnum::DivisionByZero);
    const auto fraction = static_cast<float>(static_cast<double>(value) / m_progressMax);
    frame.Step(2);
    fraSlide.SetWidth(static_cast<int32_t>(std::nearbyint(static_cast<float>(lblBack.Width()) * fraction)));
    frame.Step(3);
    const float percent = fraction * 100.0f;
    const std::string text = std::to_string(static_cast<int64_t>(std::floor(percent))) + "%";
    frame.Step(4);
    lblBack.SetCaption(text);
    lblBack.Refresh();
    lblFront.SetCaption(text);
    lblFront.Refresh();
}

void frmStats::DoProgress(int32_t value) {
    vb::Frame frame("frmStats.DoProgress");
    frame.Step(1);
    Progress1Value(value);
}

// ------------------------------------------------------------ counting

void frmStats::CountLines(vbide::CodeModule& cm, int32_t startLine, int32_t endLine, int32_t& comment,
                          int32_t& blank) {
    vb::Frame frame("frmStats.CountLines");
    comment = 0;
    blank = 0;
    if (startLine >= endLine) return;
    frame.Step(1);
    const std::string text = cm.Lines(startLine, endLine - startLine);
    frame.Step(2);
    // Split here, not with Common32::GetList: that drops a blank last piece, and a
    // range ending in a blank line (a module's end, a routine's block) would count it as code.
    bool previousComment = false;
    bool previousContinues = false;
    size_t from = 0;
    for (;;) {
        const size_t lineEnd = text.find("\r\n", from);
        const std::string_view line = vb::TrimView(std::string_view(text).substr(
            from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from));
        bool isComment = false;
        // A comment that ends in a line continuation carries on into the next line, whatever that
        // holds. This test comes before the blank test, so an empty continued line counts as a
        // comment. For "' note _", "more", "x = 1" the result is two comments and no blanks.
        if (previousComment && previousContinues) {
            isComment = true;
        } else if (line.empty()) {
            ++blank;
        } else if (AddIn::IsCommentText(line)) {
            isComment = true;
        }
        if (isComment) ++comment;
        previousComment = isComment;
        // Also set by a continued code line, but then previousComment is false and the next line
        // is judged by its own text.
        previousContinues = AddIn::ContinuesOnNextLine(line);
        if (lineEnd == std::string::npos) break;
        from = lineEnd + 2;
    }
}

void frmStats::DoStats() {
    vb::Frame frame("frmStats.DoStats");
    frame.Step(1);
    auto& mainModules = m_main.Get<ui::ListView>(ui::names::kModules);
    vbide::VBProject& project = vb::Deref(m_vbinst).VBProjects().Item(ChosenProject());
    // Dropped before the rows are cleared, since it would otherwise point to a row that is gone.
    m_totalRow = nullptr;
    lvModules.ClearItems();
    m_totalRow = &lvModules.AddItem(kTotalRow);
    for (int32_t c = kRoutines; c <= kComments; ++c)
        m_totalRow->SetSubItem(c, "0");
    frame.Step(2);
    // One step more than there are modules, which also keeps the maximum above zero for an empty
    // list. With 4 modules the bar starts at 1 of 5, or 20%, and reaches 100% after the last.
    Progress1Max(mainModules.ItemCount() + 1);
    fraCont.SetVisible(true);
    DoProgress(1);
    for (int32_t i = 1; i <= mainModules.ItemCount(); ++i) {
        const ui::ListItem& source = mainModules.Item(i);
        frame.Step(3);
        // The component is looked up by the row's text, so the main list must show the bare
        // component name in its first column.
        vbide::CodeModule& cm = vb::Deref(project.VBComponents().Item(source.Text()).CodeModule());
        ui::ListItem& row = lvModules.AddItem(source.Text());
        lvModules.Refresh();
        frame.Step(4);
        vbide::Members& members = cm.Members();
        int32_t routines = 0;
        for (int32_t m = 1; m <= members.Count(); ++m) {
            const int32_t type = members.Item(m).Type();
            // Counted by exclusion: whatever is not a variable, event or constant is taken as a
            // routine.
            if (type != vbide::mt::Variable && type != vbide::mt::Event && type != vbide::mt::Const)
                ++routines;
        }
        row.SetSubItem(kRoutines, std::to_string(routines));
        lvModules.Refresh();
        frame.Step(5);
        const int32_t lines = cm.CountOfLines();
        const int32_t declarations = cm.CountOfDeclarationLines();
        int32_t restComments, restBlanks, declComments, declBlanks;
        CountLines(cm, declarations + 1, lines + 1, restComments, restBlanks);
        frame.Step(6);
        CountLines(cm, 1, declarations + 1, declComments, declBlanks);
        frame.Step(7);
        row.SetSubItem(kTotal, std::to_string(lines));
        // Only real declarations count here; the blanks and comments among them go into the two
        // columns below, or they would be subtracted twice from the code figure.
        row.SetSubItem(kDeclaration, std::to_string(declarations - declBlanks - declComments));
        row.SetSubItem(kBlank, std::to_string(restBlanks + declBlanks));
        row.SetSubItem(kComments, std::to_string(restComments + declComments));
        // Continuing with 100 lines: 10 declaration lines with 2 blanks and 3 comments give 5. If
        // the rest has 8 blanks and 15 comments, the columns show 10 and 18, and code is 100 - 5 -
        // 10 - 18 = 67.
        row.SetSubItem(kCode, std::to_string(Number(row.SubItem(kTotal)) - Number(row.SubItem(kDeclaration)) -
                                             Number(row.SubItem(kBlank)) - Number(row.SubItem(kComments))));
        frame.Step(8);
        // Adds the finished row to the totals cell by cell, so the totals are right after each
        // module and not just at the end.
        for (int32_t c = kRoutines; c <= kCode; ++c)
            m_totalRow->SetSubItem(c,
                                   std::to_string(Number(m_totalRow->SubItem(c)) + Number(row.SubItem(c))));
        frame.Step(9);
        DoProgress(source.Index() + 1);
        lvModules.Refresh();
    }
    frame.Step(10);
    // One less than the row count, because the totals row is itself an item of the list.
    m_totalRow->SetText(std::string(kTotalRow) + " " + std::to_string(lvModules.ItemCount() - 1) +
                        " modules");
    m_totalRow->EnsureVisible();
    fraCont.SetVisible(false);
}

// ------------------------------------------------------------ events

void frmStats::Form_Load() {
    try {
        SetLeft((ui::Screen().Width() - Width()) / 2);
        SetTop((ui::Screen().Height() - Height()) / 2);
        Common32::DoColHeaders(lvModules, {1.8, 1, 1, 1, 1, 1, 1});
        Common32::DoColHeaders(lvRoutines, {3, 1, 1, 1, 1, 0});
        Common32::LVSetStyle(lvModules, Common32::LVS_EX_FULLROWSELECT, true);
        Common32::LVSetStyle(lvRoutines, Common32::LVS_EX_FULLROWSELECT, true);
        SetCaption("Statistics for " + ChosenProject());
    } catch (...) {
        Error::ReportCaught("frmStats.Form_Load");
    }
}

void frmStats::Form_Activate() {
    try {
        Common32::SetTopMost(*this);
    } catch (...) {
        Error::ReportCaught("frmStats.Form_Activate");
    }
}

void frmStats::lvModules_GotFocus() {
    try {
        if (m_counted) return;
        // Set before the work starts: DoEvents below can deliver another focus event, which would
        // otherwise start a second count inside the first.
        m_counted = true;
        clsFormEnable lock;
        lock.SetForm(*this);
        // Lets waiting messages run, so the window can paint itself before the long count begins.
        platform::Sys().DoEvents();
        DoStats();
    } catch (...) {
        Error::ReportCaught("frmStats.lvModules_GotFocus");
    }
}

void frmStats::lvModules_ItemClick(ui::ListItem& item) {
    try {
        // A second click on the same module keeps the routine rows already counted.
        if (item.Text() == m_moduleClicked) return;
        m_moduleClicked = item.Text();
        lvRoutines.ClearItems();
        // Must be emptied together with the rows. Otherwise going from module A to B and back to A
        // would make cmdDetails_Click return early and leave the list empty.
        m_moduleDetailed.clear();
    } catch (...) {
        Error::ReportCaught("frmStats.lvModules_ItemClick");
    }
}

void frmStats::lvModules_DblClick() {
    try {
        // Goes through the button, so a double click gets the same checks and messages as Routine
        // Details.
        cmdDetails.Press();
    } catch (...) {
        Error::ReportCaught("frmStats.lvModules_DblClick");
    }
}

void frmStats::lvModules_ColumnClick(ui::ColumnHeader& header) {
    try {
        ListViewSort::SortListViewControl(lvModules, header, SortTypeOf(header));
    } catch (...) {
        Error::ReportCaught("frmStats.lvModules_ColumnClick");
    }
}

void frmStats::lvRoutines_ColumnClick(ui::ColumnHeader& header) {
    try {
        ListViewSort::SortListViewControl(lvRoutines, header, SortTypeOf(header));
    } catch (...) {
        Error::ReportCaught("frmStats.lvRoutines_ColumnClick");
    }
}

void frmStats::cmdDetails_Click() {
    try {
        clsFormEnable lock;
        lock.SetForm(*this);
        // The totals row is known by itself, not by its place: sorting moves it.
        ui::ListItem* selected = lvModules.SelectedItem();
        // Refuses three cases: no current row, a current row that is not marked as selected, and
        // the totals row, which has no code module behind it.
        if (!selected || !selected->Selected() || selected == m_totalRow) {
            AddIn::MyMsgBox(AddIn::msg::SelectModule, platform::mb::Exclamation);
            return;
        }
        // The rows for this module are still in the list, so nothing is counted again.
        if (selected->Text() == m_moduleDetailed) return;
        m_moduleDetailed = selected->Text();
        lvRoutines.ClearItems();
        const std::string project = ChosenProject();
        vbide::VBE& vbe = vb::Deref(m_vbinst);
        vbide::CodeModule& cm =
            vb::Deref(vbe.VBProjects().Item(project).VBComponents().Item(m_moduleDetailed).CodeModule());
        std::vector<AddIn::RoutineEntry> routines;
        AddIn::GetRoutineNames(vbe, project, m_moduleDetailed, routines, false);
        // Without entries the bar is not touched, as its maximum would be 0.
        if (!routines.empty()) {
            Progress1Max(static_cast<int32_t>(routines.size()));
            fraCont.SetVisible(true);
            DoProgress(1);
            const int32_t declarations = cm.CountOfDeclarationLines();
            int32_t comment, blank;
            // The first entry stands for the declaration section, so it is measured by the
            // declaration line count, and the loop over routines starts at 1.
            CountLines(cm, 1, declarations + 1, comment, blank);
            FillRoutineRow(lvRoutines.AddItem(routines[0].Name), declarations, comment, blank);
            lvRoutines.Refresh();
            for (size_t i = 1; i < routines.size(); ++i) {
                const AddIn::RoutineEntry& entry = routines[i];
                // Entry 0 was step 1, so with 4 entries the bar goes 25, 50, 75 and 100%.
                DoProgress(static_cast<int32_t>(i) + 1);
                ui::ListItem& row = lvRoutines.AddItem(entry.Name + KindSuffix(entry.Kind));
                // Asked by bare name and kind together, because the Get, Let and Set of one
                // property share a name.
                const int32_t total = cm.ProcCountLines(entry.Name, entry.Kind);
                const int32_t start = cm.ProcStartLine(entry.Name, entry.Kind);
                CountLines(cm, start, start + total, comment, blank);
                FillRoutineRow(row, total, comment, blank);
                lvRoutines.Refresh();
            }
        }
        fraCont.SetVisible(false);
    } catch (...) {
        Error::ReportCaught("frmStats.cmdDetails_Click");
    }
}

void frmStats::cmdClose_Click() {
    try {
        // Closing ends the modal call in ShowFor, which then frees the window.
        Unload();
    } catch (...) {
        Error::ReportCaught("frmStats.cmdClose_Click");
    }
}
