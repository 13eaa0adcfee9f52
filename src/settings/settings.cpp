/*
 * Loads the add-in's settings into a context and wraps the per-user store for the rest of the
 * code. Defaults come from a built-in string table, whose entry 1 decides whether stored values
 * count at all. GetSettings walks the keys, takes each value from the store or the table, and
 * writes it through the member pointer of its row in the setting table. The store functions share
 * one application name and section, so what one saves the others read or delete.
 */
#include "settings/settings.h"

#include <map>

#include "errors/vb_error.h"
#include "platform/services.h"
#include "settings/context.h"
#include "settings/setting_table.h"
#include "util/vbstring.h"

namespace AddIn {
namespace {

// The string table, stored texts exactly as written (reads trim them).
const std::map<int, std::string>& StringTable() {
    // Built at the first call and kept, so the reference returned stays valid. Trimming in LoadRes
    // changes two defaults: entry 4, a single blank, becomes empty, and entry 11 loses its last
    // blank.
    static const std::map<int, std::string> table{
        {1, "1"},
        {2, "ErrorLog"},
        {3, "\"%r\""},
        {4, " "},
        {5, "1"},
        {6, "1"},
        {7, "1"},
        {8, "0"},
        {9, "1"},
        {10, "1"},
        {11, "' %d %u: "},
        {12, "1"},
        {13, "1"},
        {100, "Explanation of the above (where it's a yes/no answer I use 1 for yes and 0 for no)"},
        {101, " 1: whether the rest of the values can be overriden vaia the options tab"},
        {102, " 2: The name of the error logging routine"},
        {103, " 3: parameters for the routine"},
        {104, " 4: Additional text inserted at the top of the routine"},
        {105, " 5: include module name for private routines?"},
        {106, " 6: include line numbers?"},
        {107, " 7: insert Debug.Assert?"},
        {108, " 8: insert Debug.Print?"},
        {109, " 9: Individual menu ideas in the pop-up menus (1) or all options grouped under one menu (0)"},
        {110, "10: Extra indent for Case within a Select statement?"},
        {111, "11: text to be inserted with a comment"},
        {112, "12: how comment should be indented 0 - 3 (see the list under the options tab)"},
        {113, "13: should the additonal text (item 4) be inserted after the On Error Goto Error_Routine?"},
    };
    return table;
}

} // namespace

std::string LoadRes(int id) {
    vb::Frame frame("AddIn.LoadRes");
    frame.Step(1);
    const auto& table = StringTable();
    auto it = table.find(id);
    if (it == table.end()) vb::Raise(326, "Resource with identifier '" + std::to_string(id) + "' not found");
    return vb::Trim(it->second);
}

// The default stands in only for a value the store does not have; a stored empty text is returned
// as it is.
std::string StoreGet(std::string_view key, std::string_view defaultValue) {
    auto value = platform::Settings().Get(platform::App().exeName, kSettingsSection, key);
    return value ? *value : std::string(defaultValue);
}
void StoreSave(std::string_view key, std::string_view value) {
    platform::Settings().Save(platform::App().exeName, kSettingsSection, key, value);
}
void StoreDeleteKey(std::string_view key) {
    platform::Settings().DeleteKey(platform::App().exeName, kSettingsSection, key);
}
// Takes the version stamp along with the settings, since it is kept in this section too.
void StoreDeleteSection() {
    platform::Settings().DeleteSection(platform::App().exeName, kSettingsSection);
}

std::string GetMySetting(AddInContext& context, std::string_view key, int id) {
    vb::Frame frame("AddIn.GetMySetting");
    frame.Step(1);
    // Only an unset flag is read from the table; a fresh context has to be used for it to be read
    // again.
    if (!context.m_vOverride) context.m_vOverride = LoadRes(1) == "1";
    frame.Step(2);
    // The default is looked up before the store is asked, so an id the table lacks raises error
    // 326 even when the key has a stored value.
    if (*context.m_vOverride) return StoreGet(key, LoadRes(id));
    return LoadRes(id);
}

void GetSettings(AddInContext& context) {
    vb::Frame frame("AddIn.GetSettings");
    frame.Step(1);
    // With the flag off, values come straight from the table and GetMySetting is not called, which
    // leaves the context's cached flag unset.
    const bool fromStore = vb::UCase(LoadRes(1)) == "1";
    auto read = [&](std::string_view key, int id) {
        return fromStore ? GetMySetting(context, key, id) : LoadRes(id);
    };
    // Read in this order, each at its own step: a stored number that is none fails there.
    static constexpr const char* kReadOrder[] = {"add",   "after", "error", "routine", "include", "line",
                                                 "debug", "print", "menu",  "select",  "insert",  "comment"};
    // The twelve keys take steps 2 to 13, "add" being 2 and "comment" 13, and the mask takes 14.
    // Changing the order of the list changes which key a step number stands for.
    int32_t step = 2;
    for (const char* key : kReadOrder) {
        frame.Step(step++);
        const SettingSpec& s = SettingOf(key);
        std::string value = read(s.key, s.id);
        if (s.text)
            context.*s.text = std::move(value);
        else
            context.*s.number = vb::CInt(value);
    }
    frame.Step(step);
    // The mask is always the user's, whatever the override flag says.
    const SettingSpec& forms = SettingOf("forms");
    // DefaultOf is needed here because the mask's id is 0, which LoadRes would refuse.
    context.*forms.text = StoreGet(forms.key, DefaultOf(forms));
}

} // namespace AddIn
