/*
 * Answers a setting from two layers: a built-in string table with the defaults, and a per-user
 * store that is asked for most settings only when table entry 1 is "1". GetSettings passes the
 * values through this choice and leaves them, converted, in the process-wide variables, from which
 * the style structs are later filled. The Store functions fix the application and section, so
 * their callers pass only a key.
 */
#include "settings/settings.h"

#include <map>

#include "errors/vb_error.h"
#include "platform/services.h"
#include "settings/globals.h"
#include "util/vbstring.h"

// Numbers go to 0 and texts to empty, not to the table's defaults, so GetSettings has to run again
// before the settings count, and ReadInTidy before the keyword lists do. The IDE object is only
// let go, not deleted.
void ResetGlobals() {
    g_VBInst = nullptr;
    g_sRoutine.clear();
    g_sError.clear();
    g_sAdd.clear();
    g_iInclude = g_iLine = g_iDebug = g_iPrint = g_iMenu = g_iSelect = g_iComment = g_iAfter = 0;
    g_sInsert.clear();
    g_sForms.clear();
    g_sOpeners.clear();
    g_sClosers.clear();
    g_sDeclOpeners.clear();
    g_sDeclClosers.clear();
    m_vOverride.reset();
}

namespace AddIn {
namespace {

// The string table, stored texts exactly as written (reads trim them).
const std::map<int, std::string>& StringTable() {
    // Entries 1 to 13 are the values; 101 to 113 explain them, each under its value's number plus
    // 100.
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
    // Entry 4, a single blank, comes back as empty text because of this trim.
    return vb::Trim(it->second);
}

std::string StoreGet(std::string_view key, std::string_view defaultValue) {
    auto value = platform::Settings().Get(platform::App().exeName, kSettingsSection, key);
    // Only a missing value takes the default; one saved as empty text comes back empty.
    return value ? *value : std::string(defaultValue);
}
void StoreSave(std::string_view key, std::string_view value) {
    platform::Settings().Save(platform::App().exeName, kSettingsSection, key, value);
}
void StoreDeleteKey(std::string_view key) {
    platform::Settings().DeleteKey(platform::App().exeName, kSettingsSection, key);
}
void StoreDeleteSection() {
    platform::Settings().DeleteSection(platform::App().exeName, kSettingsSection);
}

std::string GetMySetting(std::string_view key, int id) {
    vb::Frame frame("AddIn.GetMySetting");
    frame.Step(1);
    // Worked out on the first call and kept until ResetGlobals clears it.
    if (!m_vOverride) m_vOverride = LoadRes(1) == "1";
    frame.Step(2);
    // LoadRes runs before the store is asked, so an unknown id raises 326 even when the key has a
    // stored value.
    if (*m_vOverride) return StoreGet(key, LoadRes(id));
    return LoadRes(id);
}

void GetSettings() {
    vb::Frame frame("AddIn.GetSettings");
    frame.Step(1);
    const bool fromStore = vb::UCase(LoadRes(1)) == "1";
    auto read = [&](std::string_view key, int id) { return fromStore ? GetMySetting(key, id) : LoadRes(id); };
    frame.Step(2);
    g_sAdd = read("add", 4);
    frame.Step(3);
    // Values are assigned one by one: should a conversion raise here, g_sAdd is already new while
    // the settings below keep their old values. The step number marks the setting being read.
    g_iAfter = vb::CInt(read("after", 13));
    frame.Step(4);
    g_sError = read("error", 3);
    frame.Step(5);
    g_sRoutine = read("routine", 2);
    frame.Step(6);
    g_iInclude = vb::CInt(read("include", 5));
    frame.Step(7);
    g_iLine = vb::CInt(read("line", 6));
    frame.Step(8);
    g_iDebug = vb::CInt(read("debug", 7));
    frame.Step(9);
    g_iPrint = vb::CInt(read("print", 8));
    frame.Step(10);
    g_iMenu = vb::CInt(read("menu", 9));
    frame.Step(11);
    g_iSelect = vb::CInt(read("select", 10));
    frame.Step(12);
    g_sInsert = read("insert", 11);
    frame.Step(13);
    g_iComment = vb::CInt(read("comment", 12));
    frame.Step(14);
    // This one has no table entry, so it bypasses the override flag and comes from the store or
    // the fixed mask.
    g_sForms = StoreGet("forms", kDefaultFormsMask);
}

} // namespace AddIn
