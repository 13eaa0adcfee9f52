#include "util/line_label.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "util/vbstring.h"

namespace vb {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What each byte can be in a name, looked up: every statement's first word is read through.
enum : uint8_t { kNameChar = 1, kLetter = 2 };
constexpr std::array<uint8_t, 256> kNameClass = [] {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
        if (letter) classes[static_cast<size_t>(c)] = kLetter | kNameChar;
        if ((c >= '0' && c <= '9') || c == '_') classes[static_cast<size_t>(c)] = kNameChar;
    }
    return classes;
}();
bool IsLetter(char c) {
    return (kNameClass[static_cast<unsigned char>(c)] & kLetter) != 0;
}
bool IsNameChar(char c) {
    return (kNameClass[static_cast<unsigned char>(c)] & kNameChar) != 0;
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
    return std::any_of(std::begin(kReserved), std::end(kReserved), [word](std::string_view reserved) {
        // (the length first, inline: labels are tried against every word)
        return reserved.size() == word.size() && TextEqual(word, reserved);
    });
}

} // namespace

size_t LineLabelLength(std::string_view text) {
    if (text.empty()) return 0;
    size_t end = 0;
    if (IsDigit(text.front())) {
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        if (end < text.size() && text[end] == ':') ++end;
    } else if (IsLetter(text.front())) {
        // A name is a label only with a colon behind it, and most lines have no colon at all.
        if (text.find(':') == std::string_view::npos) return 0;
        while (end < text.size() && IsNameChar(text[end]))
            ++end;
        if (end == text.size() || text[end] != ':' || IsReserved(text.substr(0, end))) return 0;
        ++end;
    } else {
        return 0;
    }
    if (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\'') return 0;
    return end;
}

} // namespace vb
