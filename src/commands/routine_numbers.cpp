#include "commands/routine_numbers.h"

#include <string>

#include "codemodel/routine.h"
#include "errors/vb_error.h"
#include "linenumbers/engine.h"
#include "settings/globals.h"
#include "tidy/engine.h"
#include "util/common32.h"
#include "vbide/code.h"

namespace AddIn {
namespace {

// The text of all lines of `text` before its last one.
std::string_view AllButLastLine(std::string_view text) {
    const size_t p = text.rfind("\r\n");
    return p == std::string_view::npos ? std::string_view{} : text.substr(0, p);
}

} // namespace

void AddLineNumbers_Mem(vbide::Member& member, int32_t kind) {
    vb::Frame frame("AddIn.AddLineNumbers_Mem");
    frame.Step(1);
    vbide::CodeModule& module = member.Collection().Parent();
    const std::string name = member.Name();
    int32_t firstCodeLine = 0, lastLine = 0, bodyStartLine = 0;
    frame.Step(2);
    FirstAndLast(module, name, kind, firstCodeLine, lastLine, bodyStartLine);
    if (lastLine == bodyStartLine || !HasClosingLine(module, name, kind, lastLine)) return;
    frame.Step(3);
    const std::string text = module.Lines(bodyStartLine, lastLine - bodyStartLine + 1);
    Common32::List lines = Common32::GetList(text, "\r\n", true);
    const auto before = static_cast<int32_t>(lines.size()) - 1; // the lines before the closing line
    frame.Step(4);
    modLine::RemoveLineNumbers(lines);
    frame.Step(5);
    Tidy::TidyUpCode(lines, g_sOpeners, g_sClosers, 1, AddIn::CurrentFormatStyle());
    if (lines.empty()) return;
    // The closing line stays in the module as it is, and is no line to number:
    // a body of comments alone would otherwise get filler without a number.
    lines.pop_back();
    frame.Step(6);
    modLine::AddLineNumbers(lines);
    frame.Step(7);
    const std::string joined = Common32::JoinLines(lines);
    if (static_cast<int32_t>(lines.size()) == before && joined == AllButLastLine(text)) return;
    frame.Step(8);
    module.DeleteLines(bodyStartLine, before);
    frame.Step(9);
    module.InsertLines(bodyStartLine, joined);
}

void RemoveLineNumbers_Member(vbide::Member& member, int32_t kind) {
    vb::Frame frame("AddIn.RemoveLineNumbers_Member");
    frame.Step(1);
    vbide::CodeModule& module = member.Collection().Parent();
    const std::string name = member.Name();
    int32_t firstCodeLine = 0, lastLine = 0, bodyStartLine = 0;
    frame.Step(2);
    FirstAndLast(module, name, kind, firstCodeLine, lastLine, bodyStartLine);
    if (!HasClosingLine(module, name, kind, lastLine)) return; // a one-line routine has no body
    frame.Step(3);
    const std::string text = module.Lines(firstCodeLine, lastLine - firstCodeLine + 1);
    Common32::List lines = Common32::GetList(text, "\r\n", true);
    frame.Step(4);
    modLine::RemoveLineNumbers(lines);
    if (lines.empty()) return;
    frame.Step(5);
    const std::string joined = Common32::JoinLines(lines);
    if (joined == text) return; // nothing was numbered
    frame.Step(6);
    module.DeleteLines(firstCodeLine, static_cast<int32_t>(lines.size()));
    frame.Step(7);
    module.InsertLines(firstCodeLine, joined);
}

} // namespace AddIn
