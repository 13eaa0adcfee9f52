#include "codemodel/routine_edit.h"

#include <string>
#include <string_view>

#include "codemodel/routine.h"
#include "util/vbstring.h"

namespace AddIn {
namespace {

// The text as its split list joins back: without a blank piece behind the last line break.
std::string_view WithoutBlankTail(std::string_view text) {
    const size_t p = text.rfind("\r\n");
    if (p != std::string_view::npos && vb::TrimView(text.substr(p + 2)).empty()) return text.substr(0, p);
    return text;
}

// The text of all lines of `text` before its last one.
std::string_view AllButLastLine(std::string_view text) {
    const size_t p = text.rfind("\r\n");
    return p == std::string_view::npos ? std::string_view{} : text.substr(0, p);
}

// Whether the lines joined with CR LF read `text`, without joining them.
bool JoinsTo(const Common32::List& lines, std::string_view text) {
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            if (!text.substr(at).starts_with("\r\n")) return false;
            at += 2;
        }
        if (!text.substr(at).starts_with(lines[i])) return false;
        at += lines[i].size();
    }
    return at == text.size();
}

} // namespace

bool EditLines(vbide::CodeModule& module, int32_t start, int32_t count, bool closingLineKept,
               vb::Frame& frame, WriteSteps steps, const std::function<bool(Common32::List&)>& transform) {
    const std::string text = module.Lines(start, count);
    Common32::List lines = Common32::GetList(text, "\r\n", true);
    const auto replaced = static_cast<int32_t>(lines.size()) - (closingLineKept ? 1 : 0);
    if (!transform(lines)) return false;
    if (steps.compare) frame.Step(steps.compare);
    const std::string_view before = closingLineKept ? AllButLastLine(text) : WithoutBlankTail(text);
    if (static_cast<int32_t>(lines.size()) == replaced && JoinsTo(lines, before)) return false;
    const std::string joined = Common32::JoinLines(lines);
    if (steps.remove) frame.Step(steps.remove);
    module.DeleteLines(start, replaced);
    if (steps.insert) frame.Step(steps.insert);
    module.InsertLines(start, joined);
    return true;
}

EditedRoutine ReadEditedRoutine(vbide::Member& member, int32_t kind, vb::Frame& frame) {
    frame.Step(1);
    EditedRoutine routine{member.Collection().Parent(), member.Name()};
    frame.Step(2);
    FirstAndLast(routine.module, routine.name, kind, routine.firstCodeLine, routine.lastLine,
                 routine.bodyStartLine);
    return routine;
}

} // namespace AddIn
