#pragma once
// VB's Like operator: "*" any run of characters (line breaks too), "?" one
// character, "#" one digit, "[list]" one character of the list, "[!list]"
// one character not in it, ranges such as "[a-z]", "[]" nothing at all.
#include <cstdint>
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
        uint32_t rangesAt = 0, rangesEnd = 0; // a set's (low, high) pairs in m_ranges
    };
    bool TokenMatches(const Token& t, char c, Compare compare) const;

    std::vector<Token> m_tokens;
    std::string m_ranges;
    // Two common shapes are answered without matching token by token:
    // "*literal*" by a search, and a pattern of literals alone by a comparison.
    enum class Shape { General, Containment, Literal };
    Shape m_shape = Shape::General;
    std::string m_literal;
};

// True when the whole text matches the pattern. A "[" without its "]" is
// error 93 "Invalid pattern string".
bool Like(std::string_view text, std::string_view pattern, Compare compare = Compare::Binary);

// A pattern that matches `text` and nothing else: "[", "*", "?" and "#" each
// stand in brackets. Every name or user's text that goes into a pattern goes
// through it, or a "[" in a module's name ends the command with error 93.
std::string LikeLiteral(std::string_view text);

} // namespace vb
