/*
 * Describes the add-in's settings as rows of one constant table and answers questions about them.
 * A row reaches its value through a pointer to a member of AddInContext, so callers can read or
 * fill a context without naming the field. Lookups by key hand out rows of the table, and ValueOf
 * and DefaultOf then turn a row into its current or its default text.
 */
#include "settings/setting_table.h"

#include "errors/vb_error.h"
#include "settings/context.h"
#include "settings/settings.h"
#include "util/vbstring.h"

namespace AddIn {
namespace {

using K = SettingKind;

// A row sets either the text or the number pointer and leaves the other null, in step with its
// kind: YesNo and Comment rows have a number, the others a text. ValueOf and GetSettings choose by
// the text pointer alone, so a row with neither would dereference null.
const SettingSpec kSettings[] = {
    {"routine", "Routine", 2, K::Text, &AddInContext::g_sRoutine, nullptr, "txtRoutine",
     "the name of the error-logging routine the handlers call (ErrorLog)"},
    {"error", "Error", 3, K::Text, &AddInContext::g_sError, nullptr, "txtError",
     "its parameters; %r stands for the routine's name (\"%r\")"},
    {"add", "add", 4, K::MultiLineText, &AddInContext::g_sAdd, nullptr, "txtAdd",
     "standard text written at the top of every handled routine (none)"},
    {"include", "include", 5, K::YesNo, nullptr, &AddInContext::g_iInclude, "chkInc",
     "put the module's name before a private routine's name (1)"},
    {"line", "line", 6, K::YesNo, nullptr, &AddInContext::g_iLine, "chkLine",
     "pass the line number (Erl) to the error source (1)"},
    {"debug", "debug", 7, K::YesNo, nullptr, &AddInContext::g_iDebug, "chkDebug",
     "write a Debug.Assert False line into each handler (1)"},
    {"print", "print", 8, K::YesNo, nullptr, &AddInContext::g_iPrint, "chkPrint",
     "write a Debug.Print line into each handler (0)"},
    {"menu", "menu", 9, K::YesNo, nullptr, &AddInContext::g_iMenu, "chkMenu",
     "one menu entry per command in the pop-up menus (1), or all under one menu (0)"},
    {"select", "select", 10, K::YesNo, nullptr, &AddInContext::g_iSelect, "chkSelect",
     "indent Case one step more inside Select Case (1)"},
    {"insert", "insert", 11, K::Text, &AddInContext::g_sInsert, nullptr, "txtComment",
     "the comment stamp's text; %d is the date, %u the user (' %d %u:)"},
    {"comment", "comment", 12, K::Comment, nullptr, &AddInContext::g_iComment, "optCom",
     "how tidy indents comments: 0 leave them, 1 with the code, 2 leave those in column 1, 3 move them to "
     "column 1 (1)"},
    {"after", "after", 13, K::YesNo, nullptr, &AddInContext::g_iAfter, "chkAfter",
     "write the standard text after the On Error GoTo line (1), or before it (0)"},
    {"forms", "forms", 0, K::Forms, &AddInContext::g_sForms, nullptr, "lstWindows",
     "which window types the IDE's windows menu lists: sixteen 0s and 1s (1111110111111110)"},
};

} // namespace

std::span<const SettingSpec> SettingTable() {
    return kSettings;
}

// The pointer leads into the static table, so it stays valid and the caller does not own it.
const SettingSpec* FindSetting(std::string_view key) {
    for (const SettingSpec& s : kSettings)
        if (vb::TextEqual(key, s.key)) return &s;
    return nullptr;
}

// For keys fixed in the code, where a missing row is an error; FindSetting answers the same case
// with nullptr.
const SettingSpec& SettingOf(std::string_view key) {
    if (const SettingSpec* s = FindSetting(key)) return *s;
    vb::Raise(vb::errnum::InvalidCall, "no setting named " + std::string(key));
}

std::string SettingKeys() {
    std::string keys;
    // The separator is left out while the list is still empty, so the text starts with "routine"
    // and goes on ", error".
    for (const SettingSpec& s : kSettings)
        keys += std::string(keys.empty() ? "" : ", ") + s.key;
    return keys;
}

// True for just the kinds whose rows fill a number; a new numeric kind has to be added here too.
bool IsNumeric(SettingKind kind) {
    return kind == SettingKind::YesNo || kind == SettingKind::Comment;
}

std::string ValueOf(const SettingSpec& setting, const AddInContext& context) {
    return setting.text ? context.*setting.text : std::to_string(context.*setting.number);
}

// Id 0 is what selects the mask: id 2 gives "ErrorLog" from the string table, while "forms" with
// id 0 gives kDefaultFormsMask. Another row with id 0 would get the mask as well.
std::string DefaultOf(const SettingSpec& setting) {
    return setting.id ? LoadRes(setting.id) : std::string(kDefaultFormsMask);
}

} // namespace AddIn
