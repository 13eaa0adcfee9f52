#pragma once
// What a line of VB code is, as far as the IDE needs to know: blank, comment
// or code; a procedure's declaration or end; continued on the next line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/line_continuation.h"

namespace ide::syntax {

// Only spaces and tabs.
bool IsBlank(std::string_view line);
// The first non-blank is an apostrophe or the word Rem.
bool IsCommentStart(std::string_view line);
// The statement goes on onto the next line. Inline: asked of every line that is read.
inline bool Continues(std::string_view line) {
    return vb::ContinuesOnNextLine(line);
}

struct ProcHeader {
    std::string name;
    int32_t kind = 0;  // vbide::pk
    int32_t scope = 2; // vbide::scope
    bool isStatic = false;
};
// A Sub, Function or Property Get/Let/Set statement (not a Declare).
std::optional<ProcHeader> ParseProcHeader(std::string_view line);
// An End Sub, End Function or End Property statement, after an optional line number.
bool IsProcEnd(std::string_view line);
// A one-line procedure: its declaration line also holds its End statement.
bool EndsOnSameLine(std::string_view headerLine);
// A Type or Enum statement, which opens a block of members only: whatever a
// member is named ("sUB As Long"), none of its lines declares or ends a procedure.
bool OpensMemberBlock(std::string_view line);
// The End Type or End Enum that closes such a block.
bool ClosesMemberBlock(std::string_view line);

// Case-insensitive keyword test for the start of a word.
inline bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u >= 0xC0;
}

// The line with string literals and the comment removed, for statement parsing.
std::string CodePart(std::string_view line);
// The same at the end of `out`.
void AppendCodePart(std::string_view line, std::string& out);

} // namespace ide::syntax
