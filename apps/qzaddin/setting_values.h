#pragma once
// The settings a user may set, as the options page holds them, and what each
// accepts: `settings set` checks a typed value by these, and a project's
// settings file is checked by the same rules before the add-in reads it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

enum class SettingKind { Text, MultiLineText, YesNo, Comment, Forms };

struct SettingSpec {
    const char* key;     // as the settings store names it
    const char* control; // the options page's control
    SettingKind kind;
};

// In the order the store's defaults are listed.
std::span<const SettingSpec> Settings();
// The setting of that key (letter case ignored); nullptr when there is none.
const SettingSpec* FindSetting(std::string_view key);
// "routine, error, ...": every key, for messages.
std::string SettingKeys();

bool IsNumeric(SettingKind kind);

// What is wrong with `value` (the store's text: Windows-1252, lines joined
// by CR LF) as a value of the setting, saying which values it takes;
// nullopt when the options page takes it.
std::optional<std::string> ValueProblem(const SettingSpec& setting, std::string_view value);

} // namespace cli
