#pragma once
// Whether a line of VB code goes on onto the next: the add-in and our IDE
// read a statement's lines by this one rule.
#include <cstddef>
#include <string_view>

namespace vb {

// A line that ends in an underscore behind a blank, or is the underscore
// alone, goes on onto the next line (and only onto that one: a blank line
// continues nothing). Blanks behind the underscore do not count, as VB drops
// them.
inline bool ContinuesOnNextLine(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    if (end == 0 || text[end - 1] != '_') return false;
    return end == 1 || text[end - 2] == ' ' || text[end - 2] == '\t';
}

} // namespace vb
