#pragma once
// Windows-1252, the code page of module text and project files, and UTF-8, the
// text of terminals, JSON and file names outside the VB6 world.
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// One character: a byte's code point, and a code point's byte (nullopt when
// Windows-1252 has no form of it).
char32_t CodePointOfCp1252(char byte);
std::optional<char> Cp1252OfCodePoint(char32_t codePoint);

void AppendUtf8(std::string& out, char32_t codePoint);
std::string Cp1252ToUtf8(std::string_view text);

} // namespace vb
