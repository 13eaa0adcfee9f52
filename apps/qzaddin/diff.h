#pragma once
// Unified diffs of a module file before and after a command.
#include <string>
#include <string_view>

namespace cli {

// The diff of two versions of the file `label` with three lines of context,
// in the file's own bytes (its code page and line ends); "" when they are equal.
std::string UnifiedDiff(std::string_view label, std::string_view before, std::string_view after);

} // namespace cli
