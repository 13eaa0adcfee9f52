#pragma once
// Line labels as the language reads them: a name with a colon ("Retry:") or
// a line number ("10", "10:") at the start of a statement.
#include <cstddef>
#include <string_view>

namespace vb {

// Where the label that `text` begins with ends (behind its colon, or behind
// the digits of a number without one), or npos when `text` begins with none.
// A label stands alone or is followed by a blank or a comment. A reserved
// word with a colon ("Else:", "Beep:") is a statement, not a label.
size_t LabelEnd(std::string_view text);

// `text` begins with a name label (not a line number).
bool BeginsWithNameLabel(std::string_view text);

} // namespace vb
