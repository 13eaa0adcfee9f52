#pragma once
#include <string>
// Start-up: registration in the IDE's add-in list, and the version stamp
// that resets the settings of versions older than 3.2.0.

namespace AddIn {

inline constexpr const char* kProgId = "qzAddIn2.ErrorHandle";
inline constexpr const char* kAddInListFile = "vbaddin.ini";
inline constexpr const char* kAddInListSection = "Add-Ins32";
// The key of the version stamp in the settings section.
inline constexpr const char* kVersionKey = "Version";

// Started on its own (start mode 0): registers and ends. Started for the IDE:
// checks the stamp, wipes stale settings, stamps the running version.
// Ignores every failure.
void Main();

// Writes qzAddIn2.ErrorHandle=0 under [Add-Ins32] in vbaddin.ini; failures ignored.
void RegisterAddIn();

// "major.minor.revision" of the running program.
std::string VersionStamp();

} // namespace AddIn
