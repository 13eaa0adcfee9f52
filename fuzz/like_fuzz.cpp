// The Like matcher on any text and pattern: it ends, fails only on a list
// left open (error 93), and agrees with a plain table-filling matcher of the
// same pattern rules, in binary and in text compare. The matcher under test
// answers "*literal*" by a search and everything else by backtracking to the
// last star, so the two ways of getting there are checked against each other.
//
// Input: a first byte that splits the rest into text and pattern.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "util/like.h"
#include "util/vbstring.h"

namespace {

// One pattern element: kind '*', '?', '#', '[' (a set) or 'c' (a character).
struct Element {
    explicit Element(char k, char c = 0) : kind(k), ch(c) {}
    char kind;
    char ch;
    bool negated = false;
    std::vector<std::pair<char, char>> ranges;
};

// nullopt-like: false when a list is never closed.
bool Elements(std::string_view pattern, std::vector<Element>& out) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '*' || c == '?' || c == '#') {
            out.emplace_back(c);
        } else if (c == '[') {
            const size_t close = pattern.find(']', i + 1);
            if (close == std::string_view::npos) return false;
            std::string_view list = pattern.substr(i + 1, close - i - 1);
            i = close;
            if (list.empty()) continue; // "[]" stands for nothing
            Element set('[');
            if (list.front() == '!') {
                set.negated = true;
                list.remove_prefix(1);
            }
            for (size_t k = 0; k < list.size(); ++k) {
                if (k + 2 < list.size() && list[k + 1] == '-') {
                    set.ranges.emplace_back(list[k], list[k + 2]);
                    k += 2;
                } else {
                    set.ranges.emplace_back(list[k], list[k]);
                }
            }
            out.push_back(std::move(set));
        } else {
            out.emplace_back('c', c);
        }
    }
    return true;
}

bool Within(char c, char lo, char hi) {
    const auto u = static_cast<unsigned char>(c);
    return u >= static_cast<unsigned char>(lo) && u <= static_cast<unsigned char>(hi);
}

bool MatchesOne(const Element& e, char c, vb::Compare compare) {
    switch (e.kind) {
    case '?':
        return true;
    case '#':
        return c >= '0' && c <= '9';
    case 'c':
        return vb::CharEqual(e.ch, c, compare);
    default:
        break;
    }
    bool in = false;
    for (const auto& [lo, hi] : e.ranges) {
        in = in || Within(c, lo, hi);
        if (compare == vb::Compare::Text)
            in = in || Within(vb::LCaseChar(c), vb::LCaseChar(lo), vb::LCaseChar(hi)) ||
                 Within(vb::UCaseChar(c), vb::UCaseChar(lo), vb::UCaseChar(hi));
    }
    return in != e.negated;
}

// match[i][j]: text from i on matches elements from j on.
bool Reference(std::string_view text, const std::vector<Element>& pattern, vb::Compare compare) {
    const size_t n = text.size(), m = pattern.size();
    std::vector<char> next(m + 1, 0), row(m + 1, 0);
    next[m] = 1; // the empty text against the empty pattern
    for (size_t j = m; j-- > 0;)
        next[j] = pattern[j].kind == '*' && next[j + 1];
    for (size_t i = n; i-- > 0;) {
        row[m] = 0;
        for (size_t j = m; j-- > 0;) {
            if (pattern[j].kind == '*')
                row[j] = row[j + 1] || next[j];
            else
                row[j] = MatchesOne(pattern[j], text[i], compare) && next[j + 1];
        }
        std::swap(row, next);
    }
    return next[0] != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.empty() ? 0 : data[0] % (rest.size() + 1);
    const std::string_view text = rest.substr(0, split);
    const std::string_view pattern = rest.substr(split);

    std::vector<Element> elements;
    const bool valid = Elements(pattern, elements);
    for (auto compare : {vb::Compare::Binary, vb::Compare::Text}) {
        bool matched = false;
        const vb::ErrorRecord e = qzfuzz::Try([&] { matched = vb::Like(text, pattern, compare); });
        if (!valid) {
            if (e.number != 93) qzfuzz::Fail("an open list is not an invalid pattern", qzfuzz::Describe(e));
            continue;
        }
        qzfuzz::NoError(e, "Like failed on a valid pattern");
        // The table costs text times pattern; long inputs only check that Like ends.
        if (text.size() <= 512 && pattern.size() <= 512 && matched != Reference(text, elements, compare))
            qzfuzz::Fail(matched ? "Like matched where it must not" : "Like missed a match",
                         "text [" + std::string(text) + "] pattern [" + std::string(pattern) + "] " +
                             (compare == vb::Compare::Text ? "text compare" : "binary compare"));
    }
    return 0;
}
