// frmQZAddIn: loading, layout, page switching, the display modes run by the
// focus sink, the progress bars, and the window's show/hide lifecycle.
#include <cmath>
#include <string>

#include "errors/vb_error.h"
#include "settings/context.h"
#include "settings/settings.h"
#include "ui/frm_qzaddin.h"
#include "ui/lv_helpers.h"
#include "ui/window_helpers.h"
#include "util/error_log.h"
#include "util/vbstring.h"
#include "vbide/vbide.h"

namespace {

// Twips from a computed length, as a control's size property takes it.
int32_t Twips(double value) {
    // nearbyint rounds to the nearest whole twip, halves to the even side in the default rounding
    // mode, so 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int32_t>(std::nearbyint(value));
}

} // namespace

void frmQZAddIn::ApplyOverrideSwitch(bool storeOverrides) {
    if (storeOverrides) return;
    // Only the window list stays editable when the string table fixes the settings.
    m_frame1->SetEnabled(false);
    m_frame3[0]->SetEnabled(false);
    // Locking keeps the text readable but not editable, and without a tab stop the keyboard passes
    // the box by.
    m_txtComment->SetLocked(true);
    m_txtComment->SetTabStop(false);
}

void frmQZAddIn::Form_Load() {
    try {
        m_released = false;
        // From here on listing progress reaches this window's second bar; Form_Unload takes the
        // sink back.
        AddIn::SetProgressSink(&m_progress);
        ApplyOverrideSwitch(vb::UCase(AddIn::LoadRes(1)) == "1");
        Move(0, 0, ui::Screen().Width(), ui::Screen().Height());
        Common32::AddToolBarSetting(*m_toolbar1, Common32::TBSTYLE_FLAT);
        Common32::AddToolBarSetting(*m_toolbar2, Common32::TBSTYLE_FLAT);
        m_lvModules->SetBackColor(ui::color::WindowBackground);
        m_lvRoutines->SetBackColor(ui::color::WindowBackground);
        const ui::AppObject app = ui::App();
        SetCaption(app.Title() + " Version " + std::to_string(app.Major()) + "." +
                   std::to_string(app.Minor()));
        Common32::LVSetStyle(*m_lvRoutines, Common32::LVS_EX_FULLROWSELECT, true);
        Common32::LVSetStyle(*m_lvModules, Common32::LVS_EX_FULLROWSELECT, true);

        GetFormSettings();
        m_lstWindows->SetListIndex(-1);
        if (m_lstWindows->ListCount() > 0) m_lstWindows->SetTopIndex(0);
        // Set after GetFormSettings has filled the page, so the window opens with nothing to save,
        // whatever state filling left the button in.
        m_cmdSaveError->SetEnabled(false);

        m_tabStrip->Move(400, 400, ScaleWidth() - 800, ScaleHeight() - 800);
        // Only page 0 starts visible, matching m_currentPage's initial 0; TabStrip1_Click relies
        // on that match to hide the right page.
        for (int32_t i = 0; i < 4; ++i) {
            m_pic[i]->SetVisible(i == 0);
            m_pic[i]->Move(600, 1000, ScaleWidth() - 1200, ScaleHeight() - 1200);
        }
        for (ui::Frame* page : m_pic)
            page->ZOrder(0);
        m_richText->SetTextRTF(m_text2->Text());
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.Form_Load");
    }
}

// Places everything in units of the Close button's height h. With h = 400 and an inner height of
// 8000, Close sits at 7400, the tab strip runs from 200 to 7000 and the pages from 600 to 6800,
// which keeps them inside the strip. A hidden window is left alone.
void frmQZAddIn::Form_Resize() {
    try {
        if (!Visible()) return;
        const double h = m_cmdOK->Height();
        const double sw = ScaleWidth();
        const double sh = ScaleHeight();

        m_cmdOK->SetTop(Twips(sh - 1.5 * h));
        m_frame2->SetLeft(Twips(h / 2));
        m_frame2->SetTop(Twips(m_cmdOK->Top() - h / 2));
        m_tabStrip->Move(Twips(h / 2), Twips(h / 2), Twips(sw - h), Twips(sh - 3 * h));
        for (ui::Frame* page : m_pic) {
            page->Move(Twips(0.75 * h), Twips(1.5 * h), Twips(sw - 1.5 * h), Twips(sh - 4.5 * h));
            page->ZOrder(0);
            page->SetBorderStyle(0);
        }
        m_cmdOK->SetLeft(Twips(Width() - m_cmdOK->Width() - 0.75 * h));

        // The View and Insert page: lists side by side, the routine's text below them.
        const double cw = m_pic[2]->Width();
        const double ch = m_pic[2]->Height();
        // The text box takes the lower half of the page, and both lists end 100 twips above it.
        m_text1->Move(100, Twips(ch / 2), Twips(cw - 200), Twips(ch / 2 - 100));
        // The 300 twips are the left margin, the gap and the right margin. With cw = 9300 each
        // list is 4500 wide: modules from 100 to 4600, routines from 4700 to 9200.
        m_lvModules->SetWidth(Twips((cw - 300) / 2));
        m_lvModules->SetLeft(100);
        m_lvModules->SetHeight(Twips(ch / 2 - m_lvModules->Top() - 100));
        m_toolbar1->SetLeft(m_lvModules->Left());
        for (int32_t j = 0; j < 2; ++j) {
            const int32_t width = Twips(cw - m_fraCont[j]->Left());
            m_fraCont[j]->SetWidth(width);
            // Both labels get the same width, so their captions line up, and DrawBar takes the
            // back label's width as 100 percent.
            m_lblBack[j]->SetWidth(width);
            m_lblFront[j]->SetWidth(width);
        }
        // The maxima must come before the values: they start at 0, and DrawBar raises an error on
        // a zero maximum. Drawing 0 also fits the slides to the new width.
        Progress1Max(1);
        Progress2Max(1);
        Progress1Value(0);
        Progress2Value(0);
        Common32::DoColHeaders(*m_lvModules, {2.7, 1, 1, 1, 1});
        m_lvRoutines->SetWidth(Twips((cw - 300) / 2));
        m_lvRoutines->SetLeft(m_lvRoutines->Width() + 200);
        m_lvRoutines->SetHeight(Twips(ch / 2 - m_lvRoutines->Top() - 100));
        m_toolbar2->SetLeft(m_lvRoutines->Left());
        Common32::DoColHeaders(*m_lvRoutines, {5, 1.4, 3});

        // The Example ErrorLog page.
        m_txtErrText->Move(0, Twips(h / 2), m_pic[0]->Width(), Twips(m_pic[0]->Height() - 2.5 * h));
        m_cmdCopy->SetTop(Twips(m_pic[3]->Height() - 1.5 * m_cmdCopy->Height()));
        // Lines the button's right edge up with that of the text box.
        m_cmdCopy->SetLeft(m_txtErrText->Left() + m_txtErrText->Width() - m_cmdCopy->Width());
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.Form_Resize");
    }
}

void frmQZAddIn::Form_Activate() {
    try {
        Common32::SetTopMost(*this);
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.Form_Activate");
    }
}

void frmQZAddIn::Form_Unload() {
    // The default instance is dropped; the next use makes and loads a fresh window.
    const bool done = vb::ResumeNext([&] {
        // The sink is cleared only if it is still this window's; one registered later by something
        // else stays in place.
        if (AddIn::CurrentProgressSink() == &m_progress) AddIn::SetProgressSink(nullptr);
        m_released = true;
    });
    // A failure while unloading is dropped, and Err is cleared so that later code does not take it
    // for its own.
    if (!done) vb::Err().Clear();
}

void frmQZAddIn::TabStrip1_Click() {
    try {
        const int32_t k = vb::Deref(m_tabStrip->SelectedItem()).Index();
        // Tabs count from 1 and pages from 0, so tab 3 shows page 2. A click on the tab already
        // shown changes nothing.
        if (k == m_currentPage + 1) return;
        // The old page must be hidden before m_currentPage is overwritten, as that index is the
        // sole record of which page is showing.
        m_pic[m_currentPage]->SetVisible(false);
        m_currentPage = static_cast<int16_t>(k - 1);
        m_pic[m_currentPage]->SetVisible(true);
        if (m_currentPage == 0) m_richText->SetSelStart(0);
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.TabStrip1_Click");
    }
}

void frmQZAddIn::Picture1_GotFocus() {
    try {
        // The control's visibility is the armed flag. Focus while it is hidden only arms it; focus
        // while it is visible disarms it and runs the pending display mode.
        if (!m_picture1->Visible()) {
            m_picture1->SetVisible(true);
            return;
        }
        // Disarmed while the window is shown; "Close" arms it again. A shown
        // form is already in front, so there is no window focus to give here.
        m_picture1->SetVisible(false);
        const int32_t mode = TheDisplayType;
        // The mode is taken and cleared before it runs, so one request runs once, even if the
        // display raises an error.
        TheDisplayType = 0;
        if (mode == 1)
            Display_Tool();
        else if (mode == 2)
            display_Check();
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.Picture1_GotFocus");
    }
}

void frmQZAddIn::cmdOK_Click() {
    try {
        m_picture1->SetVisible(true);
        Hide();
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.cmdOK_Click");
    }
}

// Selects the first entry that exactly equals the active project's name. Without a match the
// selection stays as it was.
void frmQZAddIn::ChooseActiveProject() {
    const std::string active = vb::Deref(vb::Deref(m_context.g_VBInst).ActiveVBProject()).Name();
    for (int32_t i = 0; i < m_cboProjects->ListCount(); ++i) {
        if (m_cboProjects->List(i) == active) {
            m_cboProjects->SetListIndex(i);
            return;
        }
    }
}

void frmQZAddIn::Display_Tool() {
    vb::Frame frame("frmQZAddIn.Display_Tool");
    frame.Step(1);
    // The list must be refreshed first, because ChooseActiveProject searches only what the combo
    // box holds at that moment.
    m_cmdList->Press();
    frame.Step(2);
    ChooseActiveProject();
    frame.Step(3);
    if (m_lvModules->ItemCount() > 0) {
        ui::ListItem& first = m_lvModules->Item(1);
        // Selecting and then deselecting brings the first row into view without leaving it marked
        // for a later action.
        first.SetSelected(true);
        first.EnsureVisible();
        first.SetSelected(false);
    }
}

void frmQZAddIn::display_Check() {
    vb::Frame frame("frmQZAddIn.display_Check");
    frame.Step(1);
    m_cmdList->Press();
    frame.Step(2);
    // Tab 3 is page index 2, the View and Insert page with both lists.
    m_tabStrip->SelectTab(3);
    frame.Step(3);
    ChooseActiveProject();
    frame.Step(4);
    // Without a selected component nothing can match.
    vbide::VBComponent* selected = vb::Deref(m_context.g_VBInst).SelectedVBComponent();
    if (!selected) return;
    const std::string name = selected->Name();
    frame.Step(5);
    for (int32_t i = 1; i <= m_lvModules->ItemCount(); ++i) {
        ui::ListItem& row = m_lvModules->Item(i);
        if (row.Text() == name) {
            row.EnsureVisible();
            row.SetSelected(true);
            // Runs the same handler as a user's click, once the row is visible and selected. The
            // search ends here, so a later row of the same name is not looked at.
            lvModules_ItemClick(row);
            return;
        }
    }
}

// --- progress bars

void frmQZAddIn::Progress1Max(int32_t max) {
    vb::Frame frame("frmQZAddIn.Progress1Max(Let)");
    frame.Step(1);
    // Only stored; the bar keeps its old picture until the next value is drawn.
    m_max[0] = max;
}

void frmQZAddIn::Progress2Max(int32_t max) {
    vb::Frame frame("frmQZAddIn.Progress2Max(Let)");
    frame.Step(1);
    m_max[1] = max;
}

void frmQZAddIn::Progress1Value(int32_t value) {
    vb::Frame frame("frmQZAddIn.Progress1Value(Let)");
    frame.Step(1);
    DrawBar(0, value);
}

void frmQZAddIn::Progress2Value(int32_t value) {
    vb::Frame frame("frmQZAddIn.Progress2Value(Let)");
    frame.Step(1);
    DrawBar(1, value);
}

// Draws one bar, 0 or 1, as a share of its maximum. With value 3, maximum 8 and a back label 6000
// wide, the slide becomes 2250 wide and both captions read 37%.
void frmQZAddIn::DrawBar(int32_t bar, int32_t value) {
    // Raised explicitly because the floating-point division below would give infinity or NaN
    // instead of an error.
    if (m_max[bar] == 0) vb::Raise(vb::errnum::DivisionByZero);
    const auto fraction = static_cast<float>(static_cast<double>(value) / m_max[bar]);
    m_fraSlide[bar]->SetWidth(Twips(static_cast<double>(m_lblBack[bar]->Width()) * fraction));
    const float percent = fraction * 100.0f;
    // Rounded down, so 2 of 3 shows 66% and not 67%.
    const std::string text = std::to_string(static_cast<int64_t>(std::floor(percent))) + "%";
    m_lblBack[bar]->SetCaption(text);
    // Refresh repaints the label at once, so the bar moves even while a long loop leaves paint
    // messages waiting.
    m_lblBack[bar]->Refresh();
    m_lblFront[bar]->SetCaption(text);
    m_lblFront[bar]->Refresh();
}
