#pragma once
// What VB reads as a line label at the start of a statement: a name that is
// no reserved word, directly followed by a colon ("Retry:"), or a line
// number, with or without a colon ("10", "10:"); behind it the text ends, or
// a blank, a tab or a comment follows. A reserved word with a colon ("Else:",
// "Beep:") is a statement, while any other name is a label ("DoEvents:").
#include <cstddef>
#include <string_view>

namespace vb {

// The length of the label `text` begins with, its colon included; 0 for none.
size_t LineLabelLength(std::string_view text);

} // namespace vb
