#include "linenumbers/routine_passes.h"

#include <charconv>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "codemodel/line_class.h"
#include "linenumbers/engine.h"
#include "linenumbers/jumps.h"

namespace modLine {
namespace {

// Blank for the indenter too, which may empty a line of tabs.
bool IsBlank(std::string_view line) {
    return AddIn::Untabbed(line).empty();
}

std::set<int32_t> Targets(const Common32::List& lines) {
    std::set<int32_t> targets;
    for (const Jump& jump : FindJumps(lines))
        targets.insert(jump.target);
    return targets;
}

// The indenter keeps every line that is not blank, in order: such a line is
// found again by its rank among them. A number that stood alone on its line,
// which stripping left blank, goes with the next line of code, where the
// code jumped to goes on. Gives, per rank, the numbers stripped off it that
// `wanted` accepts.
template <class Wanted>
std::multimap<size_t, int32_t> NumbersByRank(const Common32::List& lines, const LineNumbers& stripped,
                                             Wanted&& wanted) {
    std::multimap<size_t, int32_t> byRank;
    std::vector<int32_t> pending;
    size_t rank = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool take = stripped[i] != 0 && wanted(stripped[i]);
        if (IsBlank(lines[i])) {
            if (take) pending.push_back(stripped[i]);
            continue;
        }
        for (const int32_t number : pending)
            byRank.emplace(rank, number);
        pending.clear();
        if (take) byRank.emplace(rank, stripped[i]);
        ++rank;
    }
    return byRank;
}

// The element of each rank in the re-indented lines.
std::vector<size_t> ElementsByRank(const Common32::List& lines) {
    std::vector<size_t> elements;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!IsBlank(lines[i])) elements.push_back(i);
    return elements;
}

// The number a line now begins with, or 0.
int32_t LeadingNumber(std::string_view line) {
    const std::string_view w = AddIn::FirstWord(line);
    int32_t n = 0;
    const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
    return ec == std::errc() && (ptr == w.data() + w.size() || *ptr == ':') ? n : 0;
}

// Points every jump to a stripped number at the number its line carries now.
void FollowJumps(Common32::List& lines, const std::multimap<size_t, int32_t>& byRank,
                 const std::vector<size_t>& elements) {
    std::map<int32_t, int32_t> renumbered;
    for (const auto& [rank, number] : byRank) {
        if (rank >= elements.size() || elements[rank] >= lines.size()) continue;
        const int32_t now = LeadingNumber(lines[elements[rank]]);
        if (now != 0 && now != number) renumbered[number] = now;
    }
    if (renumbered.empty()) return;
    const std::vector<Jump> jumps = FindJumps(lines);
    // From the last, so that the offsets of the earlier jumps on a line still hold.
    for (auto jump = jumps.rbegin(); jump != jumps.rend(); ++jump) {
        const auto found = renumbered.find(jump->target);
        if (found != renumbered.end())
            lines[jump->line].replace(jump->offset, jump->length, std::to_string(found->second));
    }
}

} // namespace

void Renumber(Common32::List& lines, const Reindent& reindent) {
    // A body that carries no number has none to strip, and no jump that could
    // follow its line: its jumps are not looked for.
    const bool numbered = HasLineNumbers(lines);
    const std::set<int32_t> targets = numbered ? Targets(lines) : std::set<int32_t>{};
    if (targets.empty()) {
        if (numbered) RemoveLineNumbers(lines);
        reindent(lines);
        AddLineNumbers(lines);
        return;
    }
    LineNumbers stripped;
    RemoveLineNumbers(lines, {}, &stripped);
    const auto byRank = NumbersByRank(lines, stripped, [&](int32_t n) { return targets.count(n) != 0; });
    reindent(lines);
    const std::vector<size_t> elements = ElementsByRank(lines);
    std::vector<bool> named(lines.size(), false);
    for (const auto& [rank, number] : byRank)
        if (rank < elements.size()) named[elements[rank]] = true;
    AddLineNumbers(lines, named);
    FollowJumps(lines, byRank, elements);
}

void ReindentKeepingNumbers(Common32::List& lines, const Reindent& reindent) {
    // As in Renumber, a body without numbers is not read for jumps.
    const bool numbered = HasLineNumbers(lines);
    if (!numbered || Targets(lines).empty()) {
        if (numbered) RemoveLineNumbers(lines);
        reindent(lines);
        return;
    }
    LineNumbers stripped;
    RemoveLineNumbers(lines, {}, &stripped);
    const auto byRank = NumbersByRank(lines, stripped, [](int32_t) { return true; });
    reindent(lines);
    if (lines.empty()) return;
    const std::vector<size_t> elements = ElementsByRank(lines);
    LineNumbers numbers(lines.size(), 0);
    for (const auto& [rank, number] : byRank)
        if (rank < elements.size() && numbers[elements[rank]] == 0) numbers[elements[rank]] = number;
    std::string closing = std::move(lines.back());
    lines.pop_back();
    PutLineNumbers(lines, numbers);
    lines.push_back(std::move(closing));
    // Two numbers that went to one line: the jumps to the one dropped follow the one kept.
    FollowJumps(lines, byRank, elements);
}

void RemoveUnusedLineNumbers(Common32::List& lines) {
    if (HasLineNumbers(lines)) RemoveLineNumbers(lines, Targets(lines), nullptr);
}

} // namespace modLine
