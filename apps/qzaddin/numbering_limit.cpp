#include "numbering_limit.h"

#include <algorithm>
#include <vector>

#include "errors/vb_error.h"
#include "text_encoding.h"

namespace cli {
namespace {

constexpr int32_t kMostNumbered = 9999;

std::string AccessorSuffix(int32_t kind) {
    switch (kind) {
    case vbide::pk::Get:
        return "(Get)";
    case vbide::pk::Let:
        return "(Let)";
    case vbide::pk::Set:
        return "(Set)";
    default:
        return "";
    }
}

} // namespace

bool IsNumberFieldFull(std::string_view report) {
    // The number wider than its field is an invalid argument (error 5) raised by the numbering itself.
    return report.find("modLine.AddLineNumbers(") != std::string_view::npos &&
           report.find("Error Number: 5\r\n") != std::string_view::npos;
}

std::string NumberFieldFullText(ide::ComponentImpl& component) {
    std::vector<std::string> names;
    try {
        const vbide::CodeModule& code = *component.Code();
        for (int32_t line = code.CountOfDeclarationLines() + 1; line <= code.CountOfLines();) {
            int32_t kind = 0;
            const std::string name = code.ProcOfLine(line, kind);
            if (name.empty()) {
                ++line;
                continue;
            }
            const int32_t start = code.ProcStartLine(name, kind), count = code.ProcCountLines(name, kind);
            // The lines between the declaration and its End are the ones numbered, at most.
            if (start + count - code.ProcBodyLine(name, kind) - 2 > kMostNumbered)
                names.push_back(DisplayText(name + AccessorSuffix(kind)));
            line = std::max(start + count, line + 1);
        }
    } catch (const vb::Error&) {
        // The names are a help; the limit is told all the same.
    }
    std::string which = names.empty() ? "a routine" : names.front();
    for (size_t i = 1; i < names.size(); ++i)
        which += (i + 1 == names.size() ? " and " : ", ") + names[i];
    return "cannot number " + which + ": " + (names.size() > 1 ? "each has" : "it has") +
           " 10,000 lines or more to number, and a line number holds four digits at most (1 to 9999)";
}

} // namespace cli
