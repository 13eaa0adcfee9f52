#include "routine_limits.h"

#include <algorithm>
#include <vector>

#include "codemodel/routine.h"
#include "errors/vb_error.h"
#include "linenumbers/engine.h"
#include "settings/globals.h"
#include "settings/style.h"
#include "text_encoding.h"
#include "tidy/engine.h"
#include "util/common32.h"

namespace cli {
namespace {

constexpr int32_t kMostNumbered = 9999;

// "(Get)", "(Let)" or "(Set)" behind a property accessor's name.
std::string AccessorSuffix(int32_t kind) {
    const std::string word = AddIn::KindWord(kind);
    return word.empty() ? word : "(" + word + ")";
}

// The names of the routines of `component` for which `past(code, name, kind)`
// holds, in file order, joined for a message ("A, B and C"); "a routine"
// when none is found.
template <class Past> std::string RoutinesPast(ide::ComponentImpl& component, bool& several, Past&& past) {
    std::vector<std::string> names;
    try {
        vbide::CodeModule& code = *component.Code();
        for (int32_t line = code.CountOfDeclarationLines() + 1; line <= code.CountOfLines();) {
            int32_t kind = 0;
            const std::string name = code.ProcOfLine(line, kind);
            if (name.empty()) {
                ++line;
                continue;
            }
            if (past(code, name, kind)) names.push_back(DisplayText(name + AccessorSuffix(kind)));
            line = std::max(code.ProcStartLine(name, kind) + code.ProcCountLines(name, kind), line + 1);
        }
    } catch (const vb::Error&) {
        // The names are a help; the limit is told all the same.
    }
    vb::ResetUnwindChain();
    several = names.size() > 1;
    std::string which = names.empty() ? "a routine" : names.front();
    for (size_t i = 1; i < names.size(); ++i)
        which += (i + 1 == names.size() ? " and " : ", ") + names[i];
    return which;
}

// Tidies the lines of a text as the add-in does; true when the indent overflows.
bool IndentOverflows(const std::string& text, bool routine) {
    Common32::List lines = Common32::GetList(text, "\r\n", true);
    try {
        if (routine) modLine::RemoveLineNumbers(lines);
        Tidy::TidyUpCode(lines, routine ? g_sOpeners : g_sDeclOpeners, routine ? g_sClosers : g_sDeclClosers,
                         routine ? 1 : 0, AddIn::CurrentFormatStyle());
    } catch (const vb::Error& e) {
        vb::ResetUnwindChain();
        return e.Number() == vb::errnum::Overflow;
    }
    return false;
}

} // namespace

bool IsNumberFieldFull(std::string_view report) {
    // The number wider than its field is an invalid argument (error 5) raised by the numbering itself.
    return report.find("modLine.AddLineNumbers(") != std::string_view::npos &&
           report.find("Error Number: 5\r\n") != std::string_view::npos;
}

bool IsNestingTooDeep(std::string_view report) {
    // The indent level past its 16 bits is an overflow (error 6) raised by the indenter itself.
    return report.find("Tidy.TidyUpCode(") != std::string_view::npos &&
           report.find("Error Number: 6\r\n") != std::string_view::npos;
}

std::string NumberFieldFullText(ide::ComponentImpl& component) {
    bool several = false;
    const std::string which =
        RoutinesPast(component, several, [](vbide::CodeModule& code, const std::string& name, int32_t kind) {
            // The lines between the declaration and its End are the ones numbered, at most.
            return code.ProcStartLine(name, kind) + code.ProcCountLines(name, kind) -
                       code.ProcBodyLine(name, kind) - 2 >
                   kMostNumbered;
        });
    return "cannot number " + which + ": " + (several ? "each has" : "it has") +
           " 10,000 lines or more to number, and a line number holds four digits at most (1 to 9999)";
}

std::string NestingTooDeepText(ide::ComponentImpl& component) {
    constexpr const char* kWhy = " more than 32,767 levels deep, and an indent holds 32,767 levels at most";
    // The module's tidy starts with its declarations section.
    try {
        vbide::CodeModule& code = *component.Code();
        const int32_t declarations = code.CountOfDeclarationLines();
        if (declarations > 0 && IndentOverflows(code.Lines(1, declarations), false))
            return std::string("cannot indent the declarations: their blocks nest") + kWhy;
    } catch (const vb::Error&) {
        vb::ResetUnwindChain();
    }
    bool several = false;
    const std::string which =
        RoutinesPast(component, several, [](vbide::CodeModule& code, const std::string& name, int32_t kind) {
            int32_t first = 0, last = 0, body = 0;
            AddIn::FirstAndLast(code, name, kind, first, last, body);
            return last >= body && IndentOverflows(code.Lines(body, last - body + 1), true);
        });
    return "cannot indent " + which + ": " + (several ? "their blocks nest" : "its blocks nest") + kWhy;
}

} // namespace cli
