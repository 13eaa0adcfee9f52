#include "codemodel/routine.h"

#include <algorithm>
#include <optional>

#include "codemodel/line_class.h"
#include "codemodel/routine_layout.h"
#include "errors/vb_error.h"
#include "util/vbstring.h"

namespace AddIn {

const char* KindWord(int32_t kind) {
    switch (kind) {
    case vbide::pk::Get:
        return "Get";
    case vbide::pk::Let:
        return "Let";
    case vbide::pk::Set:
        return "Set";
    default:
        return "";
    }
}
namespace detail {

namespace {

// Appends views of the CR LF parted lines of `text` to `lines`.
void AppendLines(std::string_view text, std::vector<std::string_view>& lines) {
    size_t pos = 0;
    for (;;) {
        const size_t p = text.find("\r\n", pos);
        if (p == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            return;
        }
        lines.push_back(text.substr(pos, p - pos));
        pos = p + 2;
    }
}

// Steps 1 to 3 of locating a routine: where the IDE has it.
void ReadPlace(vbide::CodeModule& module, std::string_view name, int32_t kind, RoutineLayout& r,
               vb::Frame& frame) {
    frame.Step(1);
    r.startLine = module.ProcStartLine(name, kind);
    frame.Step(2);
    r.lineCount = module.ProcCountLines(name, kind);
    frame.Step(3);
    r.declarationLine = module.ProcBodyLine(name, kind);
}

void ReadAllLines(vbide::CodeModule& module, RoutineLayout& r) {
    // The text has as many lines as asked for, unless the module ends first.
    r.lines.reserve(static_cast<size_t>(r.lineCount));
    module.ReadLines(r.startLine, r.lineCount, r.text, r.lines);
    r.lineCount = static_cast<int32_t>(r.lines.size());
}

// The trimmed line begins with `word`, which the text's end, a blank or a comment follows.
bool BeginsWithWord(std::string_view trimmed, std::string_view word) {
    return vb::StartsWith(trimmed, word, vb::Compare::Text) &&
           (trimmed.size() == word.size() || trimmed[word.size()] == ' ' || trimmed[word.size()] == '\'');
}

bool IsDirective(std::string_view trimmed) {
    return trimmed.starts_with('#');
}

bool IsEndIfDirective(std::string_view trimmed) {
    return BeginsWithWord(trimmed, "#End If") || BeginsWithWord(trimmed, "#EndIf");
}

// A Sub, Function or Property statement, behind its scope and Static.
bool IsRoutineDeclaration(std::string_view trimmed) {
    for (const std::string_view word : {"Public", "Private", "Friend", "Static"})
        if (BeginsWithWord(trimmed, word)) trimmed = vb::TrimView(trimmed.substr(word.size()));
    return BeginsWithWord(trimmed, "Sub") || BeginsWithWord(trimmed, "Function") ||
           BeginsWithWord(trimmed, "Property");
}

bool IsRoutineEnd(std::string_view trimmed) {
    return BeginsWithWord(trimmed, "End Sub") || BeginsWithWord(trimmed, "End Function") ||
           BeginsWithWord(trimmed, "End Property");
}

// True when the nearest line above the declaration at `line` that is neither
// blank nor a comment is an #If, #ElseIf or #Else: only then can the
// declaration stand in a branch, and only then is the routine searched for
// the branch's end.
template <class LineAt> bool FollowsConditional(int32_t line, LineAt& lineAt) {
    for (int32_t at = line - 1; at >= 1; --at) {
        const std::string_view text = vb::TrimView(lineAt(at));
        if (text.empty() || IsCommentText(text)) continue;
        return BeginsWithWord(text, "#If") || BeginsWithWord(text, "#ElseIf") ||
               BeginsWithWord(text, "#Else");
    }
    return false;
}

// Code built for two platforms declares a routine once per branch of an #If,
// each branch perhaps with statements of its own behind the declaration
// (an On Error line): when the declaration ending at `line` stands in such
// a branch (an #Else or #ElseIf of its #If follows it) and every later
// branch declares the routine again, the declaration runs on through the
// #End If that closes those branches, so that the body (and the handler's
// header) starts where every branch has declared the routine. Otherwise the
// declaration ends at `line`.
template <class LineAt>
int32_t EndOfDeclarationAlternatives(int32_t declaration, int32_t line, int32_t final, LineAt& lineAt) {
    if (!FollowsConditional(declaration, lineAt)) return line;
    int depth = 0;
    bool branched = false; // an #Else or #ElseIf of the declaration's own #If came
    bool declared = true;  // the branch being read declares the routine
    for (int32_t at = line + 1; at <= final; ++at) {
        const std::string_view text = vb::TrimView(lineAt(at));
        if (BeginsWithWord(text, "#If")) {
            ++depth;
        } else if (IsEndIfDirective(text)) {
            if (depth == 0) return branched && declared ? at : line;
            --depth;
        } else if (depth == 0 && (BeginsWithWord(text, "#Else") || BeginsWithWord(text, "#ElseIf"))) {
            if (!declared) return line;
            branched = true;
            declared = false;
        } else if (IsRoutineEnd(text)) {
            return line;
        } else if (IsRoutineDeclaration(text)) {
            declared = true;
        }
    }
    return line; // no #End If before the routine's end: not alternatives of a declaration
}

// Steps 5 to 7: the body start, first code line and closing line, from the
// routine's lines as `lineAt` gives them (the module's above the routine, ""
// below it; a view that needs to last only until the next call).
template <class LineAt> void FindParts(RoutineLayout& r, LineAt&& lineAt, vb::Frame& frame) {
    const int32_t final = r.FinalLine();

    // The declaration's continuation is tested on the untrimmed line.
    frame.Step(5);
    int32_t line = r.declarationLine;
    while (line <= final && ContinuesOnNextLine(lineAt(line)))
        ++line;
    r.declarationEnd = line;
    line = EndOfDeclarationAlternatives(r.declarationLine, line, final, lineAt);
    r.bodyStartLine = line + 1;

    // Leading blank lines, then either code or a leading comment block. Every
    // scan stays inside the routine, so a routine whose comments run on to its
    // end has its first code line just past it.
    frame.Step(6);
    line = r.bodyStartLine;
    while (line <= final && IsBlankText(lineAt(line)))
        ++line;
    if (line <= final && IsCommentText(vb::TrimView(lineAt(line)))) {
        bool continued = ContinuesOnNextLine(vb::TrimView(lineAt(line)));
        ++line;
        while (line <= final) {
            const std::string_view text = vb::TrimView(lineAt(line));
            if (!IsCommentText(text) && !continued) break;
            continued = ContinuesOnNextLine(text);
            ++line;
        }
    }
    r.firstCodeLine = line;

    frame.Step(7);
    r.lastLine = r.startLine + r.lineCount;
    for (line = final; line >= r.startLine; --line) {
        if (vb::StartsWith(vb::TrimView(lineAt(line)), "end ", vb::Compare::Text)) {
            r.lastLine = line;
            break;
        }
    }
}

// The lines of a routine, and of the module above it, asked for one at a
// time, the last one kept.
class LineReader {
public:
    LineReader(vbide::CodeModule& module, const RoutineLayout& r) : m_module(module), m_r(r) {}
    std::string_view operator()(int32_t line) {
        if (line < 1 || line > m_r.FinalLine()) return {};
        if (line != m_at) {
            m_text = m_module.Lines(line, 1);
            m_at = line;
        }
        return m_text;
    }

private:
    vbide::CodeModule& m_module;
    const RoutineLayout& m_r;
    int32_t m_at = 0;
    std::string m_text;
};

// Calls `use` with each line of the located routine that its code text holds:
// the lines from the first code line on, and before them, where the branches
// of an #If declare the routine, the statements those branches hold.
template <class Use> void ForEachCodeLine(const RoutineLayout& r, Use&& use) {
    bool inComment = false;
    bool inDeclaration = false;
    for (int32_t line = r.declarationEnd + 1; line < r.bodyStartLine; ++line) {
        const std::string_view text = r.Line(line);
        const std::string_view trimmed = vb::TrimView(text);
        if (IsCommentText(trimmed)) inComment = true;
        if (!inComment && !inDeclaration) inDeclaration = IsRoutineDeclaration(trimmed);
        if (!inComment && !inDeclaration && !trimmed.empty() && !IsDirective(trimmed)) use(text);
        if (!ContinuesOnNextLine(trimmed)) inComment = inDeclaration = false;
    }
    inComment = false;
    for (int32_t line = r.firstCodeLine; line < r.lastLine; ++line) {
        const std::string_view text = r.Line(line);
        const std::string_view trimmed = vb::TrimView(text);
        if (IsCommentText(trimmed)) inComment = true;
        if (!inComment && !trimmed.empty()) use(text);
        // A comment's continuation lines stay inside the comment.
        if (!ContinuesOnNextLine(trimmed)) inComment = false;
    }
}

} // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    AppendLines(text, lines);
    return lines;
}

RoutineLayout LocateRoutine(vbide::CodeModule& module, std::string_view name, int32_t kind) {
    vb::Frame frame("AddIn.FirstAndLast");
    RoutineLayout r;
    ReadPlace(module, name, kind, r, frame);
    frame.Step(4);
    if (r.lineCount > 0) ReadAllLines(module, r);
    // The lines above the routine are read from the module when asked for.
    LineReader above(module, r);
    const auto lineAt = [&](int32_t line) { return line < r.startLine ? above(line) : r.Line(line); };
    FindParts(r, lineAt, frame);
    return r;
}

std::string CodeText(const RoutineLayout& r) {
    std::string out;
    out.reserve(r.text.size());
    // Code lines are never empty: while the text is, no line has gone in yet.
    ForEachCodeLine(r, [&out](std::string_view text) {
        if (!out.empty()) out += "\r\n";
        out += text;
    });
    return out;
}

std::vector<std::string_view> CodeLines(const RoutineLayout& r) {
    std::vector<std::string_view> lines;
    lines.reserve(r.lines.size());
    ForEachCodeLine(r, [&lines](std::string_view text) { lines.push_back(text); });
    return lines;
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
        if (!EndsWithUnderscore(declLines)) break;
    }
    std::optional<std::string> decl = DeclarationBeforeParen(declLines);
    if (!decl && final > body) decl = DeclarationBeforeParen(module.Lines(body, final - body + 1));
    frame.Step(5);
    if (!decl) vb::Raise(vb::errnum::InvalidCall);

    frame.Step(6);
    const std::string spaced = " " + *decl;
    // Plain text-compare searches: none of the words holds a pattern character.
    const auto holds = [&spaced](std::string_view word) {
        return vb::Find(spaced, word, 0, vb::Compare::Text) != std::string::npos;
    };
    if (holds(" sub ")) return "Sub";
    if (holds(" function ")) return "Function";
    if (holds(" property ")) return "Property";
    return {};
}

void FirstAndLast(vbide::CodeModule& module, std::string_view name, int32_t kind, int32_t& firstCodeLine,
                  int32_t& lastLine, int32_t& bodyStartLine) {
    vb::Frame frame("AddIn.FirstAndLast");
    detail::RoutineLayout r;
    detail::ReadPlace(module, name, kind, r, frame);
    // Only a few lines at the body's start and above its end are looked at,
    // so only those are read. The IDE's lines hold no line breaks: the routine
    // has as many lines as the module has from its start on, up to its count.
    frame.Step(4);
    const int32_t total = module.CountOfLines();
    if (r.lineCount > 0 && (r.startLine < 1 || r.startLine > total)) {
        detail::ReadAllLines(module, r); // which the IDE refuses, as it would for LocateRoutine
        const auto lineAt = [&r](int32_t line) { return r.Line(line); };
        detail::FindParts(r, lineAt, frame);
    } else {
        if (r.lineCount > 0) r.lineCount = std::min(r.lineCount, total - r.startLine + 1);
        detail::FindParts(r, detail::LineReader(module, r), frame);
    }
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

RoutineCode::RoutineCode(vbide::CodeModule& module, std::string_view name, int32_t kind)
    : m_layout([&] {
          vb::Frame frame("AddIn.RemoveComments");
          frame.Step(1);
          return detail::LocateRoutine(module, name, kind);
      }()),
      m_lines(detail::CodeLines(m_layout)) {}

bool HasClosingLine(vbide::CodeModule& module, std::string_view name, int32_t kind, int32_t lastLine) {
    vb::Frame frame("AddIn.HasClosingLine");
    frame.Step(1);
    return lastLine < module.ProcStartLine(name, kind) + module.ProcCountLines(name, kind);
}

} // namespace AddIn
