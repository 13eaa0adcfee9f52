#pragma once
// A profile line holds one value: line breaks (a multi-line standard text)
// and backslashes are stored escaped as \r, \n and \\.
#include <string>
#include <string_view>

namespace platform {

std::string EscapeProfileValue(std::string_view value);
std::string UnescapeProfileValue(std::string_view value);

} // namespace platform
