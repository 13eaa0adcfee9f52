#pragma once
// Every setting once: its key, where its default stands, what it holds, the
// value it fills, the options page's control that shows it and what the
// command line says of it. The store, the reset, the options page, the
// command line's settings command and its help all read this table.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace AddIn {

struct AddInContext;

enum class SettingKind { Text, MultiLineText, YesNo, Comment, Forms };

struct SettingSpec {
    const char* key;        // as the store is read by it
    const char* writtenKey; // as the options page writes it (two differ in capitals)
    int id;                 // the string-table entry of its default; 0 for the mask, which has none
    SettingKind kind;
    std::string AddInContext::*text; // the context's value it fills, for a text
    int16_t AddInContext::*number;   // ... for a number
    const char* control;             // the options page's control ("optCom" is the array of four)
    const char* help;                // the command line's description, the default in brackets
};

// In the order of their string-table entries, the mask last.
std::span<const SettingSpec> SettingTable();
// The setting of that key (letter case ignored, as the store compares keys); nullptr when there is none.
const SettingSpec* FindSetting(std::string_view key);
// The setting of a key the add-in itself uses; error 5 for one the table lacks.
const SettingSpec& SettingOf(std::string_view key);
// "routine, error, ...": every key, for messages.
std::string SettingKeys();

bool IsNumeric(SettingKind kind);

// The value the setting holds in `context`, as text.
std::string ValueOf(const SettingSpec& setting, const AddInContext& context);
// The default: its string-table entry (trimmed), or the mask's default.
std::string DefaultOf(const SettingSpec& setting);

} // namespace AddIn
