#pragma once
// VB's Like operator: "*" any run of characters (line breaks too), "?" one
// character, "#" one digit, "[list]" one character of the list, "[!list]"
// one character not in it, ranges such as "[a-z]", "[]" nothing at all.
#include <string_view>

#include "util/vbstring.h"

namespace vb {

// True when the whole text matches the pattern. A "[" without its "]" is
// error 93 "Invalid pattern string".
bool Like(std::string_view text, std::string_view pattern, Compare compare = Compare::Binary);

} // namespace vb
