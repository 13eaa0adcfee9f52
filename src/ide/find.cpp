/*
 * Searches a module's lines for plain text or a Like pattern and reports the first match in
 * 1-based lines and columns. FindInLines turns the caller's range into zero-based offsets, one
 * line at a time, and FindInText looks for the leftmost match between them, asking WholeWordAt
 * about its neighbours when whole words are wanted. Each line is searched by itself, so a match
 * cannot span two.
 */
#include "ide/find.h"

#include <algorithm>
#include <string>

#include "errors/vb_error.h"
#include "util/like.h"
#include "util/vbstring.h"

namespace ide {
namespace {

// Letters and digits join words; an underscore does not.
bool IsWordLetter(char c) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and fail the
    // comparisons below.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7) || u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A ||
           u == 0x9C || u == 0x9E || u == 0x9F || u == 0x83;
}

bool WholeWordAt(std::string_view text, size_t begin, size_t length) {
    // In "my_name", "name" at offset 3 is a whole word, since the underscore before it is no word
    // letter.
    if (begin > 0 && IsWordLetter(text[begin - 1])) return false;
    const size_t end = begin + length;
    return end >= text.size() || !IsWordLetter(text[end]);
}

// The first match in text[from, limit): its position and length.
bool FindInText(std::string_view text, size_t from, size_t limit, std::string_view target, bool wholeWord,
                vb::Compare compare, bool pattern, size_t& position, size_t& length) {
    if (from >= limit) return false;
    // Cutting at the limit keeps matches inside the range; whole-word checks get the full text, so
    // they still see the character just past it.
    const std::string_view segment = text.substr(0, limit);
    if (!pattern) {
        for (size_t p = vb::Find(segment, target, from, compare); p != std::string_view::npos;
             p = vb::Find(segment, target, p + 1, compare)) {
            if (p + target.size() > limit) break;
            if (!wholeWord || WholeWordAt(text, p, target.size())) {
                position = p;
                length = target.size();
                return true;
            }
        }
        return false;
    }
    // One test of the whole stretch spares a line without a match the nested loops below.
    const std::string anywhere = "*" + std::string(target) + "*";
    if (!vb::Like(segment.substr(from), anywhere, compare)) return false;
    // Leftmost match, longest at that place.
    for (size_t p = from; p < limit; ++p) {
        // "a*" in "xab c" gives offset 1, length 4; stopping at length 1 rules out empty matches.
        for (size_t n = limit - p; n >= 1; --n) {
            if (vb::Like(segment.substr(p, n), target, compare) && (!wholeWord || WholeWordAt(text, p, n))) {
                position = p;
                length = n;
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool FindInLines(const LineStore& lines, std::string_view target, FindRange& range, bool wholeWord,
                 bool matchCase, bool patternSearch) {
    if (matchCase && patternSearch) vb::Raise(vb::errnum::InvalidCall);
    const int32_t count = static_cast<int32_t>(lines.Size());
    if (target.empty() || count == 0) return false;
    const int32_t first = std::max(range.startLine, 1);
    const int32_t last = range.endLine <= 0 || range.endLine > count ? count : range.endLine;
    const vb::Compare compare = matchCase ? vb::Compare::Binary : vb::Compare::Text;
    for (int32_t line = first; line <= last; ++line) {
        const std::string_view text = lines.Text(static_cast<size_t>(line - 1));
        const size_t from = line == first ? static_cast<size_t>(std::max(range.startColumn, 1) - 1) : 0;
        size_t limit = text.size();
        // The end column itself is searched: 5 gives limit 5, offsets 0 to 4. Zero or less leaves
        // the line whole.
        if (line == last && range.endColumn > 0)
            limit = std::min(limit, static_cast<size_t>(range.endColumn));
        size_t position = 0, length = 0;
        if (FindInText(text, from, limit, target, wholeWord, compare, patternSearch, position, length)) {
            range = {line, static_cast<int32_t>(position) + 1, line,
                     static_cast<int32_t>(position + length) + 1};
            return true;
        }
    }
    return false;
}

} // namespace ide
