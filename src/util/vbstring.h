#pragma once
// VB's string rules for text in the Windows-1252 code page: trimming removes
// spaces only, and "text compare" ignores letter case for ASCII and for the
// letters of Windows-1252.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

enum class Compare { Binary, Text };

// Inline: code lines are trimmed several times each on their way through.
inline std::string_view TrimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

char UCaseChar(char c);
char LCaseChar(char c);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

bool CharEqual(char a, char b, Compare compare);
bool Equal(std::string_view a, std::string_view b, Compare compare);
inline bool TextEqual(std::string_view a, std::string_view b) {
    return Equal(a, b, Compare::Text);
}
// FNV-1a over the letters as lower case: texts that TextEqual finds equal hash alike.
inline uint64_t TextHash(std::string_view s) {
    uint64_t hash = 14695981039346656037u;
    for (const char c : s) {
        hash ^= static_cast<unsigned char>(LCaseChar(c));
        hash *= 1099511628211u;
    }
    return hash;
}

// Position of `find` in `text` from `from` (0-based), or npos. An empty
// `find` is found at `from`.
size_t Find(std::string_view text, std::string_view find, size_t from = 0, Compare compare = Compare::Binary);
// A text-compare search for one string, set up once to search many texts or a
// long one: a window moves on by a distance looked up for its last byte
// (Horspool's method) instead of one byte at a time.
class TextFinder {
public:
    explicit TextFinder(std::string_view find);
    // As Find(text, find, from, Compare::Text).
    size_t In(std::string_view text, size_t from = 0) const;

private:
    std::string m_lower;               // the searched string in lower case
    std::array<size_t, 256> m_shift{}; // by the lower case of a window's last byte
};

bool StartsWith(std::string_view text, std::string_view prefix, Compare compare = Compare::Binary);
bool EndsWith(std::string_view text, std::string_view suffix, Compare compare = Compare::Binary);

// VB's IsNumeric for plain decimal texts: blanks around, a sign, digits with
// one decimal point, an exponent.
bool IsNumeric(std::string_view s);
// VB's Val: the leading number of a text (0 when there is none).
double Val(std::string_view s);
// VB's CInt of a text: error 13 when it is not a number, 6 when it does not
// fit in 16 bits; halves round to even.
int16_t CInt(std::string_view s);

} // namespace vb
