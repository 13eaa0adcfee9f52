#pragma once
// VB's Like operator: "*" any run of characters (line breaks too), "?" one
// character, "#" one digit, "[list]" one character of the list, "[!list]"
// one character not in it, ranges such as "[a-z]", "[]" nothing at all.
#include <string>
#include <string_view>
#include <vector>

#include "util/vbstring.h"

namespace vb {

// A pattern read once, for matching many texts against it.
class LikePattern {
public:
    // A "[" without its "]" is error 93 "Invalid pattern string".
    explicit LikePattern(std::string_view pattern);
    // True when the whole text matches the pattern.
    bool Matches(std::string_view text, Compare compare = Compare::Binary) const;

private:
    struct Token {
        enum Kind { Literal, AnyChar, Digit, Star, Set };
        explicit Token(Kind k, char c = 0) : kind(k), ch(c) {}
        Kind kind;
        char ch;
        bool negated = false;
        size_t rangesAt = 0, rangesEnd = 0; // a set's (low, high) pairs in m_ranges
    };
    bool TokenMatches(const Token& t, char c, Compare compare) const;

    std::vector<Token> m_tokens;
    std::string m_ranges;
    bool m_containment = false; // "*literal*", answered by a plain search
    std::string m_literal;
};

// True when the whole text matches the pattern. A "[" without its "]" is
// error 93 "Invalid pattern string".
bool Like(std::string_view text, std::string_view pattern, Compare compare = Compare::Binary);

} // namespace vb
