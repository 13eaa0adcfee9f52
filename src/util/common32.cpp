/*
 * Splits, joins and replaces text, reads the logon name, and tests whether one text contains
 * another. GetList relies on ReplaceChars to collapse separators. The two StringInRoutine
 * functions share one containment test and differ in whether letter case counts.
 */
#include "util/common32.h"

#include "errors/vb_error.h"
#include "platform/services.h"
#include "util/like.h"
#include "util/vbstring.h"

namespace Common32 {

// With keepAll, "a,,b" gives "a", "" and "b"; without it, "a" and "b". A leading separator yields
// an empty first item in both modes.
List GetList(std::string_view text, std::string_view separator, bool keepAll) {
    vb::Frame frame("Common32.GetList");
    List list;
    if (text.empty() || separator.empty()) return list;
    std::string collapsed;
    if (!keepAll) {
        frame.Step(1);
        collapsed = vb::Trim(text);
        const std::string doubled = std::string(separator) + std::string(separator);
        // Repeated because one pass does not search its own output: ",,,," becomes ",," and then
        // ",". A pass that changes nothing ends the loop.
        for (;;) {
            std::string next = ReplaceChars(collapsed, doubled, separator, vb::Compare::Text);
            if (next == collapsed) break;
            collapsed = std::move(next);
        }
        // The view now points into collapsed, which is declared outside the block so that it
        // outlives the split.
        text = collapsed;
    }
    frame.Step(2);
    size_t pos = 0;
    for (;;) {
        size_t p = text.find(separator, pos);
        if (p == std::string_view::npos) {
            std::string_view rest = text.substr(pos);
            // Blanks decide whether the last item counts, but are not trimmed from it.
            if (!vb::TrimView(rest).empty()) list.emplace_back(rest);
            return list;
        }
        list.emplace_back(text.substr(pos, p - pos));
        pos = p + separator.size();
    }
}

std::string ReplaceChars(std::string_view line, std::string_view find, std::string_view replacement,
                         vb::Compare compare) {
    vb::Frame frame("Common32.ReplaceChars");
    // An empty search text would match without moving pos forward, and the loop would never end.
    if (find.empty()) return std::string(line);
    std::string out;
    size_t pos = 0;
    for (size_t p; (p = vb::Find(line, find, pos, compare)) != std::string_view::npos;
         pos = p + find.size()) {
        out.append(line.substr(pos, p - pos));
        out.append(replacement);
    }
    out.append(line.substr(pos));
    return out;
}

std::string UserName() {
    vb::Frame frame("Common32.UserName");
    frame.Step(1);
    auto name = platform::Sys().UserName();
    // The platform's call gets a buffer of 200 characters; a longer name does not fit.
    if (!name || name->size() >= 200) return {};
    // Cuts at the first NUL; without one, find returns npos and substr keeps the whole name.
    return name->substr(0, name->find('\0'));
}

std::string JoinLines(const List& list) {
    // Two characters per item for CR LF, one pair more than needed, so appending does not
    // reallocate.
    size_t size = 0;
    for (const auto& item : list)
        size += item.size() + 2;
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += "\r\n";
        out += list[i];
    }
    return out;
}

} // namespace Common32

namespace {

// "*" + search + "*": the containment pattern.
std::string Containment(std::string_view search) {
    std::string pattern;
    pattern.reserve(search.size() + 2);
    pattern.push_back('*');
    pattern.append(search);
    pattern.push_back('*');
    return pattern;
}

// A search without wildcards is a plain substring test; Like would parse the
// pattern and build the literal on every call.
bool Contains(std::string_view text, std::string_view search, vb::Compare compare) {
    // An empty search fails this test and goes to Like as "**", which matches any text.
    if (!search.empty() && search.find_first_of("*?#[") == std::string_view::npos)
        return vb::Find(text, search, 0, compare) != std::string_view::npos;
    return vb::Like(text, Containment(search), compare);
}

} // namespace

namespace modSearchText {
bool StringInRoutine(std::string_view text, std::string_view search) {
    vb::Frame frame("modSearchText.StringInRoutine");
    frame.Step(1);
    return Contains(text, search, vb::Compare::Text);
}
} // namespace modSearchText

namespace modSearchBin {
bool StringInRoutine(std::string_view text, std::string_view search) {
    vb::Frame frame("modSearchBin.StringInRoutine");
    frame.Step(1);
    return Contains(text, search, vb::Compare::Binary);
}
} // namespace modSearchBin
