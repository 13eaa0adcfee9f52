#pragma once
// A forward reader over one line of VB code: blanks, words, keywords.
#include <string_view>

#include "ide/line_syntax.h"

namespace ide {

class WordCursor {
public:
    explicit WordCursor(std::string_view text) : m_text(text) {}

    void SkipBlanks() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    void Advance() {
        if (m_pos < m_text.size()) ++m_pos;
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    size_t Position() const { return m_pos; }
    std::string_view Rest() const { return m_text.substr(m_pos); }

    // The keyword, letter case ignored, as a whole word; consumed when it matches.
    // Inline: the line classifiers try several keywords on every line.
    bool TryWord(std::string_view keyword) {
        if (m_text.size() - m_pos < keyword.size()) return false;
        for (size_t i = 0; i < keyword.size(); ++i)
            if ((m_text[m_pos + i] | 0x20) != (keyword[i] | 0x20)) return false;
        const size_t after = m_pos + keyword.size();
        if (after < m_text.size() && syntax::IsWordChar(m_text[after])) return false;
        m_pos = after;
        return true;
    }
    // An identifier, with a type character after it dropped ("Name$" gives "Name").
    std::string_view Word();
    // A run of digits (a line number); true when there was one.
    bool SkipNumber();

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

} // namespace ide
