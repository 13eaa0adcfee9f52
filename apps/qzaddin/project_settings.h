#pragma once
// A project's own settings file (qzaddin.ini): where a run finds it, whether
// it may be used, and what it may hold.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/profile_file.h"

namespace cli {

inline constexpr const char* kProjectSettingsName = "qzaddin.ini";

using Warn = std::function<void(const std::string&)>;

// The project settings file that applies to the paths: `named` (--settings)
// when given, else the qzaddin.ini found from the first path's folder (a
// folder named: that folder) upwards, up to the root of the repository it
// lies in (outside a repository, its folder only); "" when there is none.
// A file found so is used only when nobody else could have put it there
// (platform/file_trust.h): otherwise it is skipped with a warning saying why.
// Exit 3 for a named file that is not there, or for paths whose projects find
// different files.
std::filesystem::path ProjectSettingsFile(const std::vector<std::string>& paths, const std::string& named,
                                          const Warn& warn);

// Checks what the file (`label` names it) sets, as `settings set` checks a
// value: exit 3 naming the line, the key and the values it takes for a value
// the options page would not take; a warning for a key that is no setting, a
// key given twice (the first counts) and a file without the add-in's section.
void CheckProjectSettings(const platform::ProfileFile& file, const std::string& label, const Warn& warn);

} // namespace cli
