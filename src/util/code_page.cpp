/*
 * Converts between single Windows-1252 bytes and Unicode code points, and writes code points out
 * as UTF-8. Both directions share one table for 0x80..0x9F, because outside that block a byte and
 * its code point have the same value. Cp1252ToUtf8 copies ASCII bytes as they are and sends the
 * others through the table and then the UTF-8 writer.
 */
#include "util/code_page.h"

#include <cstdint>

namespace vb {
namespace {

// Code points of 0x80..0x9F; the five bytes Windows-1252 leaves undefined map to the C1 controls.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t CodePointOfCp1252(char byte) {
    // Where char is signed, a byte from 0x80 up is negative, so it must become unsigned before the
    // comparisons and the index.
    const auto b = static_cast<uint8_t>(byte);
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
}

std::optional<char> Cp1252OfCodePoint(char32_t cp) {
    // U+0080 fails this test and is not in the table either, so it yields nullopt, while U+20AC is
    // found at index 0 and yields 0x80.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: its top bits (3) go into the lead byte, its low six (0x29) into
        // the next.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (static_cast<uint8_t>(c) < 0x80)
            out += c;
        else
            AppendUtf8(out, CodePointOfCp1252(c));
    }
    return out;
}

} // namespace vb
