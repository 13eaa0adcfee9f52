#include "codemodel/routine.h"

#include <optional>

#include "codemodel/line_class.h"
#include "codemodel/routine_layout.h"
#include "errors/vb_error.h"
#include "util/common32.h"
#include "util/vbstring.h"

namespace AddIn {
namespace detail {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    for (;;) {
        const size_t p = text.find("\r\n", pos);
        if (p == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            return lines;
        }
        lines.push_back(text.substr(pos, p - pos));
        pos = p + 2;
    }
}

RoutineLayout LocateRoutine(vbide::CodeModule& module, std::string_view name, int32_t kind) {
    vb::Frame frame("AddIn.FirstAndLast");
    RoutineLayout r;
    frame.Step(1);
    r.startLine = module.ProcStartLine(name, kind);
    frame.Step(2);
    r.lineCount = module.ProcCountLines(name, kind);
    frame.Step(3);
    r.declarationLine = module.ProcBodyLine(name, kind);
    frame.Step(4);
    if (r.lineCount > 0) {
        r.text = module.Lines(r.startLine, r.lineCount);
        r.lines = SplitLines(r.text);
        r.lineCount = static_cast<int32_t>(r.lines.size());
    }
    const int32_t final = r.FinalLine();

    // The declaration's continuation is tested on the untrimmed line.
    frame.Step(5);
    int32_t line = r.declarationLine;
    while (line <= final && ContinuesOnNextLine(r.Line(line)))
        ++line;
    r.bodyStartLine = line + 1;

    // Leading blank lines, then either code or a leading comment block. Every
    // scan stays inside the routine, so a routine whose comments run on to its
    // end has its first code line just past it.
    frame.Step(6);
    line = r.bodyStartLine;
    while (line <= final && IsBlankText(r.Line(line)))
        ++line;
    if (line <= final && IsCommentText(vb::TrimView(r.Line(line)))) {
        ++line;
        while (line <= final && (IsCommentText(vb::TrimView(r.Line(line))) ||
                                 ContinuesOnNextLine(vb::TrimView(r.Line(line - 1)))))
            ++line;
    }
    r.firstCodeLine = line;

    frame.Step(7);
    r.lastLine = r.startLine + r.lineCount;
    for (line = final; line >= r.startLine; --line) {
        if (vb::StartsWith(vb::TrimView(r.Line(line)), "end ", vb::Compare::Text)) {
            r.lastLine = line;
            break;
        }
    }
    return r;
}

std::string CodeText(const RoutineLayout& r) {
    std::string out;
    if (r.lastLine - r.firstCodeLine <= 0) return out;
    bool inComment = false;
    bool first = true;
    for (int32_t line = r.firstCodeLine; line < r.lastLine; ++line) {
        const std::string_view text = r.Line(line);
        const std::string_view trimmed = vb::TrimView(text);
        if (IsCommentText(trimmed)) inComment = true;
        if (!inComment && !trimmed.empty()) {
            if (!first) out += "\r\n";
            out += text;
            first = false;
        }
        // A comment's continuation lines stay inside the comment.
        if (!ContinuesOnNextLine(trimmed)) inComment = false;
    }
    return out;
}

} // namespace detail

namespace {

// The declaration text up to its first "(", joining continued lines; nullopt
// when the text holds no "(" before its end. Stops as soon as a "(" is in,
// since nothing joined after it can change what stands before it.
std::optional<std::string> DeclarationBeforeParen(std::string_view text) {
    std::string decl;
    std::string_view rest = vb::TrimView(text);
    for (;;) {
        const size_t p = rest.find("_\r\n");
        if (p != std::string_view::npos) {
            const std::string_view piece = vb::TrimView(rest.substr(0, p));
            if (!piece.empty()) {
                decl += piece;
                decl += ' ';
            }
            rest = vb::TrimView(rest.substr(p + 3));
        } else if (rest.starts_with("\r\n")) {
            rest = vb::TrimView(rest.substr(2));
            continue;
        } else {
            decl += rest;
            break;
        }
        if (decl.find('(') != std::string::npos) break;
    }
    const size_t paren = decl.find('(');
    if (paren == std::string::npos) return std::nullopt;
    decl.resize(paren);
    return decl;
}

} // namespace

std::string GetRoutineType(vbide::CodeModule& module, std::string_view name, int32_t kind) {
    vb::Frame frame("AddIn.GetRoutineType");
    frame.Step(1);
    const int32_t start = module.ProcStartLine(name, kind);
    frame.Step(2);
    const int32_t body = module.ProcBodyLine(name, kind);
    frame.Step(3);
    const int32_t final = start + module.ProcCountLines(name, kind) - 1;

    // The declaration and its continuation lines are enough unless they hold
    // no "(" at all; only then is the rest of the routine joined behind them.
    frame.Step(4);
    std::string declLines;
    for (int32_t line = body; line <= final; ++line) {
        if (line > body) declLines += "\r\n";
        declLines += module.Lines(line, 1);
        if (!declLines.ends_with('_')) break;
    }
    std::optional<std::string> decl = DeclarationBeforeParen(declLines);
    if (!decl && final > body) decl = DeclarationBeforeParen(module.Lines(body, final - body + 1));
    frame.Step(5);
    if (!decl) vb::Raise(vb::errnum::InvalidCall);

    frame.Step(6);
    const std::string spaced = " " + *decl;
    if (modSearchText::StringInRoutine(spaced, " sub ")) return "Sub";
    if (modSearchText::StringInRoutine(spaced, " function ")) return "Function";
    if (modSearchText::StringInRoutine(spaced, " property ")) return "Property";
    return {};
}

void FirstAndLast(vbide::CodeModule& module, std::string_view name, int32_t kind, int32_t& firstCodeLine,
                  int32_t& lastLine, int32_t& bodyStartLine) {
    const detail::RoutineLayout r = detail::LocateRoutine(module, name, kind);
    firstCodeLine = r.firstCodeLine;
    lastLine = r.lastLine;
    bodyStartLine = r.bodyStartLine;
}

std::string RemoveComments(vbide::CodeModule& module, std::string_view name, int32_t kind) {
    vb::Frame frame("AddIn.RemoveComments");
    frame.Step(1);
    const detail::RoutineLayout r = detail::LocateRoutine(module, name, kind);
    frame.Step(2);
    return detail::CodeText(r);
}

bool HasClosingLine(vbide::CodeModule& module, std::string_view name, int32_t kind, int32_t lastLine) {
    vb::Frame frame("AddIn.HasClosingLine");
    frame.Step(1);
    return lastLine < module.ProcStartLine(name, kind) + module.ProcCountLines(name, kind);
}

} // namespace AddIn
