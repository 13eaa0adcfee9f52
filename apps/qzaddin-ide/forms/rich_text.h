#pragma once
// The few rich-text features the add-in's documents use, as HTML for Qt:
// paragraphs (\par), bold, underline, italic, font sizes (\fsN), centred
// and left paragraphs (\qc, \ql), bullets and tabs; font and colour tables
// and other destinations are dropped.
#include <QString>
#include <string_view>

namespace qzforms {

QString RtfToHtml(std::string_view rtf);

} // namespace qzforms
