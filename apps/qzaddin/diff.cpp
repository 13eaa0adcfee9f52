#include "diff.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "shortest_edits.h"

namespace cli {
namespace {

constexpr size_t kContext = 3;

// Lines with their own line ends; a last line without one stays as it is.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

struct Edit {
    EditOp op;
    std::string_view line;
};

using Lines = std::vector<std::string_view>;

// Up to this many lines on both sides together, a gap is diffed exactly.
constexpr size_t kExactLimit = 1000;

void Replace(const Lines& a, size_t a0, size_t a1, const Lines& b, size_t b0, size_t b1,
             std::vector<Edit>& edits) {
    for (size_t i = a0; i < a1; ++i)
        edits.push_back({EditOp::Delete, a[i]});
    for (size_t i = b0; i < b1; ++i)
        edits.push_back({EditOp::Add, b[i]});
}

void Exact(const Lines& a, size_t a0, size_t a1, const Lines& b, size_t b0, size_t b1,
           std::vector<Edit>& edits) {
    thread_local std::vector<EditOp> ops;
    ops.clear();
    const std::span<const std::string_view> sideA(a), sideB(b);
    AppendShortestEdits(sideA.subspan(a0, a1 - a0), sideB.subspan(b0, b1 - b0), ops);
    size_t i = a0, j = b0;
    for (const EditOp op : ops) {
        edits.push_back({op, op == EditOp::Add ? b[j] : a[i]});
        if (op != EditOp::Add) ++i;
        if (op != EditOp::Delete) ++j;
    }
}

// Lines that stand once on each side and in the same order on both: the
// longest such chain (patience sorting), as pairs of positions.
std::vector<std::pair<size_t, size_t>> UniqueAnchors(const Lines& a, size_t a0, size_t a1, const Lines& b,
                                                     size_t b0, size_t b1) {
    struct Seen {
        size_t inA = 0, inB = 0, atA = 0, atB = 0;
    };
    std::unordered_map<std::string_view, Seen> seen;
    seen.reserve((a1 - a0) + (b1 - b0));
    for (size_t i = a0; i < a1; ++i) {
        Seen& s = seen[a[i]];
        ++s.inA;
        s.atA = i;
    }
    std::vector<const Seen*> seenInB(b1 - b0, nullptr); // by the line of b: what a has of it
    for (size_t j = b0; j < b1; ++j) {
        auto it = seen.find(b[j]);
        if (it == seen.end()) continue;
        ++it->second.inB;
        it->second.atB = j;
        seenInB[j - b0] = &it->second;
    }
    std::vector<std::pair<size_t, size_t>> pairs; // in the order of b
    for (size_t j = b0; j < b1; ++j) {
        const Seen* s = seenInB[j - b0];
        if (s && s->inA == 1 && s->inB == 1) pairs.emplace_back(s->atA, j);
    }
    // Longest chain increasing in a: piles of patience sorting, each remembering its predecessor.
    std::vector<size_t> tops, before(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) {
        auto pile = std::lower_bound(tops.begin(), tops.end(), pairs[k].first,
                                     [&](size_t top, size_t value) { return pairs[top].first < value; });
        before[k] = pile == tops.begin() ? SIZE_MAX : *(pile - 1);
        if (pile == tops.end())
            tops.push_back(k);
        else
            *pile = k;
    }
    std::vector<std::pair<size_t, size_t>> chain;
    for (size_t k = tops.empty() ? SIZE_MAX : tops.back(); k != SIZE_MAX; k = before[k])
        chain.push_back(pairs[k]);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// The edits that turn a[a0, a1) into b[b0, b1). Commands change code in
// places (a routine, a block), so lines found once on each side cut the
// files into small gaps, each diffed alone; a gap too large to diff exactly
// with no such line in it is shown as replaced whole.
void Script(const Lines& a, size_t a0, size_t a1, const Lines& b, size_t b0, size_t b1,
            std::vector<Edit>& edits, int depth = 0) {
    size_t prefix = 0;
    while (a0 + prefix < a1 && b0 + prefix < b1 && a[a0 + prefix] == b[b0 + prefix])
        ++prefix;
    for (size_t i = 0; i < prefix; ++i)
        edits.push_back({EditOp::Common, a[a0 + i]});
    a0 += prefix;
    b0 += prefix;
    size_t suffix = 0;
    while (a1 - suffix > a0 && b1 - suffix > b0 && a[a1 - 1 - suffix] == b[b1 - 1 - suffix])
        ++suffix;
    const size_t aEnd = a1 - suffix, bEnd = b1 - suffix;

    if (a0 == aEnd || b0 == bEnd) {
        Replace(a, a0, aEnd, b, b0, bEnd, edits);
    } else if ((aEnd - a0) + (bEnd - b0) <= kExactLimit) {
        Exact(a, a0, aEnd, b, b0, bEnd, edits);
    } else {
        const auto anchors =
            depth < 8 ? UniqueAnchors(a, a0, aEnd, b, b0, bEnd) : decltype(UniqueAnchors(a, 0, 0, b, 0, 0)){};
        if (anchors.empty()) {
            Replace(a, a0, aEnd, b, b0, bEnd, edits);
        } else {
            size_t i = a0, j = b0;
            for (const auto& [ai, bj] : anchors) {
                Script(a, i, ai, b, j, bj, edits, depth + 1);
                edits.push_back({EditOp::Common, a[ai]});
                i = ai + 1;
                j = bj + 1;
            }
            Script(a, i, aEnd, b, j, bEnd, edits, depth + 1);
        }
    }
    for (size_t i = aEnd; i < a1; ++i)
        edits.push_back({EditOp::Common, a[i]});
}

std::vector<Edit> EditScript(const Lines& a, const Lines& b) {
    std::vector<Edit> edits;
    edits.reserve(std::max(a.size(), b.size()) + 16);
    Script(a, 0, a.size(), b, 0, b.size(), edits);
    return edits;
}

std::string Range(size_t before, size_t count) {
    // An empty range names the line after which it stands.
    std::string text = std::to_string(count == 0 ? before : before + 1);
    if (count != 1) text += "," + std::to_string(count);
    return text;
}

} // namespace

std::string UnifiedDiff(std::string_view label, std::string_view before, std::string_view after) {
    if (before == after) return {};
    const std::vector<Edit> edits = EditScript(SplitLines(before), SplitLines(after));

    std::vector<size_t> changes;
    for (size_t i = 0; i < edits.size(); ++i)
        if (edits[i].op != EditOp::Common) changes.push_back(i);
    if (changes.empty()) return {};

    std::string out;
    out += "--- ";
    out += label;
    out += "\n+++ ";
    out += label;
    out += "\n";

    // Lines of each side consumed before edit i.
    size_t oldBefore = 0, newBefore = 0, position = 0;
    auto advanceTo = [&](size_t target) {
        for (; position < target; ++position) {
            if (edits[position].op != EditOp::Add) ++oldBefore;
            if (edits[position].op != EditOp::Delete) ++newBefore;
        }
    };

    for (size_t c = 0; c < changes.size();) {
        // A hunk takes every change whose gap to the previous one is at most two contexts.
        size_t last = c;
        while (last + 1 < changes.size() && changes[last + 1] - changes[last] <= 2 * kContext + 1)
            ++last;
        const size_t start = changes[c] >= kContext ? changes[c] - kContext : 0;
        const size_t end = std::min(edits.size(), changes[last] + kContext + 1);

        advanceTo(start);
        size_t oldCount = 0, newCount = 0;
        for (size_t i = start; i < end; ++i) {
            if (edits[i].op != EditOp::Add) ++oldCount;
            if (edits[i].op != EditOp::Delete) ++newCount;
        }
        out += "@@ -" + Range(oldBefore, oldCount) + " +" + Range(newBefore, newCount) + " @@\n";
        for (size_t i = start; i < end; ++i) {
            out += edits[i].op == EditOp::Common ? ' ' : edits[i].op == EditOp::Delete ? '-' : '+';
            out += edits[i].line;
            if (edits[i].line.empty() || edits[i].line.back() != '\n')
                out += "\n\\ No newline at end of file\n";
        }
        c = last + 1;
    }
    return out;
}

} // namespace cli
