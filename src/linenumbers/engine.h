#pragma once
// The engines that number a routine body's lines and strip the numbers again.
// They change the list in place and never add or remove elements.
#include <cstdint>
#include <set>
#include <vector>

#include "util/common32.h"

namespace modLine {

// Per element of a line list, the line number it carries; 0 for none.
using LineNumbers = std::vector<int32_t>;

void AddLineNumbers(Common32::List& lines);
// Numbers as above, and numbers the elements flagged in `alsoNumber` too,
// wherever a number can stand (not on a continued line, a blank line or a
// line that begins with a label).
void AddLineNumbers(Common32::List& lines, const std::vector<bool>& alsoNumber);
// Puts numbers[i] in the number field in front of element i, and filler in
// front of the other lines that numbering fills: numbering with given numbers.
void PutLineNumbers(Common32::List& lines, const LineNumbers& numbers);

// Whether stripping finds a number in front of a line: one that stands
// where RemoveLineNumbers takes numbers off.
bool HasLineNumbers(const Common32::List& lines);

void RemoveLineNumbers(Common32::List& lines);
// Strips as above, but a line whose number is in `keep` stays as it is;
// `stripped`, when given, gets the number taken off each element.
void RemoveLineNumbers(Common32::List& lines, const std::set<int32_t>& keep, LineNumbers* stripped);

} // namespace modLine
