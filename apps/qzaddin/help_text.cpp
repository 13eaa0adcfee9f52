#include "help_text.h"

#include <algorithm>

#include "terminal.h"

namespace cli {
namespace {

// A continuation needs this much room, or it is indented by the line's own indent only.
constexpr size_t kNarrowestColumn = 24;

// Where the continuation lines of `line` start.
size_t HangingIndent(std::string_view line, size_t width) {
    const size_t indent = std::min(line.find_first_not_of(' '), line.size());
    // An option's row: its name, two blanks or more, then the description.
    const size_t gap = line.find("  ", indent);
    if (gap != std::string_view::npos) {
        const size_t text = line.find_first_not_of(' ', gap);
        if (text != std::string_view::npos && text + kNarrowestColumn <= width) return text;
    }
    return indent + kNarrowestColumn <= width ? indent : 0;
}

void WrapLine(std::string_view line, size_t width, std::string& out) {
    const size_t hang = HangingIndent(line, width);
    std::string rest(line);
    size_t from = std::min(rest.find_first_not_of(' '), rest.size()); // no break inside the indent
    while (DisplayWidth(rest) > width) {
        // The last blank after a word that leaves the piece within the width.
        size_t cut = std::string::npos;
        for (size_t i = from + 1;
             i < rest.size() && DisplayWidth(std::string_view(rest).substr(0, i)) <= width; ++i)
            if (rest[i] == ' ' && rest[i - 1] != ' ') cut = i;
        if (cut == std::string::npos) break; // a word longer than the width stays whole
        out.append(rest, 0, cut);
        out += '\n';
        const size_t next = rest.find_first_not_of(' ', cut);
        if (next == std::string::npos) return;
        rest = std::string(hang, ' ') + rest.substr(next);
        from = hang;
    }
    out += rest;
    out += '\n';
}

} // namespace

std::string WrapHelp(std::string_view text, size_t width) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        WrapLine(text.substr(0, end), width, out);
        if (end == std::string_view::npos) {
            out.pop_back(); // the text did not end with a line end
            break;
        }
        text.remove_prefix(end + 1);
    }
    return out;
}

} // namespace cli
