#include "codemodel/error_routine_calls.h"

#include <array>

#include "codemodel/handler_texts.h"
#include "codemodel/line_class.h"
#include "util/vbstring.h"

namespace AddIn {
namespace {

// A plain loop: find_first_not_of with a set searches the set for every character.
bool IsDigits(std::string_view word) {
    if (word.empty()) return false;
    for (const char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

// The line without its indent and a line number in front of the statement.
std::string_view StatementOf(std::string_view line) {
    const std::string_view code = WithoutIndent(line);
    // Only a line that begins with a digit can begin with a line number.
    if (code.empty() || code.front() < '0' || code.front() > '9') return code;
    const std::string_view first = FirstWord(code);
    return IsDigits(first) ? vb::TrimView(code.substr(first.size())) : code;
}

// The statement calls `name`: the name first, then nothing, or arguments that
// do not begin with the "=" of an assignment.
bool CallsAsAStatement(std::string_view code, std::string_view name) {
    if (code.size() < name.size() || !vb::TextEqual(code.substr(0, name.size()), name)) return false;
    const std::string_view rest = code.substr(name.size());
    if (rest.empty()) return true;
    return rest.front() == ' ' && !vb::TrimView(rest).starts_with('=');
}

} // namespace

ErrorRoutineUse ErrorRoutineUseOf(vbide::CodeModule& module, std::string_view loggingRoutine) {
    const std::array<std::string_view, 3> names{loggingRoutine, kErrorSave, kErrorRestore};
    ErrorRoutineUse use;
    vbide::Members& members = module.Members();
    for (int32_t m = 1; m <= members.Count(); ++m) {
        vbide::Member& member = members.Item(m);
        if (member.Type() != vbide::mt::Method) continue;
        const std::string name = member.Name();
        for (size_t i = 0; i < names.size(); ++i)
            use.defined[i] = use.defined[i] || (!names[i].empty() && vb::TextEqual(name, names[i]));
    }
    const int32_t count = module.CountOfLines();
    if (count == 0) return use;
    // Each line is read once for all three names, most only as far as the first
    // letter of their statement; the reading stops once every name is called.
    std::array<char, 3> initial{};
    size_t left = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        initial[i] = vb::LCaseChar(names[i].front());
        ++left;
    }
    module.VisitLines(1, count, [&](std::string_view line) {
        const std::string_view code = StatementOf(line);
        const char first = code.empty() ? '\0' : vb::LCaseChar(code.front());
        for (size_t i = 0; i < names.size() && !code.empty(); ++i) {
            if (use.called[i] || names[i].empty() || first != initial[i] ||
                !CallsAsAStatement(code, names[i]))
                continue;
            use.called[i] = true;
            --left;
        }
        return left > 0;
    });
    return use;
}

std::vector<std::string> UndefinedErrorRoutines(vbide::VBProject& project, std::string_view loggingRoutine,
                                                const KnownErrorRoutineUse& known) {
    const std::array<std::string_view, 3> names{loggingRoutine, kErrorSave, kErrorRestore};
    ErrorRoutineUse all;
    vbide::VBComponents& components = project.VBComponents();
    for (int32_t c = 1; c <= components.Count(); ++c) {
        vbide::CodeModule* module = components.Item(c).CodeModule();
        if (!module) continue;
        std::optional<ErrorRoutineUse> use = known ? known(*module) : std::nullopt;
        if (!use) use = ErrorRoutineUseOf(*module, loggingRoutine);
        for (size_t i = 0; i < names.size(); ++i) {
            all.called[i] = all.called[i] || use->called[i];
            all.defined[i] = all.defined[i] || use->defined[i];
        }
    }
    std::vector<std::string> undefined;
    for (size_t i = 0; i < names.size(); ++i)
        if (all.called[i] && !all.defined[i]) undefined.emplace_back(names[i]);
    return undefined;
}

} // namespace AddIn
