/*
 * Reads a Like pattern into tokens once, then matches whole texts against them. The constructor
 * also sorts the pattern into a shape, and Matches relies on it: Literal and Containment are
 * answered from m_literal alone, and only General walks the tokens. Set tokens hold offsets into
 * the shared m_ranges string rather than lists of their own. Like builds a pattern for a single
 * match, while LikeLiteral works the other way and quotes text so that it stands for itself.
 */
#include "util/like.h"

#include <algorithm>

#include "errors/vb_error.h"

namespace vb {
namespace {

// Bytes compare as unsigned, so those from 0x80 up sort after ASCII. A range written backwards,
// such as "z-a", holds nothing.
bool InRange(char c, char lo, char hi) {
    auto u = static_cast<unsigned char>(c);
    return u >= static_cast<unsigned char>(lo) && u <= static_cast<unsigned char>(hi);
}

// The characters with a meaning of their own in a pattern.
bool IsPatternChar(char c) {
    return c == '*' || c == '?' || c == '#' || c == '[';
}

} // namespace

LikePattern::LikePattern(std::string_view pattern) {
    // Without a character of special meaning every character stands for itself.
    // (A plain loop: find_first_of searches its set for every character.)
    if (std::none_of(pattern.begin(), pattern.end(), IsPatternChar)) {
        m_shape = Shape::Literal;
        m_literal = pattern;
        return;
    }
    m_tokens.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '*') {
            // Neighbouring stars become one token, so "**x**" still has the Containment shape
            // below.
            if (m_tokens.empty() || m_tokens.back().kind != Token::Star) m_tokens.emplace_back(Token::Star);
        } else if (c == '?') {
            m_tokens.emplace_back(Token::AnyChar);
        } else if (c == '#') {
            m_tokens.emplace_back(Token::Digit);
        } else if (c == '[') {
            // The first "]" ends the list, so a "]" can't be a member of it.
            size_t close = pattern.find(']', i + 1);
            if (close == std::string_view::npos) Raise(93, "Invalid pattern string");
            std::string_view list = pattern.substr(i + 1, close - i - 1);
            // Must come before the empty-list test: the loop then goes on behind the "]" in either
            // case.
            i = close;
            if (list.empty()) continue; // "[]" matches the empty string
            Token t(Token::Set);
            // "[!]" leaves an empty negated list, which matches any one character.
            if (list[0] == '!') {
                t.negated = true;
                list.remove_prefix(1);
            }
            t.rangesAt = static_cast<uint32_t>(m_ranges.size());
            for (size_t k = 0; k < list.size(); ++k) {
                // A hyphen makes a range only between two characters: "[a-cx]" is stored as
                // "acxx", while "[a-]" is stored as "aa--", the hyphen standing for itself.
                if (k + 2 < list.size() && list[k + 1] == '-') {
                    m_ranges += list[k];
                    m_ranges += list[k + 2];
                    k += 2;
                } else {
                    m_ranges += list[k];
                    m_ranges += list[k];
                }
            }
            t.rangesEnd = static_cast<uint32_t>(m_ranges.size());
            m_tokens.push_back(t);
        } else {
            m_tokens.emplace_back(Token::Literal, c);
        }
    }

    const auto isLiteral = [](const Token& t) { return t.kind == Token::Literal; };
    // Also true when there are no tokens, as for "[]": m_literal stays empty and only an empty
    // text matches.
    if (std::all_of(m_tokens.begin(), m_tokens.end(), isLiteral)) {
        m_shape = Shape::Literal;
    } else if (m_tokens.size() >= 2 && m_tokens.front().kind == Token::Star &&
               m_tokens.back().kind == Token::Star &&
               std::all_of(m_tokens.begin() + 1, m_tokens.end() - 1, isLiteral)) {
        m_shape = Shape::Containment;
    }
    if (m_shape != Shape::General)
        for (const Token& t : m_tokens)
            if (t.kind == Token::Literal) m_literal += t.ch;
}

bool LikePattern::TokenMatches(const Token& t, char c, Compare compare) const {
    switch (t.kind) {
    case Token::Literal:
        return CharEqual(t.ch, c, compare);
    case Token::AnyChar:
        return true;
    case Token::Digit:
        return c >= '0' && c <= '9';
    case Token::Set: {
        bool in = false;
        for (size_t k = t.rangesAt; k + 1 < t.rangesEnd && !in; k += 2) {
            // Text comparison tries the range as written, then with everything lowered, then
            // raised: "B" is outside "a-c" but inside it once lowered.
            char lo = m_ranges[k], hi = m_ranges[k + 1];
            in = InRange(c, lo, hi) ||
                 (compare == Compare::Text && (InRange(LCaseChar(c), LCaseChar(lo), LCaseChar(hi)) ||
                                               InRange(UCaseChar(c), UCaseChar(lo), UCaseChar(hi))));
        }
        return in != t.negated;
    }
    case Token::Star:
        // A star takes a run of characters, not one, so Matches handles it before it gets here.
        return false;
    }
    return false;
}

bool LikePattern::Matches(std::string_view text, Compare compare) const {
    if (m_shape == Shape::Literal) return Equal(text, m_literal, compare);
    if (m_shape == Shape::Containment) return Find(text, m_literal, 0, compare) != std::string_view::npos;
    // Greedy match with backtracking to the last star: linear for one star.
    size_t ti = 0, pi = 0;
    size_t starPi = std::string_view::npos, starTi = 0;
    while (ti < text.size()) {
        if (pi < m_tokens.size() && m_tokens[pi].kind == Token::Star) {
            // The star first takes nothing; its position and the text position are kept for a
            // retry.
            starPi = pi++;
            starTi = ti;
        } else if (pi < m_tokens.size() && TokenMatches(m_tokens[pi], text[ti], compare)) {
            ++pi;
            ++ti;
        } else if (starPi != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // With "*ab" on "aab", the second "a" fails against "b", so the star takes the first
            // "a" and "ab" then fits.
            pi = starPi + 1;
            ti = ++starTi;
        } else {
            return false;
        }
    }
    // The text is used up, and trailing stars can match nothing; any other token left over means
    // no match.
    while (pi < m_tokens.size() && m_tokens[pi].kind == Token::Star)
        ++pi;
    return pi == m_tokens.size();
}

bool Like(std::string_view text, std::string_view pattern, Compare compare) {
    return LikePattern(pattern).Matches(text, compare);
}

// "a[1]" becomes "a[[]1]". The "]" needs no brackets, since outside a list it is an ordinary
// character.
std::string LikeLiteral(std::string_view text) {
    std::string pattern;
    pattern.reserve(text.size());
    for (char c : text) {
        if (IsPatternChar(c)) {
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

} // namespace vb
