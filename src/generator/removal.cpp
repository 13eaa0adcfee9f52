#include "generator/removal.h"

#include <iterator>
#include <vector>

#include "codemodel/handler_texts.h"
#include "codemodel/line_class.h"
#include "codemodel/routine_layout.h"
#include "codemodel/routine_rules.h"
#include "codemodel/saved_error.h"
#include "errors/vb_error.h"
#include "generator/insertion.h"
#include "util/vbstring.h"

namespace AddIn {
namespace {

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A line that is a comment from its first character on.
bool IsWholeLineComment(std::string_view line, bool continuesComment) {
    return continuesComment || IsCommentStatement(line);
}

// The statement stands in the code part of the line, as a whole statement.
bool HoldsStatement(std::string_view line, std::string_view statement) {
    if (vb::Find(line, statement, 0, vb::Compare::Text) == std::string_view::npos) return false;
    bool hadComment = false;
    const std::string code = CodePart(line, hadComment);
    for (size_t p = 0; (p = vb::Find(code, statement, p, vb::Compare::Text)) != std::string_view::npos; ++p) {
        const size_t end = p + statement.size();
        if ((p == 0 || !IsIdentifierChar(code[p - 1])) &&
            (end == code.size() || !IsIdentifierChar(code[end])))
            return true;
    }
    return false;
}

// The routine's lines from its declaration to its final line, as they stand now.
struct RoutineNow {
    int32_t declarationLine = 0;
    std::string text;
    std::vector<std::string_view> lines; // lines[i] is declarationLine + i

    int32_t LineAt(size_t index) const { return declarationLine + static_cast<int32_t>(index); }
};

RoutineNow ReadRoutine(vbide::CodeModule& module, const std::string& name, int32_t kind) {
    RoutineNow r;
    const int32_t start = module.ProcStartLine(name, kind);
    r.declarationLine = module.ProcBodyLine(name, kind);
    const int32_t final = start + module.ProcCountLines(name, kind) - 1;
    r.text = module.Lines(r.declarationLine, final - r.declarationLine + 1);
    r.lines = detail::SplitLines(r.text);
    return r;
}

// Index of the first line at or after `from` for which test(line, continuesComment)
// holds, or npos. Only text that stands as code may count: a label or a
// statement mentioned in a comment or a string must never make whole lines
// of the user's code go. A comment's continuation lines are comment too.
template <class Test> size_t FindLine(const RoutineNow& r, size_t from, Test&& test) {
    bool continuesComment = false;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const std::string_view line = r.lines[i];
        if (i >= from && test(line, continuesComment)) return i;
        if (!ContinuesOnNextLine(vb::TrimView(line))) {
            continuesComment = false;
        } else if (!continuesComment) {
            bool hadComment = false;
            CodePart(line, hadComment);
            continuesComment = hadComment;
        }
    }
    return std::string::npos;
}

// The Class_Terminate form, line by line from the bottom, so that each line
// still stands where it was found. False when the routine does not begin with it.
bool RemoveSavedErrorForm(vbide::CodeModule& module, const std::string& name, int32_t kind,
                          vb::Frame& frame) {
    frame.Step(10);
    const detail::RoutineLayout routine = detail::LocateRoutine(module, name, kind);
    const std::vector<std::string_view> code = detail::CodeLines(routine);
    const SavedErrorForm form = FindSavedErrorForm(code);
    if (form.header == SavedErrorForm::npos) return false;
    std::vector<int32_t> lines;
    for (size_t i = 0; i < std::size(kClassTerminateHeaderLines); ++i)
        lines.push_back(routine.LineOf(code[form.header + i]));
    if (form.restore != SavedErrorForm::npos) lines.push_back(routine.LineOf(code[form.restore]));
    frame.Step(11);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        module.DeleteLines(*line);
    return true;
}

} // namespace

// Removes the block in up to three deletions, reading the routine afresh after
// each, rather than as one AddIn::EditLines: the sequence of IDE calls (and the
// step a failing one reports) stays that of the design.
void RemoveOld(vbide::Member& member, int32_t kind) {
    vb::Frame frame("AddIn.RemoveOld");
    frame.Step(1);
    vbide::CodeModule& module = member.Collection().Parent();
    const std::string name = member.Name();
    if (IsClassTerminate(name, module.Parent().Type()) && RemoveSavedErrorForm(module, name, kind, frame))
        return;

    // The standard text block, between its two marker comments.
    frame.Step(2);
    RoutineNow r = ReadRoutine(module, name, kind);
    const auto markerLine = [](const char* marker) {
        return [marker](std::string_view line, bool continuesComment) {
            return vb::Find(line, marker, 0, vb::Compare::Text) != std::string_view::npos &&
                   IsWholeLineComment(line, continuesComment);
        };
    };
    const size_t start = FindLine(r, 0, markerLine(kStartMarker));
    if (start != std::string::npos) {
        const size_t end = FindLine(r, start, markerLine(kEndMarker));
        frame.Step(3);
        if (end != std::string::npos) {
            module.DeleteLines(r.LineAt(start), static_cast<int32_t>(end - start + 1));
            r = ReadRoutine(module, name, kind);
        }
    }

    // The tail: from the "Exit_Routine:" label down to the line above the closing line.
    // Each step reads the routine afresh after a deletion.
    frame.Step(4);
    const size_t exitLabel = FindLine(r, 0, [](std::string_view line, bool continuesComment) {
        return !continuesComment && StartsWithExitLabelText(line);
    });
    if (exitLabel != std::string::npos) {
        int32_t closing = 0;
        for (size_t i = r.lines.size(); i-- > 0;) {
            if (vb::StartsWith(vb::TrimView(r.lines[i]), "end ", vb::Compare::Text)) {
                closing = r.LineAt(i);
                break;
            }
        }
        const int32_t exitLine = r.LineAt(exitLabel);
        frame.Step(5);
        if (closing > exitLine) {
            module.DeleteLines(exitLine, closing - exitLine);
            frame.Step(6);
            r = ReadRoutine(module, name, kind);
        }
    }

    // The header statement, and the one empty line that the header's closing
    // CR LF wrote below it. Blank lines further down or above were the user's
    // (the first code line may itself be a blank line under the comments):
    // taking them too made every replace cost a line per routine.
    frame.Step(7);
    const size_t onError = FindLine(r, 0, [](std::string_view line, bool continuesComment) {
        return !continuesComment && HoldsStatement(line, kOnErrorStatement);
    });
    if (onError == std::string::npos) return;
    const int32_t line = r.LineAt(onError);
    frame.Step(8);
    module.DeleteLines(line);
    frame.Step(9);
    if (line <= module.CountOfLines() && IsBlankText(module.Lines(line, 1))) module.DeleteLines(line);
}

} // namespace AddIn
