#include "codemodel/status.h"

#include <optional>
#include <string>
#include <vector>

#include "codemodel/handler_tail.h"
#include "codemodel/handler_texts.h"
#include "codemodel/line_class.h"
#include "codemodel/routine.h"
#include "codemodel/routine_layout.h"
#include "codemodel/routine_rules.h"
#include "codemodel/saved_error.h"
#include "errors/vb_error.h"
#include "util/common32.h"
#include "util/like.h"
#include "util/vbstring.h"

namespace AddIn {
namespace {

// The line without its tabs, trimmed; `buffer` holds the text when it had tabs.
std::string_view Bare(std::string_view line, std::string& buffer) {
    if (line.find('\t') == std::string_view::npos) return vb::TrimView(line);
    buffer.clear();
    for (char c : line)
        if (c != '\t') buffer += c;
    return vb::TrimView(buffer);
}

bool Expected(std::string_view line, std::string_view expected) {
    return !expected.empty() && vb::TextEqual(line, expected);
}

// TestForOldStuff past reading the routine, on code lines the caller already holds.
int32_t CompareWithTail(vbide::CodeModule& module, std::string_view name, int32_t kind,
                        const std::vector<std::string_view>& lines, const HandlerStyle& style) {
    vb::Frame frame("AddIn.TestForOldStuff");
    frame.Step(2);
    size_t onError = 0;
    while (onError < lines.size() && WithoutIndent(lines[onError]) != kOnErrorStatement)
        ++onError;
    if (onError == lines.size()) return status::Missing;

    frame.Step(3);
    bool entryRoutine = false;
    const HandlerTail tail = LastBit(module.Members().Item(name), kind, style, true, entryRoutine);
    const std::string actionPattern = vb::LCase(tail.ActionLine);

    frame.Step(4);
    size_t exitLabel = onError + 1;
    while (exitLabel < lines.size() && !IsExitLabel(WithoutIndent(lines[exitLabel])))
        ++exitLabel;

    frame.Step(5);
    // The pattern is read once, when a line first gets that far.
    std::optional<vb::LikePattern> action;
    std::string lowered;
    auto isAction = [&](std::string_view bare) {
        if (!action) action.emplace(actionPattern);
        lowered.assign(bare);
        for (char& ch : lowered)
            ch = vb::LCaseChar(ch);
        return action->Matches(lowered);
    };
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    int unrecognised = 0;
    std::string lastUnrecognised;
    std::string buffer;
    for (size_t i = exitLabel; i < lines.size(); ++i) {
        const std::string_view bare = Bare(lines[i], buffer);
        if (bare.empty()) continue;
        if (Expected(bare, tail.ExitLabel))
            ++a;
        else if (Expected(bare, tail.ExitLine))
            ++b;
        else if (Expected(bare, tail.ErrorLabel))
            ++c;
        else if (Expected(bare, tail.AssertLine))
            ++d;
        else if (Expected(bare, tail.PrintLine))
            ++e;
        else if (!actionPattern.empty() && isAction(bare))
            ++f;
        else if (Expected(bare, tail.ResumeLine))
            ++g;
        else if (i > exitLabel) {
            ++unrecognised;
            lastUnrecognised = bare;
        }
    }

    frame.Step(6);
    const bool doubled = a > 1 || b > 1 || c > 1 || d > 1 || e > 1 || f > 1 || g > 1;
    const bool inError = doubled || a == 0 || b == 0 || c == 0 || f == 0 ||
                         (g == 0 && vb::Find(actionPattern, "err.raise") == std::string::npos);

    frame.Step(7);
    if (unrecognised == 1) {
        const bool changedAction =
            modSearchText::StringInRoutine(lastUnrecognised, vb::LikeLiteral(style.routine)) ||
            modSearchText::StringInRoutine(lastUnrecognised, "Err.Raise");
        return changedAction ? status::InError : status::ExtraCode;
    }
    if (unrecognised > 1) return status::ExtraCode;
    return inError ? status::InError : status::Ok;
}

// GetRoutineStatus on the code text's lines. Neither phrase holds a line
// break, so each is in the text exactly when it is in one of its lines.
int32_t StatusOfLines(vbide::CodeModule& module, std::string_view name, int32_t kind,
                      const std::vector<std::string_view>& lines, const HandlerStyle& style) {
    static const vb::TextFinder handler(kOnErrorStatement);
    static const vb::TextFinder anyHandler(kAnyOnError);
    vb::Frame frame("AddIn.GetRoutineStatus");
    frame.Step(1);
    // The name first: the component's type is a question to the IDE.
    if (vb::TextEqual(name, kClassTerminate) && IsClassTerminate(name, module.Parent().Type())) {
        const SavedErrorForm form = FindSavedErrorForm(lines);
        if (form.header != SavedErrorForm::npos)
            return form.restore != SavedErrorForm::npos ? status::Ok : status::InError;
    }
    // The full phrase begins with the short one: only a line from the first
    // that has the short one on can hold it.
    size_t first = 0;
    while (first < lines.size() && anyHandler.In(lines[first]) == std::string_view::npos)
        ++first;
    bool handled = false;
    for (size_t i = first; i < lines.size() && !handled; ++i)
        handled = handler.In(lines[i]) != std::string_view::npos;
    if (handled) {
        frame.Step(2);
        return CompareWithTail(module, name, kind, lines, style);
    }
    frame.Step(3);
    return first < lines.size() ? status::Some : status::Missing;
}

// The code text split as RemoveComments joined it (an empty text has no lines).
std::vector<std::string_view> CodeLinesOf(std::string_view codeText) {
    return codeText.empty() ? std::vector<std::string_view>{} : detail::SplitLines(codeText);
}

} // namespace

int32_t GetRoutineStatus(vbide::CodeModule& module, std::string_view name, int32_t kind,
                         std::string_view codeText, const HandlerStyle& style) {
    return StatusOfLines(module, name, kind, CodeLinesOf(codeText), style);
}

int32_t GetRoutineStatus(vbide::CodeModule& module, std::string_view name, int32_t kind,
                         const RoutineCode& code, const HandlerStyle& style) {
    // The listing has just read this routine's code: no second read.
    return StatusOfLines(module, name, kind, code.Lines(), style);
}

int32_t TestForOldStuff(vbide::CodeModule& module, std::string_view name, int32_t kind,
                        const HandlerStyle& style) {
    std::optional<RoutineCode> code;
    {
        vb::Frame frame("AddIn.TestForOldStuff");
        frame.Step(1);
        code.emplace(module, name, kind);
    }
    return CompareWithTail(module, name, kind, code->Lines(), style);
}

RoutineStatus StatusOf(int32_t number) {
    switch (number) {
    case status::Ok:
        return RoutineStatus::Ok;
    case status::Some:
        return RoutineStatus::Some;
    case status::Missing:
        return RoutineStatus::Missing;
    case status::InError:
        return RoutineStatus::InError;
    case status::ExtraCode:
        return RoutineStatus::ExtraCode;
    default:
        return RoutineStatus::None;
    }
}

const char* StatusText(RoutineStatus status) {
    switch (status) {
    case RoutineStatus::Ok:
        return "OK";
    case RoutineStatus::Some:
        return "SOME";
    case RoutineStatus::Missing:
        return "MISSING";
    case RoutineStatus::InError:
        return "IN ERROR";
    case RoutineStatus::ExtraCode:
        return "EXTRA CODE";
    default:
        return "";
    }
}

bool NeedsWork(RoutineStatus status) {
    return status == RoutineStatus::Missing || status == RoutineStatus::InError ||
           status == RoutineStatus::ExtraCode;
}

} // namespace AddIn
