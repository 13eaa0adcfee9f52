#pragma once
// CodeModule.Find over a module's lines.
#include <cstdint>
#include <string_view>

#include "ide/line_store.h"

namespace ide {

struct FindRange {
    int32_t startLine, startColumn, endLine, endColumn;
};

// On success the range becomes the match (end column = the column after its
// last character) and true is returned; on failure the range is left as it was.
// Error 5 when both matchCase and patternSearch are asked.
bool FindInLines(const LineStore& lines, std::string_view target, FindRange& range, bool wholeWord,
                 bool matchCase, bool patternSearch);

} // namespace ide
