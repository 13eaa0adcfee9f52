#include "ide/label_column.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "ide/line_syntax.h"
#include "util/vbstring.h"

namespace ide {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0xC0;
}

// Words the language reserves: followed by a colon they are a statement (or no label at all).
constexpr std::string_view kReserved[] = {
    "And",        "Any",      "As",      "Attribute", "Beep",       "Boolean", "ByRef",    "Byte",
    "ByVal",      "Call",     "Case",    "CBool",     "CByte",      "CCur",    "CDate",    "CDbl",
    "CDec",       "CInt",     "CLng",    "Close",     "Const",      "CSng",    "CStr",     "Currency",
    "CVar",       "CVErr",    "Date",    "Decimal",   "Declare",    "DefBool", "Dim",      "Do",
    "Double",     "Each",     "Else",    "ElseIf",    "Empty",      "End",     "EndIf",    "Enum",
    "Eqv",        "Erase",    "Error",   "Event",     "Exit",       "False",   "For",      "Friend",
    "Function",   "Get",      "Global",  "GoSub",     "GoTo",       "If",      "Imp",      "Implements",
    "In",         "Input",    "Integer", "Is",        "Let",        "Like",    "Load",     "Lock",
    "Long",       "Loop",     "LSet",    "Me",        "Mod",        "New",     "Next",     "Not",
    "Nothing",    "Null",     "Object",  "On",        "Open",       "Option",  "Optional", "Or",
    "ParamArray", "Preserve", "Print",   "Private",   "Property",   "Public",  "Put",      "RaiseEvent",
    "Randomize",  "ReDim",    "Rem",     "Reset",     "Resume",     "Return",  "RSet",     "Seek",
    "Select",     "Set",      "Single",  "Static",    "Step",       "Stop",    "String",   "Sub",
    "Then",       "To",       "True",    "Type",      "TypeOf",     "Unload",  "Unlock",   "Until",
    "Variant",    "Wend",     "While",   "With",      "WithEvents", "Write",   "Xor",
};

bool IsReserved(std::string_view word) {
    return std::any_of(std::begin(kReserved), std::end(kReserved),
                       [word](std::string_view reserved) { return vb::TextEqual(word, reserved); });
}

// Where the label that starts at `at` ends (behind its colon), or npos when none starts there.
size_t LabelEnd(std::string_view line, size_t at) {
    size_t end = at;
    if (IsDigit(line[at])) {
        while (end < line.size() && IsDigit(line[end]))
            ++end;
        if (end < line.size() && line[end] == ':') ++end;
    } else if (IsLetter(line[at])) {
        while (end < line.size() && syntax::IsWordChar(line[end]))
            ++end;
        if (end == line.size() || line[end] != ':' || IsReserved(line.substr(at, end - at)))
            return std::string_view::npos;
        ++end;
    } else {
        return std::string_view::npos;
    }
    if (end < line.size() && line[end] != ' ' && line[end] != '\'') return std::string_view::npos;
    return end;
}

} // namespace

bool MoveLabelToColumnOne(std::string& line, bool continuesLineAbove) {
    // Most lines are indented statements: only one whose first word ends in a
    // colon, or is a number, can be a label; a line in column 1 changes only
    // when it has blanks to lose.
    if (continuesLineAbove || line.empty() || (line.front() != ' ' && line.back() != ' ')) return false;
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    const size_t end = LabelEnd(line, at);
    if (end == std::string_view::npos) return false;
    std::string listed = line.substr(at, end - at);
    if (line.find_first_not_of(' ', end) != std::string::npos) {
        listed.append(at, ' ');
        listed.append(line, end);
    }
    if (listed == line) return false;
    line = std::move(listed);
    return true;
}

} // namespace ide
