/*
 * Converts text one character at a time; ASCII passes straight through and the rest goes through
 * apptext's table.
 */
#include "qt_text.h"

#include "text_encoding.h"

namespace qtservices {

QString FromCp1252(std::string_view text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) {
        // `char` may be signed, so without the cast bytes from 0x80 up would be negative and pass
        // as ASCII.
        if (static_cast<unsigned char>(c) < 0x80)
            out += QChar(c);
        else
            out += QChar(static_cast<char16_t>(apptext::CodePointOfCp1252(c)));
    }
    return out;
}

std::string ToCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            out += static_cast<char>(c.unicode());
        else
            out += apptext::Cp1252OfCodePoint(c.unicode()).value_or('?');
    }
    return out;
}

} // namespace qtservices
