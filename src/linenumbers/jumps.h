#pragma once
// Jumps to line numbers: GoTo 10, GoSub 10, Resume 10, On Error GoTo 10,
// On x GoTo 10, 20 and the bare number of If c Then 10 Else 20. Such a
// number is a label the code needs, so the passes that strip or renumber a
// routine's lines keep every one of them pointing at its line.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "util/common32.h"

namespace modLine {

struct Jump {
    size_t line = 0;   // the element of the list
    size_t offset = 0; // where the number stands in it
    size_t length = 0;
    int32_t target = 0;
    std::string_view statement; // the keyword that jumps, for messages
};

// Every jump to a line number in `lines`, in order. Zero is no line (Resume 0
// and On Error GoTo 0 jump nowhere), nor is a number too long for a Long.
std::vector<Jump> FindJumps(const Common32::List& lines);

} // namespace modLine
