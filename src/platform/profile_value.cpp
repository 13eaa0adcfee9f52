/*
 * Turns a value into a single-line form and back. Unescaping reads left to right and takes a whole
 * pair at a time, so an escaped backslash followed by n does not become a line break.
 */
#include "platform/profile_value.h"

namespace platform {

std::string EscapeProfileValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::string UnescapeProfileValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        // A backslash before any other character, or at the very end, is kept as it stands.
        if (value[i] == '\\' && (next == '\\' || next == 'r' || next == 'n')) {
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

} // namespace platform
