/*
 * Reads one line of VB code at a time, with no state kept between calls, so a continued comment or
 * statement is the caller's concern. Indentation, spaces and tabs alike, is skipped before a
 * prefix test, while the scan for the code part walks the raw line and keeps its blanks.
 */
#include "codemodel/line_class.h"

namespace AddIn {
namespace {

// A plain loop: find_first_not_of with a set searches the set for every character.
std::string_view SkipIndent(std::string_view line) {
    size_t b = 0;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t'))
        ++b;
    return line.substr(b);
}

} // namespace

bool IsCommentStatement(std::string_view line) {
    const std::string_view text = SkipIndent(line);
    // The size test guards text[3]; a bare "Rem" counts, "Remark = 1" does not.
    return text.starts_with('\'') || (vb::StartsWith(text, "rem", vb::Compare::Text) &&
                                      (text.size() == 3 || text[3] == ' ' || text[3] == '\t'));
}

std::string CodePart(std::string_view line, bool& hadComment) {
    std::string code;
    CodePart(line, code, hadComment);
    return code;
}

void CodePart(std::string_view line, std::string& code, bool& hadComment) {
    code.clear();
    code.reserve(line.size());
    hadComment = false;
    bool inString = false;
    bool statementStart = true;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            // Each masked character keeps its column. A doubled quote closes and reopens the
            // string, so an apostrophe after it stays masked.
            code += c == '"' ? '"' : '\x01';
            if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            statementStart = false;
            code += c;
            continue;
        }
        if (c == '\'') {
            hadComment = true;
            return;
        }
        if (statementStart && (c == 'R' || c == 'r') &&
            vb::StartsWith(line.substr(i), "rem", vb::Compare::Text) &&
            (i + 3 == line.size() || line[i + 3] == ' ' || line[i + 3] == '\t')) {
            hadComment = true;
            return;
        }
        // Blanks leave the flag alone, so "x = 1: Rem note" yields "x = 1: ".
        if (c == ':')
            statementStart = true;
        else if (c != ' ' && c != '\t')
            statementStart = false;
        code += c;
    }
}

bool StartsWithExitLabelText(std::string_view line) {
    return vb::StartsWith(SkipIndent(line), kExitLabel, vb::Compare::Text);
}

} // namespace AddIn
