#include "codemodel/status.h"

#include <vector>

#include "codemodel/routine.h"
#include "codemodel/routine_layout.h"
#include "errors/vb_error.h"
#include "generator/handler_tail.h"
#include "settings/globals.h"
#include "util/common32.h"
#include "util/like.h"
#include "util/vbstring.h"

namespace AddIn {
namespace {

constexpr std::string_view kOnErrorGoTo = "On Error GoTo Error_Routine";

// Trimmed as the exact comparisons want it: leading tabs go with the spaces,
// so that a host that keeps the tabs written into the block reads the same.
std::string_view TrimIndent(std::string_view line) {
    const size_t b = line.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return vb::TrimView(line.substr(b));
}

std::string WithoutTabs(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line)
        if (c != '\t') out += c;
    return out;
}

bool Expected(std::string_view line, std::string_view expected) {
    return !expected.empty() && vb::TextEqual(line, expected);
}

// TestForOldStuff past reading the routine, on code text the caller already holds.
int32_t CompareWithTail(vbide::CodeModule& module, std::string_view name, int32_t kind,
                        std::string_view codeText) {
    vb::Frame frame("AddIn.TestForOldStuff");
    frame.Step(1);
    // The code text holds no blank lines, so plain views of its lines are the list.
    const std::vector<std::string_view> lines =
        codeText.empty() ? std::vector<std::string_view>{} : detail::SplitLines(codeText);

    frame.Step(2);
    size_t onError = 0;
    while (onError < lines.size() && TrimIndent(lines[onError]) != kOnErrorGoTo)
        ++onError;
    if (onError == lines.size()) return status::Missing;

    frame.Step(3);
    bool entryRoutine = false;
    const HandlerTail tail = LastBit(module.Members().Item(name), kind, g_sRoutine, g_sError, g_iInclude != 0,
                                     g_iLine != 0, g_iDebug != 0, g_iPrint != 0, true, entryRoutine);
    const std::string actionPattern = vb::LCase(tail.ActionLine);

    frame.Step(4);
    size_t exitLabel = onError + 1;
    while (exitLabel < lines.size() && TrimIndent(lines[exitLabel]) != "Exit_Routine:")
        ++exitLabel;

    frame.Step(5);
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    int unrecognised = 0;
    std::string lastUnrecognised;
    for (size_t i = exitLabel; i < lines.size(); ++i) {
        const std::string bare = vb::Trim(WithoutTabs(lines[i]));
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
        else if (!actionPattern.empty() && vb::Like(vb::LCase(bare), actionPattern))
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
        const bool changedAction = modSearchText::StringInRoutine(lastUnrecognised, g_sRoutine) ||
                                   modSearchText::StringInRoutine(lastUnrecognised, "Err.Raise");
        return changedAction ? status::InError : status::ExtraCode;
    }
    if (unrecognised > 1) return status::ExtraCode;
    return inError ? status::InError : status::Ok;
}

} // namespace

int32_t GetRoutineStatus(vbide::CodeModule& module, std::string_view name, int32_t kind,
                         std::string_view codeText) {
    vb::Frame frame("AddIn.GetRoutineStatus");
    frame.Step(1);
    if (modSearchText::StringInRoutine(codeText, kOnErrorGoTo)) {
        frame.Step(2);
        // The listing has just read this routine's code text: no second read.
        return CompareWithTail(module, name, kind, codeText);
    }
    frame.Step(3);
    if (modSearchText::StringInRoutine(codeText, "On Error ")) return status::Some;
    return status::Missing;
}

int32_t TestForOldStuff(vbide::CodeModule& module, std::string_view name, int32_t kind) {
    std::string codeText;
    {
        vb::Frame frame("AddIn.TestForOldStuff");
        frame.Step(1);
        codeText = RemoveComments(module, name, kind);
    }
    return CompareWithTail(module, name, kind, codeText);
}

} // namespace AddIn
