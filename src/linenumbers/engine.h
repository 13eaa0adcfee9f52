#pragma once
// The engines that number a routine body's lines and strip the numbers again.
// Both change the list in place and never add or remove elements.
#include "util/common32.h"

namespace modLine {

void AddLineNumbers(Common32::List& lines);
void RemoveLineNumbers(Common32::List& lines);

} // namespace modLine
