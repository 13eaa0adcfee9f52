#include "linenumbers/jumps.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "codemodel/line_class.h"
#include "util/vbstring.h"

namespace modLine {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || IsDigit(c) || u == '_' || u >= 0xC0;
}

// Reads the statements of one logical line after another, token by token.
class Scanner {
public:
    explicit Scanner(std::vector<Jump>& out) : m_out(out) {}

    void Line(size_t index, std::string_view code, bool continues) {
        size_t i = 0;
        while (i < code.size()) {
            const char c = code[i];
            if (c == ' ' || c == '\t' || c == '\x01' || c == '"') {
                ++i;
                continue;
            }
            if (c == '_' && continues && code.find_first_not_of(' ', i + 1) == std::string_view::npos)
                break; // the continuation mark
            size_t end = i + 1;
            if (IsWordChar(c))
                while (end < code.size() && IsWordChar(code[end]))
                    ++end;
            // A number's decimals and type character belong to it: 10# is no line.
            if (IsDigit(c))
                while (end < code.size() &&
                       std::string_view(".#&!@%^").find(code[end]) != std::string_view::npos)
                    ++end;
            const std::string_view token = code.substr(i, end - i);
            const bool member = i > 0 && (code[i - 1] == '.' || code[i - 1] == '!');
            Token(index, i, token, member);
            i = end;
        }
        if (!continues) Reset();
    }

private:
    void Reset() {
        m_expectTarget = false;
        m_onStatement = false;
        m_inList = false;
        m_atStart = true;
    }

    void Token(size_t line, size_t offset, std::string_view token, bool member) {
        const bool expected = m_expectTarget;
        m_expectTarget = false;
        const bool atStart = m_atStart;
        m_atStart = false;
        if (token == ":") {
            Reset();
            return;
        }
        if (IsDigit(token.front())) {
            if (!expected) {
                m_atStart = atStart; // a line number before the statement
                return;
            }
            if (!Whole(token)) return;
            int32_t target = 0;
            const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), target);
            if (ec == std::errc() && target != 0)
                m_out.push_back({line, offset, token.size(), target, m_keyword});
            if (m_inList) m_listed = true;
            return;
        }
        if (token == "," && m_inList && m_listed) {
            m_expectTarget = true;
            m_listed = false;
            return;
        }
        m_inList = false;
        if (member) return;
        const std::string_view keyword = KeywordOf(token);
        if (keyword.empty()) return;
        if (keyword == "On") {
            if (atStart) m_onStatement = true;
            return;
        }
        m_keyword = keyword;
        m_expectTarget = true;
        if (keyword == "GoTo" || keyword == "GoSub") {
            m_inList = m_onStatement; // On x GoTo 10, 20
            m_listed = false;
        } else if (keyword == "Then" || keyword == "Else") {
            m_atStart = true; // a statement follows
        }
    }

    // The keyword `token` is, in any letter case, as the scanner names it: one
    // that jumps, or On, which begins On x GoTo; "" for any other token.
    static std::string_view KeywordOf(std::string_view token) {
        static constexpr std::string_view kKeywords[] = {"On", "GoTo", "GoSub", "Resume", "Then", "Else"};
        for (const std::string_view k : kKeywords)
            if (token.size() == k.size() && vb::TextEqual(token, k)) return k;
        return {};
    }

    // Digits only.
    static bool Whole(std::string_view token) {
        for (char c : token)
            if (!IsDigit(c)) return false;
        return true;
    }

    std::vector<Jump>& m_out;
    bool m_expectTarget = false; // the next token, a number, is a line jumped to
    std::string_view m_keyword;
    bool m_onStatement = false;
    bool m_inList = false;
    bool m_listed = false;
    bool m_atStart = true;
};

} // namespace

std::vector<Jump> FindJumps(const Common32::List& lines) {
    std::vector<Jump> jumps;
    Scanner scanner(jumps);
    bool commentGoesOn = false;
    bool statementGoesOn = false; // the line above ends in " _": its statement goes on here
    std::string code;             // the line's code part, its room used again
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A comment continued with " _" goes on over the next line: no code there.
        if (commentGoesOn) {
            commentGoesOn = AddIn::ContinuesOnNextLine(vb::TrimView(line));
            continue;
        }
        const bool continues = AddIn::ContinuesOnNextLine(vb::TrimView(line));
        // Most lines name no number but the one in front of them, which is no
        // jump when a statement begins there: a statement that ends with them
        // needs no reading. (Plain loops: find_first_of with a set searches the
        // set for every character.)
        std::string_view named = line;
        if (!statementGoesOn) {
            size_t b = 0;
            while (b < named.size() && (named[b] == ' ' || named[b] == '\t'))
                ++b;
            while (b < named.size() && IsDigit(named[b]))
                ++b;
            named.remove_prefix(b);
        }
        if (!continues && std::none_of(named.begin(), named.end(), IsDigit)) {
            scanner.Line(i, {}, false);
            statementGoesOn = false;
            continue;
        }
        bool hadComment = false;
        AddIn::CodePart(line, code, hadComment);
        commentGoesOn = hadComment && continues;
        statementGoesOn = continues && !hadComment;
        scanner.Line(i, code, statementGoesOn);
    }
    return jumps;
}

} // namespace modLine
