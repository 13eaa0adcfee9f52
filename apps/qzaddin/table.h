#pragma once
// A table for the terminal: a header row and rows of cells, columns padded
// to their widest cell, numbers aligned right, colour that takes no width.
#include <string>
#include <vector>

#include "terminal.h"

namespace cli {

struct Cell {
    std::string text; // UTF-8
    Color color = Color::None;
};

class Table {
public:
    enum class Align { Left, Right };
    struct Column {
        std::string header;
        Align align = Align::Left;
    };

    explicit Table(std::vector<Column> columns) : m_columns(std::move(columns)) {}
    void AddRow(std::vector<Cell> cells) { m_rows.push_back(std::move(cells)); }
    bool Empty() const { return m_rows.empty(); }

    // Every line starts with `indent`; the header is bold when colour is on.
    std::string Render(bool color, const std::string& indent = "  ") const;

private:
    std::vector<Column> m_columns;
    std::vector<std::vector<Cell>> m_rows;
};

} // namespace cli
