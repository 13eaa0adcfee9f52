#pragma once
// frmQZAddIn: the add-in's full-screen window. Four pages on a tab strip
// (Information, Options, View and Insert, Example ErrorLog), the credit frame
// with the contact labels and "Close". Every control is found by its name
// (Get<T>("lvModules"), "pic(2)", "lblEmail(1)"), and every event handler is
// a public member, so the host, the command-line tool and tests drive the
// window exactly as a user would, headless. The toolbar buttons are keyed by
// their action ("AddEH_Mod", "InsertEH", ...), button n showing image n, with
// their text as the tool tip.
//
// The window's code is split by page: frm_qzaddin.cpp (controls and events),
// frm_qzaddin_layout.cpp (load, resize, tabs, display modes, progress bars),
// options_page.cpp, project_browser.cpp, routine_actions.cpp and
// example_page.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "codemodel/enumeration.h"
#include "ui/browser_rows.h"
#include "ui/controls/controls.h"
#include "ui/form_enable.h"
#include "ui/toolbar_actions.h"

namespace vbide {
class CodeModule;
class VBComponent;
} // namespace vbide

struct ModuleAction; // routine_actions.cpp
namespace AddIn {
struct AddInContext;
struct SettingSpec;
} // namespace AddIn

class frmQZAddIn : public ui::Form, public ui::StatusReporter {
public:
    // The window works by `context` (its IDE root, settings and keyword
    // tables), which outlives it; the root may be set after the window is made.
    explicit frmQZAddIn(AddIn::AddInContext& context);
    ~frmQZAddIn() override;

    AddIn::AddInContext& Context() const { return m_context; }

    // --- display modes: 0 none, 1 tool, 2 check; run once by the focus sink
    // after the window is shown.
    int32_t TheDisplayType = 0;

    // --- the two progress bars of the View and Insert page (write-only properties)
    void Progress1Max(int32_t max);
    void Progress2Max(int32_t max);
    void Progress1Value(int32_t value);
    void Progress2Value(int32_t value);

    // --- the project browser
    // The progress protocol: -1 means "no value" / "no new maximum".
    void DoStatus(int32_t a, int32_t b, int32_t max1, int32_t max2);
    // Called without arguments when a lock of the window ends: only lets pending messages run.
    void DoStatus() override;
    void ListProjects();
    void ListRoutines(const std::string& project, const std::string& module, bool justGetStatus, int16_t& iOK,
                      int16_t& iError, int16_t& iSome, int16_t& iMissing);
    void GetRoutine(const std::string& project, const std::string& module, const std::string& routine,
                    int32_t t);
    // The routine row's kind, from its record.
    int32_t ProcKind(const ui::ListItem& row);
    void ResetRoutines();
    void DoStatusNumbers();
    // The records behind the rows of lvRoutines and lvModules (error 5 for another row).
    const RoutineRecord& RoutineRecordOf(const ui::ListItem& row) const;
    const ModuleRecord& ModuleRecordOf(const ui::ListItem& row) const;

    // --- routine actions (the selected rows of lvRoutines)
    void InsertEH();
    void RemoveEH();
    void ReplaceEH();
    void AddLine();
    void DelLine();
    void TidyRoutine();
    void DeleteRoutine();
    // --- module actions (every routine of the selected module)
    void AddEH_Mod();
    void RepEH_Mod();
    void Remove_EH_MOD();
    void ADD_Line_MOD();
    void Remove_Line_Mod();
    void Tidy_Up_Mod();

    // --- options page
    void GetFormSettings();
    void CheckForChange();

    // --- example page and contact labels
    void RunShellExecute(const std::string& operation, const std::string& file, const std::string& parameters,
                         const std::string& directory, int32_t showCommand);
    // The example error-logging module shown on the last page.
    static const std::string& ExampleModuleText();

    // --- event handlers (each reports its own failure and returns normally)
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void Form_Unload();
    void TabStrip1_Click();
    void Picture1_GotFocus();
    void cmdOK_Click();

    void cboProjects_Click();
    void cmdList_Click();
    void cmdStatus_Click();
    void cmdStats_Click();
    void lvModules_ItemClick(ui::ListItem& item);
    void lvModules_ColumnClick(ui::ColumnHeader& column);
    void lvRoutines_ItemClick(ui::ListItem* item);
    void lvRoutines_ColumnClick(ui::ColumnHeader& column);

    void Toolbar1_ButtonClick(ui::ToolbarButton& button);
    void Toolbar2_ButtonClick(ui::ToolbarButton& button);

    void OptionChanged(const char* handlerName); // the Change/Click handlers of the page's controls
    void lstWindows_ItemCheck(int32_t item);
    void HiLightOnFocus(const char* handlerName, ui::TextBox& box);
    void cmdSaveError_Click();
    void cmdDefaults_Click();

    void cmdCopy_Click();
    void lblEmail_Click(int32_t index);

    // True once Form_Unload ran: the default instance is to be dropped.
    bool Released() const { return m_released; }

private:
    // Reports GetRoutineNames' progress on bar 2 while the window is loaded.
    class ListingProgress : public AddIn::ProgressSink {
    public:
        explicit ListingProgress(frmQZAddIn& form) : m_form(form) {}
        void Progress2Max(int32_t max) override;
        void Progress2Value(int32_t value) override;

    private:
        frmQZAddIn& m_form;
    };

    // Building the controls, page by page.
    void BuildWindow();
    void BuildInformationPage();
    void BuildOptionsPage();
    void BuildBrowserPage();
    void BuildExamplePage();
    void BuildToolbars();
    void BuildCreditFrame();
    void WireEvents();
    void WireOptionsPage();
    void WireBrowserPage();
    void WireExamplePage();

    void Display_Tool();
    void display_Check();
    void ChooseActiveProject();
    void DrawBar(int32_t bar, int32_t value);
    void ApplyOverrideSwitch(bool storeOverrides);
    int32_t ChosenComment() const;
    // The options page's control of the setting against the store, and into it.
    bool DiffersFromStore(const AddIn::SettingSpec& setting) const;
    void SaveToStore(const AddIn::SettingSpec& setting);

    // The code module of the module selected in lvModules.
    vbide::VBComponent& SelectedComponent();
    // Runs `work` on every marked routine row, reporting each row on bar 2.
    template <class Work> void ForMarkedRows(bool withProgress, bool withDeclarations, Work&& work);
    void MarkRows(bool (*wanted)(const RoutineRecord& routine), bool unmarkOthers);
    // Toolbar1's actions: mark the rows the action wants, run its routine action, clear the marks.
    void RunModuleAction(const ModuleAction& action);
    // AddLine, DelLine and TidyRoutine: one engine call per marked row.
    void RunRowAction(const char* frameName, bool withDeclarations,
                      void (*work)(const AddIn::AddInContext& context, vbide::CodeModule& module,
                                   const ui::ListItem& row, const RoutineRecord& record, int32_t kind));
    // A row's record is set as the row is drawn from it, and goes with the row.
    void ShowRoutine(ui::ListItem& row, RoutineRecord record);
    void SetRoutineStatus(ui::ListItem& row, AddIn::RoutineStatus status);
    void ShowModule(ui::ListItem& row, ModuleRecord record);
    void ClearRoutineRows();
    void ClearModuleRows();

    static const std::string& InformationRtf();

    AddIn::AddInContext& m_context;

    // Controls, by page.
    ui::TabStrip* m_tabStrip = nullptr;
    ui::Frame* m_pic[4] = {};
    ui::PictureBox* m_picture1 = nullptr;
    ui::Frame* m_frame2 = nullptr;
    ui::CommandButton* m_cmdOK = nullptr;
    ui::RichTextBox* m_richText = nullptr;
    ui::TextBox* m_text2 = nullptr;
    ui::Label* m_lblEmail[3] = {};

    ui::Frame* m_frame1 = nullptr;
    ui::Frame* m_frame3[2] = {};
    ui::TextBox* m_txtRoutine = nullptr;
    ui::TextBox* m_txtError = nullptr;
    ui::TextBox* m_txtAdd = nullptr;
    ui::TextBox* m_txtComment = nullptr;
    ui::CheckBox* m_chkInc = nullptr;
    ui::CheckBox* m_chkLine = nullptr;
    ui::CheckBox* m_chkDebug = nullptr;
    ui::CheckBox* m_chkPrint = nullptr;
    ui::CheckBox* m_chkMenu = nullptr;
    ui::CheckBox* m_chkAfter = nullptr;
    ui::CheckBox* m_chkSelect = nullptr;
    ui::OptionButton* m_optCom[4] = {};
    ui::ListBox* m_lstWindows = nullptr;
    ui::CommandButton* m_cmdSaveError = nullptr;
    ui::CommandButton* m_cmdDefaults = nullptr;

    ui::ComboBox* m_cboProjects = nullptr;
    ui::CommandButton* m_cmdStatus = nullptr;
    ui::CommandButton* m_cmdStats = nullptr;
    ui::CommandButton* m_cmdList = nullptr;
    ui::Frame* m_fraCont[2] = {};
    ui::Frame* m_fraSlide[2] = {};
    ui::Label* m_lblBack[2] = {};
    ui::Label* m_lblFront[2] = {};
    ui::Toolbar* m_toolbar1 = nullptr;
    ui::Toolbar* m_toolbar2 = nullptr;
    ui::ListView* m_lvModules = nullptr;
    ui::ListView* m_lvRoutines = nullptr;
    ui::TextBox* m_text1 = nullptr;

    ui::TextBox* m_txtErrText = nullptr;
    ui::CommandButton* m_cmdCopy = nullptr;

    // Window state.
    int16_t m_currentPage = 0;
    int32_t m_max[2] = {0, 0};     // bar maxima
    int32_t m_current[2] = {0, 0}; // bar values kept by DoStatus
    // The module row clicked last: rows are told apart by the listing they belong to.
    const ui::ListItem* m_lastModuleRow = nullptr;
    std::unordered_map<const ui::ListItem*, RoutineRecord> m_routineRecords;
    std::unordered_map<const ui::ListItem*, ModuleRecord> m_moduleRecords;
    uint64_t m_lastModuleListing = 0;
    uint64_t m_moduleListing = 0;
    bool m_released = false;
    ListingProgress m_progress{*this};
};
