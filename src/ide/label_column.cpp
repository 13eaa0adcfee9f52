#include "ide/label_column.h"

#include "util/line_label.h"

namespace ide {

bool ListsLabelOtherwise(std::string_view line, bool continuesLineAbove, std::string& listed) {
    // Most lines are indented statements: only one whose first word ends in a
    // colon, or is a number, can be a label; a line in column 1 changes only
    // when it has blanks to lose.
    if (continuesLineAbove || line.empty() || (line.front() != ' ' && line.back() != ' ')) return false;
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos) return false;
    const size_t length = vb::LineLabelLength(line.substr(at));
    if (length == 0) return false;
    const size_t end = at + length;
    listed.assign(line.substr(at, end - at));
    if (line.find_first_not_of(' ', end) != std::string_view::npos) {
        listed.append(at, ' ');
        listed.append(line.substr(end));
    }
    return listed != line;
}

bool MoveLabelToColumnOne(std::string& line, bool continuesLineAbove) {
    std::string listed;
    if (!ListsLabelOtherwise(line, continuesLineAbove, listed)) return false;
    line = std::move(listed);
    return true;
}

} // namespace ide
