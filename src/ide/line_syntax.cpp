/*
 * Classifies single lines of VB source by stepping a WordCursor over blanks and keywords from the
 * left. Nothing is kept between calls, so a caller that needs to know whether it is inside a
 * procedure or member block must track that itself. EndsOnSameLine builds on the others: it strips
 * the line through CodePart and tries IsProcEnd after its colons.
 */
#include "ide/line_syntax.h"

#include <algorithm>

#include "ide/word_cursor.h"

namespace ide::syntax {

// A plain loop: find_first_not_of with a set searches the set for every character.
bool IsBlank(std::string_view line) {
    // An empty line counts as blank too, since all_of holds for an empty range.
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsCommentStart(std::string_view line) {
    WordCursor c(line);
    c.SkipBlanks();
    if (c.Peek() == '\'') return true;
    return c.TryWord("Rem");
}

// Modifiers are taken in any order, and the last scope word wins. "Private Static Sub Foo" gives
// scope 1, isStatic, kind 0 and the name Foo; "Private Declare Function" stops at Declare and
// gives nullopt.
std::optional<ProcHeader> ParseProcHeader(std::string_view line) {
    WordCursor c(line);
    c.SkipBlanks();
    ProcHeader h;
    for (;;) {
        if (c.TryWord("Public"))
            h.scope = 2;
        else if (c.TryWord("Private"))
            h.scope = 1;
        else if (c.TryWord("Friend"))
            h.scope = 3;
        else if (c.TryWord("Static"))
            h.isStatic = true;
        else
            break;
        c.SkipBlanks();
    }
    if (c.TryWord("Sub") || c.TryWord("Function")) {
        h.kind = 0;
    } else if (c.TryWord("Property")) {
        c.SkipBlanks();
        if (c.TryWord("Get"))
            h.kind = 3;
        else if (c.TryWord("Let"))
            h.kind = 1;
        else if (c.TryWord("Set"))
            h.kind = 2;
        else
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    c.SkipBlanks();
    std::string_view name = c.Word();
    if (name.empty()) return std::nullopt;
    h.name = std::string(name);
    return h;
}

bool IsProcEnd(std::string_view line) {
    WordCursor c(line);
    c.SkipBlanks();
    if (c.SkipNumber()) c.SkipBlanks();
    if (!c.TryWord("End")) return false;
    c.SkipBlanks();
    if (!(c.TryWord("Sub") || c.TryWord("Function") || c.TryWord("Property"))) return false;
    c.SkipBlanks();
    // Only the end of the line, a colon or an apostrophe may follow, so "End Sub x" is no
    // procedure end.
    const char next = c.Peek();
    return next == '\0' || next == ':' || next == '\'';
}

bool OpensMemberBlock(std::string_view line) {
    WordCursor c(line);
    c.SkipBlanks();
    if (c.TryWord("Public") || c.TryWord("Private") || c.TryWord("Global")) c.SkipBlanks();
    if (!(c.TryWord("Type") || c.TryWord("Enum"))) return false;
    c.SkipBlanks();
    // A name must follow, so a statement such as "Type = 3" opens no block.
    return !c.Word().empty();
}

bool ClosesMemberBlock(std::string_view line) {
    WordCursor c(line);
    c.SkipBlanks();
    if (!c.TryWord("End")) return false;
    c.SkipBlanks();
    return c.TryWord("Type") || c.TryWord("Enum");
}

std::string CodePart(std::string_view line) {
    std::string out;
    AppendCodePart(line, out);
    return out;
}

void AppendCodePart(std::string_view line, std::string& out) {
    out.reserve(out.size() + line.size());
    bool inString = false;
    for (char ch : line) {
        // The quotes stay and only what is between them goes: s = "a'b" becomes s = "". A doubled
        // quote inside a literal toggles twice, which leaves the state right, and an apostrophe in
        // a literal starts no comment.
        if (ch == '"') {
            inString = !inString;
            out.push_back('"');
            continue;
        }
        if (inString) continue;
        if (ch == '\'') break;
        out.push_back(ch);
    }
}

bool EndsOnSameLine(std::string_view headerLine) {
    if (headerLine.find(':') == std::string_view::npos) return false;
    const std::string code = CodePart(headerLine);
    // Every colon is tried, as statements may stand between: in "Sub A(): x = 1: End Sub" the
    // second one matches. Searching the stripped copy keeps a colon inside a literal or comment
    // from counting.
    for (size_t p = code.find(':'); p != std::string::npos; p = code.find(':', p + 1))
        if (IsProcEnd(std::string_view(code).substr(p + 1))) return true;
    return false;
}

} // namespace ide::syntax
