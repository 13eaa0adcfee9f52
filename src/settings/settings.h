#pragma once
// The settings store: defaults from the string table, the user's values
// from the platform's per-user store, section "ErrorHandling".
#include <string>
#include <string_view>

namespace AddIn {

struct AddInContext;

inline constexpr const char* kSettingsSection = "ErrorHandling";
inline constexpr const char* kDefaultFormsMask = "1111110111111110";

// String-table entry `id`, trimmed of blanks; error 326 for an id the table lacks.
std::string LoadRes(int id);

// One setting: the store's value for `key` (default LoadRes(id)) when the
// override flag (entry 1) is on; otherwise LoadRes(id) alone. The flag is
// read once per context and kept in it.
std::string GetMySetting(AddInContext& context, std::string_view key, int id);

// Reads every setting into `context`.
void GetSettings(AddInContext& context);

// The store's value in the add-in's section (application = the executable's name).
std::string StoreGet(std::string_view key, std::string_view defaultValue);
void StoreSave(std::string_view key, std::string_view value);
void StoreDeleteKey(std::string_view key);
void StoreDeleteSection();

} // namespace AddIn
