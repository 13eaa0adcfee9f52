#pragma once
// The passes of the routine commands over a routine's body, for a body that
// may jump to its own line numbers (GoTo 10, Resume 10): numbering renumbers
// the jumps with their lines, tidying keeps the numbers, stripping keeps the
// numbers jumped to. A body without such jumps goes through the plain engines.
#include <functional>

#include "util/common32.h"

namespace modLine {

// The indenter's pass over a body: it changes the lines' indent and drops
// blank lines, nothing else.
using Reindent = std::function<void(Common32::List&)>;

// Strips the numbers, re-indents and numbers from 1. A line that a jump
// names gets a number wherever one can stand, and every jump to a stripped
// number is rewritten to the new number of its line.
void Renumber(Common32::List& lines, const Reindent& reindent);

// Strips the numbers and re-indents; a body that jumps to a line number gets
// its numbers back, each on its own line. The last element is the closing
// line, which stays as the indenter leaves it.
void ReindentKeepingNumbers(Common32::List& lines, const Reindent& reindent);

// Strips every number that no jump names.
void RemoveUnusedLineNumbers(Common32::List& lines);

} // namespace modLine
