#pragma once
// The texts of the standard error-handling block, for every pass that writes,
// finds or steps over it. Prose that names them (messages, the example page)
// stays where it is written.
#include <string>
#include <string_view>

namespace AddIn {

inline constexpr std::string_view kOnErrorStatement = "On Error GoTo Error_Routine";
// Any handler statement: the insertion refuses a routine with one, the numberer leaves it unnumbered.
inline constexpr std::string_view kAnyOnError = "On Error ";
inline constexpr std::string_view kExitLabelName = "Exit_Routine";
inline constexpr std::string_view kExitLabel = "Exit_Routine:";
inline constexpr std::string_view kErrorLabel = "Error_Routine:";
inline constexpr std::string_view kResumeLine = "Resume Exit_Routine";

// Class_Terminate of a class keeps a pending error across the object's end,
// through two routines of the user's project.
inline constexpr std::string_view kClassTerminate = "Class_Terminate";
inline constexpr std::string_view kErrorSave = "ErrorSave";
inline constexpr std::string_view kErrorRestore = "ErrorRestore";
// Its header's lines without their indent (the save call stands one level
// deeper than the rest), and its tail, the restore call alone.
inline constexpr std::string_view kClassTerminateHeaderLines[] = {"If Err.Number <> 0 Then", kErrorSave,
                                                                  "End If", "On Error Resume Next"};
inline constexpr std::string_view kClassTerminateAction = kErrorRestore;

// The comments around the standard text.
inline constexpr const char* kStartMarker = " +++ added by qzaddin2 start +++";
inline constexpr const char* kEndMarker = " +++ added by qzaddin2 end +++";

inline std::string MarkerLine(const char* marker) {
    return "'" + std::string(120, '-') + marker + " don't delete or change this line";
}

} // namespace AddIn
