// frmQZAddIn, the Options page: the settings in controls, "&Save" enabled
// while any control differs from the store, saving, and "Defaults".
#include "ui/options_page.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "errors/vb_error.h"
#include "settings/context.h"
#include "settings/registration.h"
#include "settings/setting_table.h"
#include "settings/settings.h"
#include "ui/control_names.h"
#include "ui/frm_qzaddin.h"
#include "util/error_log.h"
#include "util/vbstring.h"

namespace {

// Window types in the order of the closing mask.
constexpr const char* kWindowTypes[] = {"Code",       "Designer",    "Browser",      "Watch",
                                        "Locals",     "Immediate",   "Project",      "Property",
                                        "Find",       "FindReplace", "Toolbox",      "LinkedWindowFrame",
                                        "MainWindow", "Preview",     "ColorPalette", "ToolWindow"};

// A stored setting compared with a check state: the text read as a number (error 13 when it is none).
double StoredNumber(const std::string& text) {
    // Val alone would read text that is no number as 0, and a damaged entry would pass for an
    // unticked box; the test turns it into an error instead.
    if (!vb::IsNumeric(text)) vb::Raise(vb::errnum::TypeMismatch);
    return vb::Val(text);
}

// The control that shows the setting: the settings' table names it.
const char* ControlOf(const char* key) {
    return AddIn::SettingOf(key).control;
}

void SetFixedFont(ui::Control& control) {
    control.MutableFont().name = "Fixedsys";
    control.MutableFont().size = 9;
}

} // namespace

namespace Common32 {

void HiLight(ui::Control& control) {
    vb::Frame frame("Common32.HiLight");
    frame.Step(1);
    const std::string type = vb::LCase(control.TypeName());
    // The comparison is against lower case names, so the type name is lowered first. Only these
    // two may pass: the static_cast below is unchecked and relies on the control being a
    // ui::TextBox.
    if (type != "textbox" && type != "maskedbox") return;
    auto& box = static_cast<ui::TextBox&>(control);
    frame.Step(2);
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int32_t>(box.Text().size()));
}

} // namespace Common32

// Creates the page's controls inside m_pic[1], which must exist by then, and keeps pointers to the
// ones used later. Setting controls take their names from the settings' table, the same names by
// which GetFormSettings, DiffersFromStore and SaveToStore look them up. WireOptionsPage
// dereferences the pointers, so it can run only after this. Places and sizes are in twips.
void frmQZAddIn::BuildOptionsPage() {
    ui::Frame* page = m_pic[1];
    auto label = [&](const char* name, int32_t index, ui::Control* container, const char* caption,
                     int32_t left, int32_t top, int32_t width) {
        auto& l = Add<ui::Label>(name, index, container);
        l.SetCaption(caption);
        l.Move(left, top, width, 255);
        return &l;
    };
    auto check = [&](const char* name, const char* caption, int32_t top, ui::Control* container) {
        auto& c = Add<ui::CheckBox>(name, -1, container);
        c.SetCaption(caption);
        c.Move(120, top, 4800, 255);
        return &c;
    };
    auto text = [&](const char* name, ui::Control* container, int32_t left, int32_t top, int32_t width) {
        auto& t = Add<ui::TextBox>(name, -1, container);
        t.Move(left, top, width, 315);
        SetFixedFont(t);
        return &t;
    };

    m_frame1 = &Add<ui::Frame>("Frame1", -1, page);
    m_frame1->SetCaption("Error Handling");
    m_frame1->Move(120, 120, 5300, 4500);
    label("Label3", 0, m_frame1, "Error Handling Routine:", 120, 330, 1800);
    m_txtRoutine = text(ControlOf("routine"), m_frame1, 2040, 300, 3120);
    label("Label3", 1, m_frame1, "Parameters", 120, 720, 1800);
    m_txtError = text(ControlOf("error"), m_frame1, 2040, 690, 3120);
    label("Label3", 2, m_frame1, "Placeholders: %d - date, %t - date and time,", 120, 1080, 5000);
    label("Label3", 3, m_frame1, " %r - routime name, %u - User Id", 120, 1320, 5000);
    m_chkInc = check(ControlOf("include"), "Include module name for private routines", 1620, m_frame1);
    m_chkLine = check(ControlOf("line"), "Include Line number", 1890, m_frame1);
    m_chkDebug = check(ControlOf("debug"), "Insert Debug.Assert", 2160, m_frame1);
    m_chkPrint = check(ControlOf("print"), "Insert Debug.Print", 2430, m_frame1);
    m_chkMenu = check(ControlOf("menu"), "Individual Menu Items", 2700, m_frame1);
    m_chkMenu->SetToolTipText("this requries that the add-in is restarted");
    m_chkAfter = check(ControlOf("after"), "Insert Standard Text after On Error block", 2970, m_frame1);
    label("lblAdd", -1, m_frame1, "Standard text to be inserted at the top a routine:", 120, 3300, 5000);
    m_txtAdd = text(ControlOf("add"), m_frame1, 120, 3570, 5040);
    m_txtAdd->SetHeight(810);
    m_txtAdd->SetMultiLine(true);
    m_txtAdd->SetScrollBars(3);

    m_frame3[0] = &Add<ui::Frame>("Frame3", 0, page);
    m_frame3[0]->SetCaption("Indenting Options");
    m_frame3[0]->Move(5580, 120, 3300, 1800);
    m_chkSelect = check(ControlOf("select"), "Extra indent for Case within Select", 300, m_frame3[0]);
    // The helper's width of 4800 would run past this frame, which is 3300 wide.
    m_chkSelect->SetWidth(3000);
    // The position in this array is the number stored for the setting: ChosenComment returns it
    // and GetFormSettings selects by it. Reordering the captions would change what saved settings
    // mean.
    const char* comments[4] = {"Leave comments alone", "Indent comments with code",
                               "Leave comments starting in column 1", "Make comments start in column 1"};
    for (int32_t i = 0; i < 4; ++i) {
        m_optCom[i] = &Add<ui::OptionButton>(ControlOf("comment"), i, m_frame3[0]);
        m_optCom[i]->SetCaption(comments[i]);
        m_optCom[i]->Move(120, 630 + 270 * i, 3000, 255);
    }

    label("Label3", 4, page, "Text for comment: ", 5580, 2040, 3300);
    m_txtComment = text(ControlOf("insert"), page, 5580, 2310, 3300);

    m_frame3[1] = &Add<ui::Frame>("Frame3", 1, page);
    m_frame3[1]->SetCaption("Close Windows...");
    m_frame3[1]->Move(5580, 2760, 3300, 1860);
    m_lstWindows = &Add<ui::ListBox>(ControlOf("forms"), -1, m_frame3[1]);
    m_lstWindows->SetStyle(1);
    m_lstWindows->Move(120, 270, 3060, 1470);
    // A row's position is its position in the closing mask, so "Browser", row 2, answers to the
    // third character. Adding a type anywhere but at the end would shift the meaning of saved
    // masks.
    for (const char* type : kWindowTypes)
        m_lstWindows->AddItem(type);

    m_cmdSaveError = &Add<ui::CommandButton>(ui::names::kSave, -1, page);
    m_cmdSaveError->SetCaption("&Save");
    m_cmdSaveError->Move(120, 4740, 1200, 375);
    m_cmdDefaults = &Add<ui::CommandButton>(ui::names::kDefaults, -1, page);
    m_cmdDefaults->SetCaption("Defaults");
    m_cmdDefaults->Move(1440, 4740, 1200, 375);
    for (ui::CommandButton* button : {m_cmdSaveError, m_cmdDefaults})
        button->SetToolTipText("Save the settings");
}

// Connects the events once the controls exist. The handlers of the setting controls' changes lead
// to CheckForChange, and each passes its own name, so that an error report tells which event
// failed.
void frmQZAddIn::WireOptionsPage() {
    m_txtRoutine->OnChange = [this] { OptionChanged("frmQZAddIn.txtRoutine_Change"); };
    m_txtError->OnChange = [this] { OptionChanged("frmQZAddIn.txtError_Change"); };
    m_txtAdd->OnChange = [this] { OptionChanged("frmQZAddIn.txtAdd_Change"); };
    m_txtComment->OnChange = [this] { OptionChanged("frmQZAddIn.txtComment_Change"); };
    m_chkInc->OnClick = [this] { OptionChanged("frmQZAddIn.chkInc_Click"); };
    m_chkLine->OnClick = [this] { OptionChanged("frmQZAddIn.chkLine_Click"); };
    m_chkDebug->OnClick = [this] { OptionChanged("frmQZAddIn.chkDebug_Click"); };
    m_chkPrint->OnClick = [this] { OptionChanged("frmQZAddIn.chkPrint_Click"); };
    m_chkMenu->OnClick = [this] { OptionChanged("frmQZAddIn.chkMenu_Click"); };
    m_chkAfter->OnClick = [this] { OptionChanged("frmQZAddIn.chkAfter_Click"); };
    m_chkSelect->OnClick = [this] { OptionChanged("frmQZAddIn.chkSelect_Click"); };
    for (ui::OptionButton* option : m_optCom)
        option->OnClick = [this] { OptionChanged("frmQZAddIn.optCom_Click"); };
    m_lstWindows->OnItemCheck = [this](int32_t item) { lstWindows_ItemCheck(item); };
    m_txtError->OnGotFocus = [this] { HiLightOnFocus("frmQZAddIn.txtError_GotFocus", *m_txtError); };
    m_txtRoutine->OnGotFocus = [this] { HiLightOnFocus("frmQZAddIn.txtRoutine_GotFocus", *m_txtRoutine); };
    m_txtComment->OnGotFocus = [this] { HiLightOnFocus("frmQZAddIn.txtComment_GotFocus", *m_txtComment); };
    m_cmdSaveError->OnClick = [this] { cmdSaveError_Click(); };
    m_cmdDefaults->OnClick = [this] { cmdDefaults_Click(); };
}

// Returns 0 to 3, or 4 when no button is chosen. DiffersFromStore sees 4 as different from any
// valid stored number, and SaveToStore writes nothing for it.
int32_t frmQZAddIn::ChosenComment() const {
    for (int32_t i = 0; i < 4; ++i)
        if (m_optCom[i]->Value()) return i;
    return 4;
}

// Fills the page mostly from m_context, so AddIn::GetSettings must have loaded the context before.
// An error stops the filling where it occurs and leaves the later controls as they were.
void frmQZAddIn::GetFormSettings() {
    vb::Frame frame("frmQZAddIn.GetFormSettings");
    // Filled in this order, each at its step (error and routine share one).
    static constexpr std::pair<const char*, int32_t> kShown[] = {
        {"add", 1},   {"after", 2}, {"error", 3}, {"routine", 3}, {"include", 4}, {"line", 5},
        {"debug", 6}, {"print", 7}, {"menu", 8},  {"select", 9},  {"insert", 10}};
    for (const auto& [key, step] : kShown) {
        frame.Step(step);
        const AddIn::SettingSpec& s = AddIn::SettingOf(key);
        // The table row tells the control's type: a set text member pointer means a text box.
        // Otherwise the number pointer is used and must be set, since a null one cannot be
        // dereferenced.
        if (s.text)
            Get<ui::TextBox>(s.control).SetText(m_context.*s.text);
        else
            Get<ui::CheckBox>(s.control).SetValue(m_context.*s.number);
    }
    frame.Step(11);
    // Values 0 to 3 choose a button and higher ones leave the buttons as they are. A negative
    // value fails with error 340, as a missing control array element does, before the window list
    // is filled.
    if (const int16_t comment = m_context.g_iComment; comment <= 3) {
        if (comment < 0)
            vb::Raise(340, "Control array element '" + std::to_string(comment) + "' doesn't exist");
        m_optCom[comment]->SetValue(true);
    }
    frame.Step(12);
    // The mask comes from the store itself: the window list is the user's even when the table fixes the rest.
    const AddIn::SettingSpec& forms = AddIn::SettingOf("forms");
    const std::string mask = AddIn::StoreGet(forms.key, AddIn::DefaultOf(forms));
    frame.Step(13);
    // A row beyond the end of the mask is unticked: "101" ticks rows 0 and 2 and clears the
    // others. Characters other than 1 also count as unticked.
    for (int32_t i = 0; i < m_lstWindows->ListCount(); ++i)
        m_lstWindows->SetChecked(i,
                                 static_cast<size_t>(i) < mask.size() && mask[static_cast<size_t>(i)] == '1');
}

bool frmQZAddIn::DiffersFromStore(const AddIn::SettingSpec& s) const {
    switch (s.kind) {
    case AddIn::SettingKind::Text:
    case AddIn::SettingKind::MultiLineText:
        return Get<ui::TextBox>(s.control).Text() != AddIn::GetMySetting(m_context, s.key, s.id);
    case AddIn::SettingKind::YesNo:
        // Compared as numbers, so a stored "1" and "1.0" are the same state. Text that is no
        // number raises error 13, which passes out through CheckForChange.
        return Get<ui::CheckBox>(s.control).Value() !=
               StoredNumber(AddIn::GetMySetting(m_context, s.key, s.id));
    case AddIn::SettingKind::Comment:
        // No numeric test here: text that is no number reads as 0, the first button, instead of
        // failing.
        return ChosenComment() != vb::Val(AddIn::GetMySetting(m_context, s.key, s.id));
    case AddIn::SettingKind::Forms:
        return Get<ui::ListBox>(s.control).Tag() != AddIn::StoreGet(s.key, AddIn::DefaultOf(s));
    }
    return false;
}

void frmQZAddIn::CheckForChange() {
    vb::Frame frame("frmQZAddIn.CheckForChange");
    // While the window is hidden nothing is compared, so change events raised by filling the
    // controls then leave the Save button as it is.
    if (!Visible()) return;
    // Compared in this order, a step per group, up to the first difference:
    // a stored number that is none fails only when it is reached.
    static constexpr std::initializer_list<const char*> kCompared[] = {
        {"error", "routine"},
        {"include", "line", "debug", "print", "menu", "after"},
        {"add"},
        {"comment"},
        {"forms"},
        {"select", "insert"}};
    bool differs = false;
    int32_t step = 1;
    for (const auto& group : kCompared) {
        frame.Step(step++);
        // Once one key differs, || skips the remaining comparisons. If "include" differs, a stored
        // "line" of "abc" goes unread; if everything before "line" matches, it raises error 13 and
        // the button keeps its state.
        for (const char* key : group)
            differs = differs || DiffersFromStore(AddIn::SettingOf(key));
    }
    frame.Step(step);
    m_cmdSaveError->SetEnabled(differs);
}

void frmQZAddIn::OptionChanged(const char* handlerName) {
    try {
        CheckForChange();
    } catch (...) {
        Error::ReportCaught(handlerName);
    }
}

void frmQZAddIn::lstWindows_ItemCheck(int32_t /*item*/) {
    try {
        // The mask is rebuilt from every row, so the item that changed is not needed; 16 rows give
        // 16 characters.
        std::string mask;
        mask.reserve(static_cast<size_t>(m_lstWindows->ListCount()));
        for (int32_t i = 0; i < m_lstWindows->ListCount(); ++i)
            mask += m_lstWindows->Checked(i) ? '1' : '0';
        // The tag must be set before CheckForChange, because DiffersFromStore compares the tag,
        // not the ticks, with the store.
        m_lstWindows->SetTag(std::move(mask));
        CheckForChange();
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.lstWindows_ItemCheck");
    }
}

void frmQZAddIn::HiLightOnFocus(const char* handlerName, ui::TextBox& box) {
    try {
        Common32::HiLight(box);
    } catch (...) {
        Error::ReportCaught(handlerName);
    }
}

void frmQZAddIn::SaveToStore(const AddIn::SettingSpec& s) {
    switch (s.kind) {
    case AddIn::SettingKind::Text:
    case AddIn::SettingKind::MultiLineText:
        AddIn::StoreSave(s.writtenKey, Get<ui::TextBox>(s.control).Text());
        break;
    case AddIn::SettingKind::YesNo:
        AddIn::StoreSave(s.writtenKey, std::to_string(Get<ui::CheckBox>(s.control).Value()));
        break;
    case AddIn::SettingKind::Comment:
        // With no button chosen the number is 4, and the stored value stays untouched.
        if (const int32_t comment = ChosenComment(); comment < 4)
            AddIn::StoreSave(s.writtenKey, std::to_string(comment));
        break;
    case AddIn::SettingKind::Forms: {
        const std::string& mask = Get<ui::ListBox>(s.control).Tag();
        // Written even when empty, so the key has been set by the time the delete below removes
        // it.
        AddIn::StoreSave(s.writtenKey, mask);
        // An untouched list leaves the mask to its default.
        if (mask.empty()) AddIn::StoreDeleteKey(s.writtenKey);
        break;
    }
    }
}

// Saves every setting the page shows, whether changed or not. An error skips the rest of the
// writes, the reload and the disabling, so the button stays as it was and the save can be
// repeated.
void frmQZAddIn::cmdSaveError_Click() {
    try {
        // Written in this order: a save that fails half way keeps what came before.
        static constexpr const char* kSaved[] = {"add",     "insert", "error", "routine", "include",
                                                 "line",    "debug",  "print", "menu",    "after",
                                                 "comment", "forms",  "select"};
        for (const char* key : kSaved)
            SaveToStore(AddIn::SettingOf(key));
        AddIn::GetSettings(m_context);
        m_cmdSaveError->SetEnabled(false);
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.cmdSaveError_Click");
    }
}

void frmQZAddIn::cmdDefaults_Click() {
    try {
        // A store that has no section yet is already at its defaults.
        if (!vb::ResumeNext([] { AddIn::StoreDeleteSection(); })) vb::Err().Clear();
        AddIn::Main();
        // The context must be reloaded before GetFormSettings, which copies from it; the other way
        // round the controls would show the old values.
        AddIn::GetSettings(m_context);
        GetFormSettings();
        // Comes last because the window is normally visible here: change events raised by the
        // filling pass the Visible test in CheckForChange and may enable the button while the page
        // is half filled.
        m_cmdSaveError->SetEnabled(false);
    } catch (...) {
        Error::ReportCaught("frmQZAddIn.cmdDefaults_Click");
    }
}
