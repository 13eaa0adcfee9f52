#pragma once
// The indentation engine: re-indents a list of lines by keyword tables, one
// tab per level.
#include <cstdint>

#include "settings/style.h"
#include "util/common32.h"

namespace Tidy {

// Fills the four keyword lists of `tables` (the connection's: g_keywordTables).
void ReadInTidy(AddIn::KeywordTables& tables);

// Start level 1 for a routine body (its last element is the closing line),
// 0 for a declarations section. The list may become shorter. A pure function
// of its arguments: the caller passes the settings (its context's Format()).
void TidyUpCode(Common32::List& lines, const Common32::List& openers, const Common32::List& closers,
                int32_t startLevel, const AddIn::FormatStyle& style);

} // namespace Tidy
