#pragma once
// The add-in's process-wide values, in one place. They keep the names the
// add-in's design gives them; ResetGlobals() puts every one back to its
// start value (for tests, and for a fresh connection object).
#include <cstdint>
#include <optional>
#include <string>

#include "settings/style.h"
#include "util/common32.h"

namespace vbide {
class VBE;
}

// The IDE root object, kept from the connection to the end of the process.
inline vbide::VBE* g_VBInst = nullptr;

// Settings, loaded by AddIn::GetSettings.
inline std::string g_sRoutine; // "routine": the error-logging routine's name
inline std::string g_sError;   // "error": its parameters
inline std::string g_sAdd;     // "add": standard text at the top of a routine
inline int16_t g_iInclude = 0; // "include": module name for private routines
inline int16_t g_iLine = 0;    // "line": Erl in the raised source
inline int16_t g_iDebug = 0;   // "debug": Debug.Assert line
inline int16_t g_iPrint = 0;   // "print": Debug.Print line
inline int16_t g_iMenu = 0;    // "menu": individual buttons (1) or one pop-up (0)
inline int16_t g_iSelect = 0;  // "select": extra indent for Case within Select
inline std::string g_sInsert;  // "insert": the comment stamp's text
inline int16_t g_iComment = 0; // "comment": comment placement 0..3
inline int16_t g_iAfter = 0;   // "after": standard text after the On Error line
inline std::string g_sForms;   // "forms": the window-closing mask

// The indentation keyword lists, read by Tidy::ReadInTidy; the engines take
// them together, as g_keywordTables.
inline AddIn::KeywordTables g_keywordTables;
inline Common32::List& g_sOpeners = g_keywordTables.g_sOpeners;
inline Common32::List& g_sClosers = g_keywordTables.g_sClosers;
inline Common32::List& g_sDeclOpeners = g_keywordTables.g_sDeclOpeners;
inline Common32::List& g_sDeclClosers = g_keywordTables.g_sDeclClosers;

// The override-flag cache of AddIn::GetMySetting (m_vOverride): unset until
// its first call.
inline std::optional<bool> m_vOverride;

void ResetGlobals();

namespace AddIn {

// The styles the process-wide values give, for the callers of the engines.
inline FormatStyle CurrentFormatStyle() {
    return {g_iSelect != 0, g_iComment};
}

inline HandlerStyle CurrentHandlerStyle() {
    return {g_sRoutine,   g_sError,      g_sAdd,        g_iInclude != 0,
            g_iLine != 0, g_iDebug != 0, g_iPrint != 0, g_iAfter != 0};
}

} // namespace AddIn
