#pragma once
// A line number holds four digits: numbering fails in a routine with 10,000
// lines or more to number, and the add-in reports it as an internal error.
// The tool says instead which routine it was and why.
#include <string>
#include <string_view>

#include "ide/ide.h"

namespace cli {

// The add-in's error report (as its box shows it) is that failure.
bool IsNumberFieldFull(std::string_view report);

// What to tell of `component` after that failure: the routines too long to number.
std::string NumberFieldFullText(ide::ComponentImpl& component);

} // namespace cli
