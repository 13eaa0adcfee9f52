/*
 * Lays a table out in two passes, first finding how wide each column must be and then sending the
 * header and every row through one lambda that pads, colours and joins the cells.
 */
#include "table.h"

#include <algorithm>

namespace cli {

std::string Table::Render(bool color, const std::string& indent) const {
    std::vector<size_t> widths(m_columns.size(), 0);
    for (size_t c = 0; c < m_columns.size(); ++c)
        widths[c] = DisplayWidth(m_columns[c].header);
    // Cells past the last column are neither measured nor printed.
    for (const auto& row : m_rows)
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c].text));

    std::string out;
    auto line = [&](const auto& cellAt, size_t count, bool header) {
        std::string text = indent;
        for (size_t c = 0; c < count; ++c) {
            const Cell cell = cellAt(c);
            // Padding comes from the plain text, since colour codes would count as width: "abc" in
            // a column 6 wide gets 3 spaces.
            const size_t pad = widths[c] - std::min(widths[c], DisplayWidth(cell.text));
            const bool right = m_columns[c].align == Align::Right;
            const bool last = c + 1 == count;
            if (right) text.append(pad, ' ');
            text += Paint(cell.text, header ? Color::Bold : cell.color, color);
            if (!right && !last) text.append(pad, ' ');
            if (!last) text += "  ";
        }
        // Empty cells at the end of a row leave padding and separators behind, which are cut here.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out += text;
        out += '\n';
    };
    line([&](size_t c) { return Cell{m_columns[c].header, Color::None}; }, m_columns.size(), true);
    for (const auto& row : m_rows)
        line([&](size_t c) { return c < row.size() ? row[c] : Cell{}; }, m_columns.size(), false);
    return out;
}

} // namespace cli
