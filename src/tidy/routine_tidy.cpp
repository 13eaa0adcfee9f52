#include "tidy/routine_tidy.h"

#include <string>

#include "codemodel/routine.h"
#include "errors/vb_error.h"
#include "linenumbers/engine.h"
#include "settings/globals.h"
#include "tidy/engine.h"
#include "util/common32.h"
#include "util/vbstring.h"
#include "vbide/code.h"

namespace Tidy {
namespace {

// The text as its split list joins back: without a blank piece behind the last line break.
std::string_view WithoutBlankTail(std::string_view text) {
    const size_t p = text.rfind("\r\n");
    if (p != std::string_view::npos && vb::TrimView(text.substr(p + 2)).empty()) return text.substr(0, p);
    return text;
}

// Puts `lines` in place of the `count` lines from `start`, unless they read as before.
void WriteBack(vbide::CodeModule& module, int32_t start, int32_t count, const Common32::List& lines,
               std::string_view before, vb::Frame& frame) {
    const std::string joined = Common32::JoinLines(lines);
    if (static_cast<int32_t>(lines.size()) == count && joined == before) return;
    frame.Step(10);
    module.DeleteLines(start, count);
    frame.Step(11);
    module.InsertLines(start, joined);
}

} // namespace

void Tidy_Routine(vbide::Member& member, int32_t kind) {
    vb::Frame frame("Tidy.Tidy_Routine");
    frame.Step(1);
    vbide::CodeModule& module = member.Collection().Parent();
    const std::string name = member.Name();
    int32_t firstCodeLine = 0, lastLine = 0, bodyStartLine = 0;
    frame.Step(2);
    AddIn::FirstAndLast(module, name, kind, firstCodeLine, lastLine, bodyStartLine);
    if (!AddIn::HasClosingLine(module, name, kind, lastLine)) return; // a one-line routine has no body
    frame.Step(3);
    const std::string text = module.Lines(bodyStartLine, lastLine - bodyStartLine + 1);
    Common32::List lines = Common32::GetList(text, "\r\n", true);
    const auto count = static_cast<int32_t>(lines.size());
    frame.Step(4);
    modLine::RemoveLineNumbers(lines);
    frame.Step(5);
    TidyUpCode(lines, g_sOpeners, g_sClosers, 1, AddIn::CurrentFormatStyle());
    if (lines.empty()) return;
    WriteBack(module, bodyStartLine, count, lines, WithoutBlankTail(text), frame);
}

void Tidy_Declarations(vbide::CodeModule& module) {
    vb::Frame frame("Tidy.Tidy_Declarations");
    frame.Step(1);
    const std::string text = module.Lines(1, module.CountOfDeclarationLines());
    // A blank last line of the section is dropped by the split and stays as it is.
    Common32::List lines = Common32::GetList(text, "\r\n", true);
    const auto count = static_cast<int32_t>(lines.size());
    frame.Step(2);
    TidyUpCode(lines, g_sDeclOpeners, g_sDeclClosers, 0, AddIn::CurrentFormatStyle());
    if (lines.empty()) return;
    WriteBack(module, 1, count, lines, WithoutBlankTail(text), frame);
}

} // namespace Tidy
