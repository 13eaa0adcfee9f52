#pragma once
// How a single line of code reads to the add-in's passes: comment, blank,
// continued, its first word, the handler's labels. Where a pass must read a
// line differently, its variant stands here too, with why. (The IDE stand-in
// keeps its own reading of VB code: it sits beside the add-in, not on it.)
#include <string>
#include <string_view>

#include "codemodel/handler_texts.h"
#include "util/line_continuation.h"
#include "util/line_label.h"
#include "util/vbstring.h"

namespace AddIn {

// --- trimming (spaces only, as everywhere in the add-in)

// Trimmed, then the leading tabs dropped: what the indenter and the numberer
// test, since their input (lines they indented themselves) may begin with tabs.
inline std::string_view Untabbed(std::string_view line) {
    std::string_view t = vb::TrimView(line);
    while (!t.empty() && t.front() == '\t')
        t.remove_prefix(1);
    return t;
}

// Leading spaces and tabs in any mix, then trimmed: for exact comparisons
// with the handler's lines, which a host may keep indented with tabs.
inline std::string_view WithoutIndent(std::string_view line) {
    // A plain loop: find_first_not_of with a set searches the set for every character.
    size_t b = 0;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t'))
        ++b;
    return vb::TrimView(line.substr(b));
}

// --- classes

// A trimmed line that begins with "'" or "Rem " (a bare "Rem" is not one).
inline bool IsCommentText(std::string_view trimmed) {
    return trimmed.starts_with('\'') || trimmed.starts_with("Rem ");
}

// VB's own, wider reading, for removal: "'" or the word Rem in any letter case
// after any indent, so that nothing written in a comment can make it delete code.
bool IsCommentStatement(std::string_view line);

// The code part of a line: string contents masked, a trailing comment ("'" or
// a Rem statement, read as IsCommentStatement does) cut off; `hadComment`
// tells whether one was cut.
std::string CodePart(std::string_view line, bool& hadComment);
// The same into `code`, whose room is used again: a pass reads line after line.
void CodePart(std::string_view line, std::string& code, bool& hadComment);

// The line goes on onto the next (util/line_continuation.h). (The indenter
// tests the cut code text instead, so that a comment ending in " _" does not
// continue a code line.)
using vb::ContinuesOnNextLine;

// A routine's declaration is joined over every line that ends in "_", blank before it or not.
inline bool EndsWithUnderscore(std::string_view text) {
    return text.ends_with('_');
}

// A line label or line number in front of a statement (util/line_label.h).
// The editor lists it in column 1 and moves the blanks before it to behind it,
// so those blanks are the line's indentation.
using vb::LineLabelLength;

inline bool IsBlankText(std::string_view line) {
    return vb::TrimView(line).empty();
}

// The first word of the line split on blanks (GetList with keep-all off),
// without splitting the whole line: the trimmed line up to its first blank.
// Tabs belong to the word.
inline std::string_view FirstWord(std::string_view line) {
    const std::string_view t = vb::TrimView(line);
    return t.substr(0, t.find(' '));
}

// --- the handler's Exit_Routine label: each pass has its own test

// Status and un-numbering: exactly the label, on a line without its indent.
inline bool IsExitLabel(std::string_view withoutIndent) {
    return withoutIndent == kExitLabel;
}

// Numbering stops at any line that begins with the label's name, colon or not.
inline bool BeginsWithExitLabelName(std::string_view untabbed) {
    return untabbed.starts_with(kExitLabelName);
}

// Removal finds the label in any letter case, after any indent, as a prefix.
bool StartsWithExitLabelText(std::string_view line);

} // namespace AddIn
