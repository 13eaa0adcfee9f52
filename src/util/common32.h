#pragma once
// Common32: the small text operations every code-reading Part rests on.
#include <string>
#include <string_view>
#include <vector>

#include "util/vbstring.h"

namespace Common32 {

using List = std::vector<std::string>;

// Splits `text` on `separator`. Keep-all keeps inner empty items; without
// it the text is trimmed and runs of separators collapse first. A trailing
// separator, or blanks after the last one, add no item.
List GetList(std::string_view text, std::string_view separator, bool keepAll);

// Every occurrence of `find` replaced by `replacement`, in one pass (the
// replacement is not searched again).
std::string ReplaceChars(std::string_view line, std::string_view find, std::string_view replacement,
                         vb::Compare compare = vb::Compare::Text);

// The logon name of the user running the process; "" when it cannot be read.
std::string UserName();

// Joins a list with CR LF between its elements.
std::string JoinLines(const List& list);

} // namespace Common32

namespace modSearchText {
// True when `text` contains `search` (itself a Like pattern), letters
// compared regardless of case.
bool StringInRoutine(std::string_view text, std::string_view search);
} // namespace modSearchText

namespace modSearchBin {
// As modSearchText::StringInRoutine, case-sensitive.
bool StringInRoutine(std::string_view text, std::string_view search);
} // namespace modSearchBin
