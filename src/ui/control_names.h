#pragma once
// The names of the windows' controls that are found from outside the code
// that lays them out: the window driver, the statistics window (which reads
// the main window's project and module list), the progress display and the
// desktop IDE find them by these, and the layout adds them by the same.
#include <string>

namespace ui::names {

// frmQZAddIn
inline constexpr const char* kTabStrip = "TabStrip1";
inline constexpr const char* kOK = "cmdOK";
inline constexpr const char* kModuleToolbar = "Toolbar1";
inline constexpr const char* kRoutineToolbar = "Toolbar2";
inline constexpr const char* kList = "cmdList";
inline constexpr const char* kStatus = "cmdStatus";
inline constexpr const char* kStats = "cmdStats";
inline constexpr const char* kSave = "cmdSaveError";
inline constexpr const char* kDefaults = "cmdDefaults";

// frmQZAddIn's project drop-down, which the statistics window reads too.
inline constexpr const char* kProjects = "cboProjects";
// Both windows' module and routine lists.
inline constexpr const char* kModules = "lvModules";
inline constexpr const char* kRoutines = "lvRoutines";
// Both windows' progress bars: frame, percentage label, sliding frame and its label.
inline constexpr const char* kBarFrame = "fraCont";
inline constexpr const char* kBarText = "lblBack";
inline constexpr const char* kBarSlide = "fraSlide";
inline constexpr const char* kBarSlideText = "lblFront";

// frmStats
inline constexpr const char* kDetails = "cmdDetails";
inline constexpr const char* kClose = "cmdClose";

// "name(index)": an element of a control array.
inline std::string Element(const char* name, int index) {
    return std::string(name) + "(" + std::to_string(index) + ")";
}

} // namespace ui::names
