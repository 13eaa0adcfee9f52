#include "structure.h"

#include <algorithm>
#include <exception>

#include "cli_error.h"
#include "ide/line_syntax.h"
#include "platform/helper_pool.h"
#include "platform/interruptions.h"
#include "session.h"
#include "text_encoding.h"
#include "util/vbstring.h"

namespace cli {
namespace {

namespace syntax = ide::syntax;

// The statement that starts at `first` (from 0), its continued lines joined
// into `buffer`; `next` is the line after it.
std::string_view Statement(const ide::LineStore& lines, size_t first, size_t& next, std::string& buffer) {
    next = first + 1;
    std::string_view text = lines.Text(first);
    if (!syntax::Continues(text)) return text;
    buffer.clear();
    for (next = first; next < lines.Size();) {
        text = lines.Text(next++);
        if (!syntax::Continues(text)) {
            buffer += text;
            break;
        }
        buffer += text.substr(0, text.find_last_of('_'));
    }
    return buffer;
}

// A statement as a message quotes it: up to its argument list or comment, and not too long.
std::string Quoted(std::string_view statement) {
    std::string_view text = vb::TrimView(statement);
    text = vb::TrimView(text.substr(0, std::min(text.find('('), text.find('\''))));
    return DisplayText(text.substr(0, 60));
}

size_t SkipBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    return pos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parsers' keyword test: the keyword at `pos`, letter case ignored, as a whole word.
bool KeywordAt(std::string_view text, size_t pos, std::string_view keyword) {
    if (text.size() - pos < keyword.size()) return false;
    for (size_t i = 0; i < keyword.size(); ++i)
        if ((text[pos + i] | 0x20) != (keyword[i] | 0x20)) return false;
    const size_t after = pos + keyword.size();
    return after == text.size() || !syntax::IsWordChar(text[after]);
}

} // namespace

bool MayOpenOrClose(std::string_view statement) {
    size_t pos = SkipBlanks(statement, 0);
    if (pos == statement.size() || statement[pos] == '\'') return false; // blank, or a comment
    if (statement[pos] == '#') return true;
    // An End may stand behind a line number; a declaration may not.
    if (IsDigit(statement[pos])) {
        while (pos < statement.size() && IsDigit(statement[pos]))
            ++pos;
        return KeywordAt(statement, SkipBlanks(statement, pos), "End");
    }
    // Told apart by the first letter: most statements begin with none of these words.
    switch (statement[pos] | 0x20) {
    case 'e':
        return KeywordAt(statement, pos, "End") || KeywordAt(statement, pos, "Enum");
    case 'f':
        return KeywordAt(statement, pos, "Friend") || KeywordAt(statement, pos, "Function");
    case 'p':
        return KeywordAt(statement, pos, "Public") || KeywordAt(statement, pos, "Private") ||
               KeywordAt(statement, pos, "Property");
    case 'g':
        return KeywordAt(statement, pos, "Global");
    case 's':
        return KeywordAt(statement, pos, "Static") || KeywordAt(statement, pos, "Sub");
    case 't':
        return KeywordAt(statement, pos, "Type");
    default:
        return false;
    }
}

std::string StructureProblem(const ide::ComponentImpl& component) {
    const ide::CodeModuleImpl* code = component.Code();
    if (!code) return {};
    const ide::LineStore& lines = code->Store();
    auto fileLine = [&](size_t index) {
        const int32_t line = component.FileLineOf(static_cast<int32_t>(index) + 1);
        return std::to_string(line > 0 ? line : static_cast<int32_t>(index) + 1);
    };
    // Inside #If blocks a declaration may stand twice (one per branch), so only lines outside them are
    // judged.
    int conditionals = 0;
    bool open = false;
    bool inMembers = false; // in a Type or Enum block, whose lines are members only
    size_t openAt = 0;
    std::string buffer;
    // The declaration of the open procedure, quoted only when a message needs it.
    auto opened = [&] {
        size_t next = 0;
        return Quoted(Statement(lines, openAt, next, buffer));
    };
    for (size_t i = 0, next = 0; i < lines.Size(); i = next) {
        const std::string_view statement = Statement(lines, i, next, buffer);
        if (!MayOpenOrClose(statement)) continue;
        if (syntax::IsBlank(statement) || syntax::IsCommentStart(statement)) continue;
        const std::string_view text = vb::TrimView(statement);
        if (vb::StartsWith(text, "#If ", vb::Compare::Text)) {
            ++conditionals;
            continue;
        }
        if (vb::StartsWith(text, "#End If", vb::Compare::Text)) {
            if (conditionals > 0) --conditionals;
            continue;
        }
        if (inMembers) {
            inMembers = !syntax::ClosesMemberBlock(statement);
            continue;
        }
        if (!open) {
            if (syntax::OpensMemberBlock(statement)) {
                inMembers = true;
            } else if (syntax::ParseProcHeader(statement)) {
                if (!syntax::EndsOnSameLine(statement)) {
                    open = true;
                    openAt = i;
                }
            } else if (conditionals == 0 && syntax::IsProcEnd(statement)) {
                return fileLine(i) + ": " + Quoted(statement) + " stands outside any procedure";
            }
            continue;
        }
        if (syntax::IsProcEnd(statement)) {
            open = false;
        } else if (conditionals == 0 && syntax::ParseProcHeader(statement)) {
            const std::string begins = Quoted(statement);
            return fileLine(openAt) + ": " + opened() + " does not end before " + begins + " begins (line " +
                   fileLine(i) + ")";
        }
    }
    if (open) return fileLine(openAt) + ": " + opened() + " never ends";
    return {};
}

void RefuseMalformed(const std::vector<ide::ComponentImpl*>& modules, int threads) {
    // Each module read by one thread alone; the first problem in the modules' order is told.
    std::vector<std::string> problems(modules.size());
    std::vector<std::exception_ptr> failures(modules.size());
    {
        platform::HelperPool pool(static_cast<size_t>(std::max(threads, 1)));
        const size_t chunk = 16;
        for (size_t first = 0; first < modules.size(); first += chunk)
            pool.Post<platform::HelperThreadsIgnoreInterruptions>([&, first] {
                for (size_t m = first; m < std::min(first + chunk, modules.size()); ++m) {
                    try {
                        problems[m] = StructureProblem(*modules[m]);
                    } catch (...) {
                        failures[m] = std::current_exception();
                    }
                }
            });
    }
    for (size_t m = 0; m < modules.size(); ++m) {
        if (failures[m]) std::rethrow_exception(failures[m]);
        if (problems[m].empty()) continue;
        const ide::ComponentImpl& component = *modules[m];
        const std::string label = Session::FileLabel(component);
        Fail(exitcode::BadInput, (label.empty() ? DisplayText(component.Name()) : label) + ":" + problems[m] +
                                     "; the procedures cannot be told apart, so nothing is written");
    }
}

} // namespace cli
