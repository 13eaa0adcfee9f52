#pragma once
// frmStats: the statistics window. It counts the lines of the modules that
// the main window lists for its chosen project (total, declaration, blank,
// comment and code lines, and routines, per module with a totals row) and,
// on request, the same figures per routine of one module. It reads code
// only through the IDE object model and changes nothing.
//
// Opening it: the main window's "&Details" button calls
//     frmStats::ShowFor(mainWindow, vbinst);
// with the main window's form and the IDE root it works in. The window reads the main window's
// "cboProjects" text (the project) and the rows of its "lvModules" (the
// modules, in their present order). Each call makes a fresh window, shows it
// modally (it counts at its first focus, as soon as it is shown), and drops it
// when the showing ends. A modal driver reaches the shown window as the
// ui::Form it is handed (a frmStats).
#include <cstdint>
#include <string>

#include "ui/control_names.h"
#include "ui/controls/controls.h"

namespace vbide {
class CodeModule;
class VBE;
} // namespace vbide

class frmStats : public ui::Form {
public:
    static constexpr const char* kTotalRow = " <Total>";

    static void ShowFor(ui::Form& mainWindow, vbide::VBE* vbinst);

    // `vbinst` may be null: the count then fails as a missing object does (error 91).
    frmStats(ui::Form& mainWindow, vbide::VBE* vbinst);

    // The progress bar: its maximum, and the drawing of a value.
    void Progress1Max(int32_t value);
    void Progress1Value(int32_t value);
    void DoProgress(int32_t value);

    // Blank and comment lines among lines start .. end - 1 of the module, read in one request.
    void CountLines(vbide::CodeModule& cm, int32_t startLine, int32_t endLine, int32_t& comment,
                    int32_t& blank);
    // Fills the module list.
    void DoStats();

    ui::ListView& lvModules = Add<ui::ListView>(ui::names::kModules);
    ui::ListView& lvRoutines = Add<ui::ListView>(ui::names::kRoutines);
    ui::CommandButton& cmdDetails = Add<ui::CommandButton>(ui::names::kDetails);
    ui::CommandButton& cmdClose = Add<ui::CommandButton>(ui::names::kClose);
    ui::Frame& fraCont = Add<ui::Frame>(ui::names::kBarFrame);
    ui::Label& lblBack = Add<ui::Label>(ui::names::kBarText, -1, &fraCont);
    ui::Frame& fraSlide = Add<ui::Frame>(ui::names::kBarSlide, -1, &fraCont);
    ui::Label& lblFront = Add<ui::Label>(ui::names::kBarSlideText, -1, &fraSlide);

private:
    void Form_Load();
    void Form_Activate();
    void lvModules_GotFocus();
    void lvModules_ItemClick(ui::ListItem& item);
    void lvModules_DblClick();
    void lvModules_ColumnClick(ui::ColumnHeader& header);
    void lvRoutines_ColumnClick(ui::ColumnHeader& header);
    void cmdDetails_Click();
    void cmdClose_Click();

    void Layout();
    std::string ChosenProject() const;

    ui::Form& m_main;
    vbide::VBE* m_vbinst;
    int32_t m_progressMax = 0;
    bool m_counted = false;
    std::string m_moduleClicked;
    std::string m_moduleDetailed;
    ui::ListItem* m_totalRow = nullptr;
};
