/*
 * Converts text between UTF-8 and Windows-1252 and decides which of the two an unlabelled string
 * is in. Decode is the strict step underneath: both validation and conversion walk the text with
 * it and stop at the first malformed sequence. DisplayText and ArgumentText build on that, using
 * valid UTF-8 as the evidence for the encoding.
 */
#include "text_encoding.h"

#include <cstdint>

namespace apptext {
namespace {

// Decodes one UTF-8 sequence at `pos`; nullopt when it is malformed.
std::optional<char32_t> Decode(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    size_t length;
    char32_t cp;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot start a sequence.
        return std::nullopt;
    }
    if (pos + length > text.size()) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        // Each further byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), surrogates and
    // values past Unicode's end. `pos` moves only on success.
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += length;
    return cp;
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<uint8_t>(c) >= 0x80) return false;
    return true;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();)
        if (!Decode(text, pos)) return false;
    return true;
}

// All or nothing: one character that does not fit discards the whole result, so callers do not get
// half-converted text.
std::optional<std::string> Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const std::optional<char32_t> cp = Decode(text, pos);
        if (!cp) return std::nullopt;
        const std::optional<char> byte = Cp1252OfCodePoint(*cp);
        if (!byte) return std::nullopt;
        out += *byte;
    }
    return out;
}

std::string DisplayText(std::string_view text) {
    if (IsAscii(text) || IsValidUtf8(text)) return std::string(text);
    return Cp1252ToUtf8(text);
}

std::string ArgumentText(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    if (auto converted = Utf8ToCp1252(text)) return *converted;
    // Reached for malformed UTF-8, which may already be Windows-1252, and for characters that code
    // page lacks.
    return std::string(text);
}

} // namespace apptext
