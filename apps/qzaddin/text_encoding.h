#pragma once
// Module text is Windows-1252; the terminal, the arguments and JSON are UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace cli {

bool IsValidUtf8(std::string_view text);
std::string Cp1252ToUtf8(std::string_view text);
// nullopt when a character has no Windows-1252 form.
std::optional<std::string> Utf8ToCp1252(std::string_view text);

// Text for the terminal or JSON: kept when it already is UTF-8 (ASCII, or a
// path of the file system), else read as Windows-1252.
std::string DisplayText(std::string_view text);
// An argument for comparison with module text: UTF-8 made Windows-1252 when
// it can be, else kept as typed.
std::string ArgumentText(std::string_view text);

} // namespace cli
