/*
 * Reads identifiers and digit runs by moving m_pos forward; when neither stands at the position,
 * it stays put.
 */
#include "ide/word_cursor.h"

#include "ide/line_syntax.h"

namespace ide {

std::string_view WordCursor::Word() {
    const size_t begin = m_pos;
    if (begin >= m_text.size() || !syntax::IsWordChar(m_text[begin]) ||
        (m_text[begin] >= '0' && m_text[begin] <= '9'))
        return {};
    while (m_pos < m_text.size() && syntax::IsWordChar(m_text[m_pos]))
        ++m_pos;
    const std::string_view word = m_text.substr(begin, m_pos - begin);
    if (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        // The type character is stepped over but left out of the view: "Name$ =" read from 0 gives
        // "Name" and position 5.
        if (c == '$' || c == '%' || c == '&' || c == '!' || c == '#' || c == '@') ++m_pos;
    }
    return word;
}

bool WordCursor::SkipNumber() {
    const size_t begin = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
        ++m_pos;
    return m_pos > begin;
}

} // namespace ide
