#pragma once
// How a single line of a routine reads: comment, blank, continued.
#include <string_view>

#include "util/vbstring.h"

namespace AddIn {

// A trimmed line that begins with "'" or "Rem " (a bare "Rem" is not one).
inline bool IsCommentText(std::string_view trimmed) {
    return trimmed.starts_with('\'') || trimmed.starts_with("Rem ");
}

// A line whose last two characters are " _" goes on onto the next line.
inline bool ContinuesOnNextLine(std::string_view text) {
    return text.ends_with(" _");
}

inline bool IsBlankText(std::string_view line) {
    return vb::TrimView(line).empty();
}

} // namespace AddIn
