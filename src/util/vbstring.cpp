/*
 * Implements string rules byte by byte: trimming, case mapping, comparing, searching and reading
 * numbers. One byte is one character, so changing case keeps the length, and a position found in
 * folded text holds for the original. Text comparisons fold both sides through one lower-case
 * table, shared by Equal, Find and TextFinder. Number reading first measures the leading number
 * and converts only that stretch, so IsNumeric, Val and CInt agree on what a number is.
 */
#include "util/vbstring.h"

#include <cmath>
#include <cstdlib>

#include "errors/vb_error.h"

namespace vb {
namespace {

unsigned char U(char c) {
    // Plain char may be signed, which makes bytes from 0x80 up negative; the range tests and table
    // indexes need 0 to 255.
    return static_cast<unsigned char>(c);
}

} // namespace

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}
std::string LTrim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}
std::string RTrim(std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

char UCaseChar(char c) {
    unsigned char u = U(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // The range stops at 0xFE because 0xFF less 32 is 0xDF, the letter ß; ÿ has its capital at
    // 0x9F and is handled below. LowerOf mirrors these ranges and pairs, so change both together.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32); // à..þ except ÷
    switch (u) {
    case 0x9A:
        return static_cast<char>(0x8A); // š
    case 0x9C:
        return static_cast<char>(0x8C); // œ
    case 0x9E:
        return static_cast<char>(0x8E); // ž
    case 0xFF:
        return static_cast<char>(0x9F); // ÿ
    default:
        return c;
    }
}

namespace {
// Windows-1252 lower case of one byte, by the letters' rules.
constexpr unsigned char LowerOf(unsigned char u) {
    if (u >= 'A' && u <= 'Z') return static_cast<unsigned char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<unsigned char>(u + 32); // À..Þ except ×
    switch (u) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return u;
    }
}

// Looked up rather than worked out: text-compare searches ask for every byte of a module.
struct LowerTable {
    unsigned char of[256];
    constexpr LowerTable() : of() {
        for (int i = 0; i < 256; ++i)
            of[i] = LowerOf(static_cast<unsigned char>(i));
    }
};
constexpr LowerTable kLower;
} // namespace

char LCaseChar(char c) {
    return static_cast<char>(kLower.of[U(c)]);
}

std::string UCase(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = UCaseChar(c);
    return out;
}
std::string LCase(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = LCaseChar(c);
    return out;
}

bool CharEqual(char a, char b, Compare compare) {
    return a == b || (compare == Compare::Text && LCaseChar(a) == LCaseChar(b));
}

bool Equal(std::string_view a, std::string_view b, Compare compare) {
    // Folding maps one byte to one byte, so texts of different lengths cannot be equal in either
    // mode.
    if (a.size() != b.size()) return false;
    if (compare == Compare::Binary) return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (!CharEqual(a[i], b[i], compare)) return false;
    return true;
}

TextFinder::TextFinder(std::string_view find) : m_lower(LCase(find)) {
    const size_t size = m_lower.size();
    // A byte that does not occur before the last position lets the window jump its whole length.
    // The loop leaves out the last byte, which could otherwise get a shift of 0 and stall the
    // search. A repeated byte keeps its rightmost, smallest distance, so no match is jumped over:
    // "abcab" gives a=1, c=2, b=3 and 5 for the rest.
    m_shift.fill(size);
    for (size_t i = 0; i + 1 < size; ++i)
        m_shift[U(m_lower[i])] = size - 1 - i;
}

size_t TextFinder::In(std::string_view text, size_t from) const {
    if (from > text.size()) return std::string_view::npos;
    const size_t size = m_lower.size();
    // An empty string must leave here: its shifts are all 0 and it has no last byte to compare.
    if (size == 0) return from;
    for (size_t at = from; at + size <= text.size();) {
        const unsigned char last = kLower.of[U(text[at + size - 1])];
        if (last == U(m_lower[size - 1])) {
            size_t i = 0;
            while (i + 1 < size && kLower.of[U(text[at + i])] == U(m_lower[i]))
                ++i;
            if (i + 1 == size) return at;
        }
        // Used after a failed comparison too. Searching "abc" in "xxbabc", the window at 0 ends in
        // b and moves 1, the one at 1 ends in a and moves 2, and the one at 3 matches.
        at += m_shift[last];
    }
    return std::string_view::npos;
}

size_t Find(std::string_view text, std::string_view find, size_t from, Compare compare) {
    if (from > text.size()) return std::string_view::npos;
    if (compare == Compare::Binary) return text.find(find, from);
    if (find.empty()) return from;
    // Setting up the finder pays for itself only over a long text.
    if (find.size() > 2 && text.size() - from > 512) return TextFinder(find).In(text, from);
    // The empty string has returned above, so there is a first byte; testing it alone spares most
    // positions the full comparison.
    const char first = LCaseChar(find[0]);
    for (size_t i = from; i + find.size() <= text.size(); ++i) {
        if (LCaseChar(text[i]) != first) continue;
        if (Equal(text.substr(i, find.size()), find, compare)) return i;
    }
    return std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view prefix, Compare compare) {
    return text.size() >= prefix.size() && Equal(text.substr(0, prefix.size()), prefix, compare);
}
bool EndsWith(std::string_view text, std::string_view suffix, Compare compare) {
    return text.size() >= suffix.size() && Equal(text.substr(text.size() - suffix.size()), suffix, compare);
}

namespace {

// Length of the number at the start of `s` (after blanks and sign), 0 if none.
size_t NumberLength(std::string_view s, bool allowExponent) {
    // Blanks are not skipped here, so callers trim first. Digits on either side of the point will
    // do: "5." and ".5" count, "." and "-" do not.
    size_t i = 0, digits = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (allowExponent && i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // The exponent is read ahead with j and accepted only if it has a digit, so "12e+" has
        // length 2: Val gives 12 and IsNumeric says no.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i;
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

double ParseNumber(std::string_view s) {
    // The copy supplies the closing zero that strtod needs and a view lacks, and lets the exponent
    // letter d become the e that strtod knows. Callers pass only text NumberLength has accepted,
    // so strtod meets no hex or "inf" spellings.
    std::string copy(s);
    for (auto& c : copy)
        if (c == 'd' || c == 'D') c = 'e';
    return std::strtod(copy.c_str(), nullptr);
}

} // namespace

bool IsNumeric(std::string_view s) {
    s = TrimWhite(s);
    if (s.empty()) return false;
    return NumberLength(s, true) == s.size();
}

double Val(std::string_view s) {
    s = TrimWhite(s);
    size_t n = NumberLength(s, true);
    return n == 0 ? 0.0 : ParseNumber(s.substr(0, n));
}

int16_t CInt(std::string_view s) {
    if (!IsNumeric(s)) Raise(errnum::TypeMismatch);
    double v = std::nearbyint(ParseNumber(TrimWhite(s))); // default rounding mode: halves to even
    // The range is tested after rounding and before the cast, which would be undefined for a value
    // that does not fit. "32767.5" rounds to 32768 and overflows, while "-32768.5" rounds to
    // -32768 and passes.
    if (v < -32768.0 || v > 32767.0) Raise(errnum::Overflow);
    return static_cast<int16_t>(v);
}

} // namespace vb
