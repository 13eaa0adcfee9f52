#pragma once
// Module text is Windows-1252; terminals, arguments, JSON and the desktop
// toolkit speak Unicode. Shared by both programs.
#include <optional>
#include <string>
#include <string_view>

#include "util/code_page.h"

namespace apptext {

using vb::CodePointOfCp1252;
using vb::Cp1252OfCodePoint;
using vb::Cp1252ToUtf8;

bool IsValidUtf8(std::string_view text);
// nullopt when a character has no Windows-1252 form.
std::optional<std::string> Utf8ToCp1252(std::string_view text);

// Text for the terminal or JSON: kept when it already is UTF-8 (ASCII, or a
// path of the file system), else read as Windows-1252.
std::string DisplayText(std::string_view text);
// An argument for comparison with module text: UTF-8 made Windows-1252 when
// it can be, else kept as typed.
std::string ArgumentText(std::string_view text);

} // namespace apptext

namespace cli {
using apptext::ArgumentText;
using apptext::Cp1252ToUtf8;
using apptext::DisplayText;
using apptext::IsValidUtf8;
using apptext::Utf8ToCp1252;
} // namespace cli
