#pragma once
// The process's connection context and its values by name, for the host and
// the programs that connect the add-in (the build refuses them below the
// host): each name stands for the member of the same name of g_connection.
// ResetGlobals() puts every one back to its start value (for tests, and for
// a fresh connection object).
#include <cstdint>
#include <optional>
#include <string>

#include "settings/context.h"
#include "util/common32.h"

// The context of the add-in's connection to the IDE.
inline AddIn::AddInContext g_connection;

inline vbide::VBE*& g_VBInst = g_connection.g_VBInst;

inline std::string& g_sRoutine = g_connection.g_sRoutine;
inline std::string& g_sError = g_connection.g_sError;
inline std::string& g_sAdd = g_connection.g_sAdd;
inline int16_t& g_iInclude = g_connection.g_iInclude;
inline int16_t& g_iLine = g_connection.g_iLine;
inline int16_t& g_iDebug = g_connection.g_iDebug;
inline int16_t& g_iPrint = g_connection.g_iPrint;
inline int16_t& g_iMenu = g_connection.g_iMenu;
inline int16_t& g_iSelect = g_connection.g_iSelect;
inline std::string& g_sInsert = g_connection.g_sInsert;
inline int16_t& g_iComment = g_connection.g_iComment;
inline int16_t& g_iAfter = g_connection.g_iAfter;
inline std::string& g_sForms = g_connection.g_sForms;

inline AddIn::KeywordTables& g_keywordTables = g_connection.g_keywordTables;
inline Common32::List& g_sOpeners = g_keywordTables.g_sOpeners;
inline Common32::List& g_sClosers = g_keywordTables.g_sClosers;
inline Common32::List& g_sDeclOpeners = g_keywordTables.g_sDeclOpeners;
inline Common32::List& g_sDeclClosers = g_keywordTables.g_sDeclClosers;

inline std::optional<bool>& m_vOverride = g_connection.m_vOverride;

inline void ResetGlobals() {
    g_connection = AddIn::AddInContext{};
}

namespace AddIn {

// The styles the connection's settings give, for the callers of the engines.
inline FormatStyle CurrentFormatStyle() {
    return g_connection.Format();
}

inline HandlerStyle CurrentHandlerStyle() {
    return g_connection.Handler();
}

} // namespace AddIn
