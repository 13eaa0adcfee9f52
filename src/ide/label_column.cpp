#include "ide/label_column.h"

#include <string_view>

#include "util/vb_label.h"

namespace ide {
namespace {

// Where the label that starts at `at` ends (behind its colon), or npos when none starts there.
size_t LabelEnd(std::string_view line, size_t at) {
    const size_t end = vb::LabelEnd(line.substr(at));
    return end == std::string_view::npos ? end : at + end;
}

} // namespace

bool MoveLabelToColumnOne(std::string& line, bool continuesLineAbove) {
    // Most lines are indented statements: only one whose first word ends in a
    // colon, or is a number, can be a label; a line in column 1 changes only
    // when it has blanks to lose.
    if (continuesLineAbove || line.empty() || (line.front() != ' ' && line.back() != ' ')) return false;
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    const size_t end = LabelEnd(line, at);
    if (end == std::string_view::npos) return false;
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
