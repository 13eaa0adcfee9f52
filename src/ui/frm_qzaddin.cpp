// frmQZAddIn: the window's frame (tab strip, pages, focus sink, credit frame,
// "Close"), the Information page, and the wiring of every control's events.
#include "ui/frm_qzaddin.h"

#include "codemodel/enumeration.h"
#include "ui/control_names.h"
#include "ui/example_page.h"
#include "util/error_log.h"

namespace {

// Sets all four font fields on every call, so leaving out `bold` or `underline` turns that style
// off even if the control had it before.
void SetFont(ui::Control& control, const char* name, double size, bool bold = false, bool underline = false) {
    ui::Font& font = control.MutableFont();
    font.name = name;
    font.size = size;
    font.bold = bold;
    font.underline = underline;
}

} // namespace

// The order matters: WireEvents dereferences the control pointers that BuildWindow fills in. It
// also means that setters run while building, such as the SetText on Text2, find none of these
// handlers in place yet.
frmQZAddIn::frmQZAddIn(AddIn::AddInContext& context) : ui::Form("frmQZAddIn"), m_context(context) {
    BuildWindow();
    WireEvents();
}

frmQZAddIn::~frmQZAddIn() {
    // The progress sink is shared beyond this window and may point at the member `m_progress`,
    // which dies with it. The comparison leaves a sink that someone else has since set untouched.
    if (AddIn::CurrentProgressSink() == &m_progress) AddIn::SetProgressSink(nullptr);
}

// Creates the controls in dependency order: the page frames come before the page builders that use
// them as containers, and the Information page comes before the credit frame, whose label loop
// also fills in the label made on that page.
void frmQZAddIn::BuildWindow() {
    SetBorderStyle(1);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    // In twips; at the screen's start scale of 15 twips per pixel this is 644 by 465 pixels.
    Move(0, 0, 9660, 6975);

    auto& images1 = Add<ui::ImageList>("ImageList1");
    for (const char* key : {"information", "options", "view", "errorlog"})
        images1.AddImage(key);
    auto& images2 = Add<ui::ImageList>("ImageList2");
    // Images count from 1 in the order added, so "good" is 1 and "bad-readonly" is 5. Inserting a
    // key in the middle would shift the number of each one after it.
    for (const char* key : {"good", "bad", "readonly", "good-readonly", "bad-readonly"})
        images2.AddImage(key);
    auto& images3 = Add<ui::ImageList>("ImageList3");
    for (const char* key : {"add", "replace", "remove", "linenumbers", "nolinenumbers", "indent", "delete"})
        images3.AddImage(key);

    m_tabStrip = &Add<ui::TabStrip>(ui::names::kTabStrip);
    m_tabStrip->Move(315, 90, 8340, 390);
    m_tabStrip->SetImageList("ImageList1");
    m_tabStrip->AddTab("&Information", "information", 1);
    m_tabStrip->AddTab("&Options", "options", 2);
    m_tabStrip->AddTab("&View and Insert", "view", 3);
    m_tabStrip->AddTab("Example Error&Log", "errorlog", 4);

    // The pages are one control array, `pic` 0 to 3, stacked at the same place, so visibility
    // alone decides which one the user sees. The Information page, index 0, is the one shown at
    // the start.
    for (int32_t i = 0; i < 4; ++i) {
        m_pic[i] = &Add<ui::Frame>("pic", i);
        m_pic[i]->SetBorderStyle(0);
        m_pic[i]->Move(600, 1000, 8460, 4775);
        m_pic[i]->SetVisible(i == 0);
    }

    BuildInformationPage();
    BuildOptionsPage();
    BuildBrowserPage();
    BuildExamplePage();
    BuildCreditFrame();

    m_cmdOK = &Add<ui::CommandButton>(ui::names::kOK);
    m_cmdOK->SetCaption("Close");
    m_cmdOK->Move(8325, 7065, 1600, 400);
    // Esc presses this button and so runs cmdOK_Click, which gives a keyboard way to reach "Close"
    // in a window built without a control box.
    m_cmdOK->SetCancel(true);

    // The focus sink: first in the tab order, so it takes the focus when the window shows.
    m_picture1 = &Add<ui::PictureBox>("Picture1");
    m_picture1->SetBorderStyle(0);
    m_picture1->Move(8910, 90, 420, 195);
    m_picture1->SetTabIndex(0);
}

void frmQZAddIn::BuildInformationPage() {
    ui::Frame* page = m_pic[0];
    m_richText = &Add<ui::RichTextBox>("RichTextBox1", -1, page);
    m_richText->Move(90, 180, 8700, 3300);
    m_richText->SetLocked(true);

    m_text2 = &Add<ui::TextBox>("Text2", -1, page);
    m_text2->Move(6570, 4005, 915, 690);
    m_text2->SetMultiLine(true);
    m_text2->SetVisible(false);
    // This hidden box keeps the rich-text source as raw markup. The visible rich-text box is given
    // no content while the page is built.
    m_text2->SetText(InformationRtf());

    auto& created = Add<ui::Label>("Label1", 0, page);
    created.SetCaption("Created to assist VB programmers everwhere");
    created.Move(90, 3555, 4815, 300);
    created.SetBackStyle(0);
    SetFont(created, "MS Sans Serif", 12);

    // Only created and placed here; BuildCreditFrame gives it its caption, colour, font and
    // visibility together with the two mail labels.
    m_lblEmail[2] = &Add<ui::Label>("lblEmail", 2, page);
    m_lblEmail[2]->Move(90, 3960, 4000, 255);
}

// Needs BuildInformationPage to have run, because the loop over the three contact labels
// dereferences `m_lblEmail[2]`.
void frmQZAddIn::BuildCreditFrame() {
    m_frame2 = &Add<ui::Frame>("Frame2");
    m_frame2->Move(90, 5670, 7440, 800);
    m_frame2->SetCaption("Varnel's Add-In");
    SetFont(*m_frame2, "MS Sans Serif", 8.25, true);

    auto& icon = Add<ui::PictureBox>("Picture2", -1, m_frame2);
    icon.Move(225, 225, 480, 480);
    icon.SetBorderStyle(0);
    icon.SetPicture("addin");
    // A picture box can take the focus, so without this the Tab key would stop at a mere
    // decoration.
    icon.SetTabStop(false);

    // OLE colours keep blue in the high byte and red in the low one: 0x800000 is half-strength
    // blue, and the 0xFF0000 used for the contact labels is full blue, not red.
    constexpr int32_t darkBlue = 0x800000;
    auto& email = Add<ui::Label>("Label2", 0, m_frame2);
    email.SetCaption("EMAIL: ");
    email.Move(720, 360, 690, 255);
    email.SetForeColor(darkBlue);
    SetFont(email, "MS Sans Serif", 9.75);

    m_lblEmail[0] = &Add<ui::Label>("lblEmail", 0, m_frame2);
    m_lblEmail[0]->Move(1410, 360, 2940, 255);

    auto& orLabel = Add<ui::Label>("Label2", 1, m_frame2);
    orLabel.SetCaption(" or ");
    orLabel.Move(4395, 360, 285, 255);
    orLabel.SetForeColor(darkBlue);
    SetFont(orLabel, "MS Sans Serif", 9.75);

    m_lblEmail[1] = &Add<ui::Label>("lblEmail", 1, m_frame2);
    m_lblEmail[1]->Move(4680, 360, 2700, 255);

    // The three contact labels: shown only for the addresses this build carries.
    const std::string addresses[3] = {ui::ContactAddress(0), ui::ContactAddress(1), ui::ContactAddress(2)};
    for (int32_t i = 0; i < 3; ++i) {
        ui::Label& label = *m_lblEmail[i];
        label.SetCaption(addresses[i]);
        // The caption holds the bare address, so the mail scheme is kept apart in the tag; the web
        // address, index 2, gets an empty tag.
        label.SetTag(i < 2 ? "mailto:" : "");
        label.SetForeColor(0xFF0000);
        label.SetMousePointer(ui::pointer::Custom);
        SetFont(label, "Arial", 9.75, true);
        label.SetVisible(!addresses[i].empty());
    }
    // The heading needs at least one mail address and the " or " needs both. With only address 1
    // set, "EMAIL: " shows and " or " stays hidden; the web address affects neither.
    email.SetVisible(!addresses[0].empty() || !addresses[1].empty());
    orLabel.SetVisible(!addresses[0].empty() && !addresses[1].empty());
}

// Each handler captures the bare `this`, so it is valid only while the window exists at the same
// address.
void frmQZAddIn::WireEvents() {
    OnLoad = [this] { Form_Load(); };
    OnResize = [this] { Form_Resize(); };
    OnActivate = [this] { Form_Activate(); };
    OnUnload = [this] { Form_Unload(); };
    m_tabStrip->OnClick = [this] { TabStrip1_Click(); };
    m_picture1->OnGotFocus = [this] { Picture1_GotFocus(); };
    m_cmdOK->OnClick = [this] { cmdOK_Click(); };
    // The index is captured by value, so each label keeps its own number after the loop variable
    // is gone.
    for (int32_t i = 0; i < 3; ++i)
        m_lblEmail[i]->OnClick = [this, i] { lblEmail_Click(i); };
    WireOptionsPage();
    WireBrowserPage();
    WireExamplePage();
}

// Forwards listing progress to the window's DoStatus, with -1 in the places this call has no
// figure for: the maximum goes fourth and the value second, so a value of 40 becomes DoStatus(-1,
// 40, -1, -1).
void frmQZAddIn::ListingProgress::Progress2Max(int32_t max) {
    m_form.DoStatus(-1, -1, -1, max);
}
void frmQZAddIn::ListingProgress::Progress2Value(int32_t value) {
    m_form.DoStatus(-1, value, -1, -1);
}

const std::string& frmQZAddIn::InformationRtf() {
    // Built once, on the first call, and then shared by reference. The adjacent literals join into
    // one string, so a piece that breaks off in mid-sentence must keep its trailing space. Only
    // \par ends a paragraph; the CR LF pairs merely break up the source. Formatting stays on until
    // switched off (\b to \b0, \qc to \ql), and \fs counts half points, so \fs24 is 12 point.
    static const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\r\n"
        "\\f0\\fs20\\qc\\ul\\b This Add-In is used entirely at the programmer's own risk\\ul0\\b0\\par\r\n"
        "\\par\r\n"
        "\\fs24\\b qzAddIn2: error handling, line numbers and tidy code for VB\\b0\\fs20\\par\r\n"
        "\\ql\\par\r\n"
        "Right clicking in the code window will access the following functions\\par\r\n"
        "\\par\r\n"
        "\\b Add Error Handling\\b0\\par\r\n"
        "Puts the standard error handling into the routine at the cursor: an On Error GoTo line at its top, "
        "and at its end an exit label and a handler that passes the error on with the routine's name and "
        "the failing line, or, in an event procedure or Sub Main, logs it through the error-logging routine "
        "set on the Options page. A routine that already handles its errors is left alone.\\par\r\n"
        "\\par\r\n"
        "\\b Add Line Numbers\\b0\\par\r\n"
        "Numbers the lines of the routine at the cursor, so that the handler can report the line that "
        "failed. Labels, comments and continued lines are not numbered.\\par\r\n"
        "\\par\r\n"
        "\\b Tidy Routine\\b0\\par\r\n"
        "Indents the routine at the cursor again:\\par\r\n"
        "\\bullet\\tab one level for each block (If, For, Do, With, Select ...)\\par\r\n"
        "\\bullet\\tab Case lines indented within Select Case, when chosen on the Options page\\par\r\n"
        "\\bullet\\tab comments placed as chosen on the Options page\\par\r\n"
        "\\par\r\n"
        "\\b Close Windows\\b0\\par\r\n"
        "Closes the IDE's windows of the kinds ticked in the list on the Options page.\\par\r\n"
        "\\par\r\n"
        "\\b Add Comment\\b0\\par\r\n"
        "Inserts a comment line above the cursor with the date and your user name, as set on the Options "
        "page.\\par\r\n"
        "}";
    return rtf;
}
