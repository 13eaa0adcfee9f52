#pragma once
// A routine's parts: its type word, first code line, closing line, body
// start line, and its comment-free code text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codemodel/routine_layout.h"
#include "vbide/code.h"

namespace AddIn {

// A property accessor's word, "Get", "Let" or "Set"; "" for any other kind.
const char* KindWord(int32_t kind);

// "Sub", "Function", "Property" or "".
std::string GetRoutineType(vbide::CodeModule& module, std::string_view name, int32_t kind);

// The line before which the error-handling header goes, the routine's
// closing End line, and the first line after the declaration and its
// continuation lines.
void FirstAndLast(vbide::CodeModule& module, std::string_view name, int32_t kind, int32_t& firstCodeLine,
                  int32_t& lastLine, int32_t& bodyStartLine);

// The lines from the first code line to the line before the closing line,
// without comment lines (and their continuations) and blank lines, joined by CR LF.
std::string RemoveComments(vbide::CodeModule& module, std::string_view name, int32_t kind);

// RemoveComments's lines before they are joined, from one read of the routine,
// for a caller that looks at them line by line. Fails as RemoveComments does.
class RoutineCode {
public:
    RoutineCode(vbide::CodeModule& module, std::string_view name, int32_t kind);
    // The lines are views into the text read, which stays here.
    RoutineCode(const RoutineCode&) = delete;
    RoutineCode& operator=(const RoutineCode&) = delete;

    const std::vector<std::string_view>& Lines() const { return m_lines; }
    // As detail::RoutineLayout::OnOneLine, from the same read.
    bool OnOneLine() const { return m_layout.OnOneLine(); }

private:
    detail::RoutineLayout m_layout;
    std::vector<std::string_view> m_lines;
};

// False for a routine whose End stands on its declaration line
// ("Sub A(): End Sub"): it has no closing line of its own, and the `lastLine`
// FirstAndLast gives for it is the first line of whatever follows it.
bool HasClosingLine(vbide::CodeModule& module, std::string_view name, int32_t kind, int32_t lastLine);

} // namespace AddIn
