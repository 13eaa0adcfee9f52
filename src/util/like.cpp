#include "util/like.h"

#include <vector>

#include "errors/vb_error.h"

namespace vb {
namespace {

struct Token {
    enum Kind { Literal, AnyChar, Digit, Star, Set };
    explicit Token(Kind k, char c = 0) : kind(k), ch(c) {}
    Kind kind;
    char ch;
    bool negated = false;
    std::string ranges; // pairs of (low, high)
};

std::vector<Token> Parse(std::string_view pattern) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '*') {
            if (tokens.empty() || tokens.back().kind != Token::Star) tokens.emplace_back(Token::Star);
        } else if (c == '?') {
            tokens.emplace_back(Token::AnyChar);
        } else if (c == '#') {
            tokens.emplace_back(Token::Digit);
        } else if (c == '[') {
            size_t close = pattern.find(']', i + 1);
            if (close == std::string_view::npos) Raise(93, "Invalid pattern string");
            std::string_view list = pattern.substr(i + 1, close - i - 1);
            i = close;
            if (list.empty()) continue; // "[]" matches the empty string
            Token t(Token::Set);
            if (list[0] == '!') {
                t.negated = true;
                list.remove_prefix(1);
            }
            for (size_t k = 0; k < list.size(); ++k) {
                if (k + 2 < list.size() && list[k + 1] == '-') {
                    t.ranges += list[k];
                    t.ranges += list[k + 2];
                    k += 2;
                } else {
                    t.ranges += list[k];
                    t.ranges += list[k];
                }
            }
            tokens.push_back(std::move(t));
        } else {
            tokens.emplace_back(Token::Literal, c);
        }
    }
    return tokens;
}

bool InRange(char c, char lo, char hi) {
    auto u = static_cast<unsigned char>(c);
    return u >= static_cast<unsigned char>(lo) && u <= static_cast<unsigned char>(hi);
}

bool Matches(const Token& t, char c, Compare compare) {
    switch (t.kind) {
    case Token::Literal: return CharEqual(t.ch, c, compare);
    case Token::AnyChar: return true;
    case Token::Digit: return c >= '0' && c <= '9';
    case Token::Set: {
        bool in = false;
        for (size_t k = 0; k + 1 < t.ranges.size() && !in; k += 2) {
            char lo = t.ranges[k], hi = t.ranges[k + 1];
            in = InRange(c, lo, hi) ||
                 (compare == Compare::Text && (InRange(LCaseChar(c), LCaseChar(lo), LCaseChar(hi)) ||
                                               InRange(UCaseChar(c), UCaseChar(lo), UCaseChar(hi))));
        }
        return in != t.negated;
    }
    case Token::Star: return false;
    }
    return false;
}

// "*literal*": the common containment test, answered by a plain search.
bool IsContainment(const std::vector<Token>& tokens) {
    if (tokens.size() < 2 || tokens.front().kind != Token::Star || tokens.back().kind != Token::Star) return false;
    for (size_t i = 1; i + 1 < tokens.size(); ++i)
        if (tokens[i].kind != Token::Literal) return false;
    return true;
}

} // namespace

bool Like(std::string_view text, std::string_view pattern, Compare compare) {
    const std::vector<Token> tokens = Parse(pattern);
    if (IsContainment(tokens)) {
        std::string literal;
        for (size_t i = 1; i + 1 < tokens.size(); ++i) literal += tokens[i].ch;
        return Find(text, literal, 0, compare) != std::string_view::npos;
    }
    // Greedy match with backtracking to the last star: linear for one star.
    size_t ti = 0, pi = 0;
    size_t starPi = std::string_view::npos, starTi = 0;
    while (ti < text.size()) {
        if (pi < tokens.size() && tokens[pi].kind == Token::Star) {
            starPi = pi++;
            starTi = ti;
        } else if (pi < tokens.size() && Matches(tokens[pi], text[ti], compare)) {
            ++pi;
            ++ti;
        } else if (starPi != std::string_view::npos) {
            pi = starPi + 1;
            ti = ++starTi;
        } else {
            return false;
        }
    }
    while (pi < tokens.size() && tokens[pi].kind == Token::Star) ++pi;
    return pi == tokens.size();
}

} // namespace vb
