#pragma once
// Module text (Windows-1252 bytes) to the toolkit's strings and back.
#include <string>
#include <string_view>

#include <QString>

namespace qtservices {

QString FromCp1252(std::string_view text);
// A character Windows-1252 has no form for becomes "?", as a VB6 editor types it.
std::string ToCp1252(const QString& text);

} // namespace qtservices
