#pragma once
// What one connection of the add-in works by: the IDE root, the settings,
// the indenter's keyword tables. The members keep the names the add-in's
// design gives these values. The host makes one at connection and passes it
// down; the passes take from it what they need.
#include <cstdint>
#include <optional>
#include <string>

#include "settings/style.h"

namespace vbide {
class VBE;
}

namespace AddIn {

struct AddInContext {
    // The IDE root object, kept from the connection on.
    vbide::VBE* g_VBInst = nullptr;

    // Settings, loaded by AddIn::GetSettings.
    std::string g_sRoutine; // "routine": the error-logging routine's name
    std::string g_sError;   // "error": its parameters
    std::string g_sAdd;     // "add": standard text at the top of a routine
    int16_t g_iInclude = 0; // "include": module name for private routines
    int16_t g_iLine = 0;    // "line": Erl in the raised source
    int16_t g_iDebug = 0;   // "debug": Debug.Assert line
    int16_t g_iPrint = 0;   // "print": Debug.Print line
    int16_t g_iMenu = 0;    // "menu": individual buttons (1) or one pop-up (0)
    int16_t g_iSelect = 0;  // "select": extra indent for Case within Select
    std::string g_sInsert;  // "insert": the comment stamp's text
    int16_t g_iComment = 0; // "comment": comment placement 0..3
    int16_t g_iAfter = 0;   // "after": standard text after the On Error line
    std::string g_sForms;   // "forms": the window-closing mask

    // The indentation keyword lists, read by Tidy::ReadInTidy.
    KeywordTables g_keywordTables;

    // The override-flag cache of AddIn::GetMySetting (m_vOverride): unset until its first call.
    std::optional<bool> m_vOverride;

    // The styles the settings give, for the engines.
    FormatStyle Format() const { return {g_iSelect != 0, g_iComment}; }
    HandlerStyle Handler() const {
        return {g_sRoutine,   g_sError,      g_sAdd,        g_iInclude != 0,
                g_iLine != 0, g_iDebug != 0, g_iPrint != 0, g_iAfter != 0};
    }
};

} // namespace AddIn
