#include "ide/label_column.h"

#include "util/line_label.h"

namespace ide {

bool MoveLabelToColumnOne(std::string& line, bool continuesLineAbove) {
    // Most lines are indented statements: only one whose first word ends in a
    // colon, or is a number, can be a label; a line in column 1 changes only
    // when it has blanks to lose.
    if (continuesLineAbove || line.empty() || (line.front() != ' ' && line.back() != ' ')) return false;
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    const size_t length = vb::LineLabelLength(std::string_view(line).substr(at));
    if (length == 0) return false;
    const size_t end = at + length;
    std::string listed = line.substr(at, end - at);
    if (line.find_first_not_of(' ', end) != std::string::npos) {
        listed.append(at, ' ');
        listed.append(line, end);
    }
    if (listed == line) return false;
    line = std::move(listed);
    return true;
}

} // namespace ide
