#pragma once
// Routines past what the add-in can write, which it reports as an internal
// error: a line number holds four digits, so numbering fails in a routine
// with 10,000 lines or more to number; an indent is at most 32,767 levels
// deep, so tidying (and numbering, which tidies first) fails in a routine
// whose blocks nest deeper. The tool says instead which routine it was and why.
#include <string>
#include <string_view>

#include "ide/ide.h"

namespace cli {

// The add-in's error report (as its box shows it) is that failure.
bool IsNumberFieldFull(std::string_view report);
bool IsNestingTooDeep(std::string_view report);

// What to tell of `component` after that failure: the routines it was in.
std::string NumberFieldFullText(ide::ComponentImpl& component);
std::string NestingTooDeepText(ide::ComponentImpl& component);

} // namespace cli
