#pragma once
// What each setting accepts: `settings set` checks a typed value by these,
// and a project's settings file is checked by the same rules before the
// add-in reads it. The settings themselves stand in the add-in's table.
#include <optional>
#include <string>
#include <string_view>

#include "settings/setting_table.h"

namespace cli {

using AddIn::FindSetting;
using AddIn::IsNumeric;
using AddIn::SettingKeys;
using AddIn::SettingKind;
using AddIn::SettingSpec;

// What is wrong with `value` (the store's text: Windows-1252, lines joined
// by CR LF) as a value of the setting, saying which values it takes;
// nullopt when the options page takes it.
std::optional<std::string> ValueProblem(const SettingSpec& setting, std::string_view value);

} // namespace cli
