#pragma once
// Help text folded to a width, as a terminal shows it.
#include <string>
#include <string_view>

namespace cli {

// Every line of `text` longer than `width` columns broken at blanks. A line
// that continues keeps its indent; an option's description (after a run of
// two or more blanks) continues under its own first word.
std::string WrapHelp(std::string_view text, size_t width);

} // namespace cli
