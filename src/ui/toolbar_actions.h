#pragma once
// The buttons of frmQZAddIn's two action toolbars: Toolbar1 acts on every
// routine of the selected module, Toolbar2 on the marked routines. A button
// shows the image of its action's number.
#include <cstdint>

enum class ToolbarAction : int32_t {
    AddErrorHandling = 1,
    ReplaceErrorHandling,
    RemoveErrorHandling,
    AddLineNumbers,
    RemoveLineNumbers,
    Indent,
    DeleteRoutine // Toolbar2 only
};

struct ToolbarButtonSpec {
    ToolbarAction action;
    const char* key;
    const char* tip; // the window's own texts, spelling and all
};

inline constexpr ToolbarButtonSpec kModuleButtons[] = {
    {ToolbarAction::AddErrorHandling, "AddEH_Mod", "Add Error Hanlding"},
    {ToolbarAction::ReplaceErrorHandling, "RepEH_Mod", "Repalce Error Handling"},
    {ToolbarAction::RemoveErrorHandling, "Remove_EH_MOD", "Remove Error Handling"},
    {ToolbarAction::AddLineNumbers, "ADD_Line_MOD", "Add Line Numbers"},
    {ToolbarAction::RemoveLineNumbers, "Remove_Line_Mod", "Remove Line Numbers"},
    {ToolbarAction::Indent, "Tidy_Up_Mod", "Indent Code"},
};
inline constexpr ToolbarButtonSpec kRoutineButtons[] = {
    {ToolbarAction::AddErrorHandling, "InsertEH", "Add Error Handling"},
    {ToolbarAction::ReplaceErrorHandling, "ReplaceEH", "Replace Error Handling"},
    {ToolbarAction::RemoveErrorHandling, "RemoveEH", "Remove Error Handling"},
    {ToolbarAction::AddLineNumbers, "AddLine", "Add Line Number"},
    {ToolbarAction::RemoveLineNumbers, "DelLine", "Remove Line Numbers"},
    {ToolbarAction::Indent, "TidyRoutine", "Indent Code"},
    {ToolbarAction::DeleteRoutine, "DeleteRoutine", "Delete Routine"},
};

inline constexpr int32_t ImageOf(ToolbarAction action) {
    return static_cast<int32_t>(action);
}
