#include "diff.h"

#include <algorithm>
#include <vector>

#include <dtl/dtl.hpp>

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

enum class Op { Common, Delete, Add };
struct Edit {
    Op op;
    std::string_view line;
};

// The edit script: common prefix and suffix taken off first, so that the
// quadratic-in-changes search only sees the part that differs.
std::vector<Edit> EditScript(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;

    std::vector<Edit> edits;
    edits.reserve(std::max(a.size(), b.size()) + 16);
    for (size_t i = 0; i < prefix; ++i) edits.push_back({Op::Common, a[i]});

    std::vector<std::string_view> midA(a.begin() + static_cast<ptrdiff_t>(prefix),
                                       a.end() - static_cast<ptrdiff_t>(suffix));
    std::vector<std::string_view> midB(b.begin() + static_cast<ptrdiff_t>(prefix),
                                       b.end() - static_cast<ptrdiff_t>(suffix));
    if (midA.empty() || midB.empty()) {
        for (auto line : midA) edits.push_back({Op::Delete, line});
        for (auto line : midB) edits.push_back({Op::Add, line});
    } else {
        dtl::Diff<std::string_view, std::vector<std::string_view>> diff(midA, midB);
        diff.enableHuge();
        diff.compose();
        for (const auto& [line, info] : diff.getSes().getSequence()) {
            const Op op = info.type == dtl::SES_ADD ? Op::Add : info.type == dtl::SES_DELETE ? Op::Delete : Op::Common;
            edits.push_back({op, line});
        }
    }
    for (size_t i = a.size() - suffix; i < a.size(); ++i) edits.push_back({Op::Common, a[i]});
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
        if (edits[i].op != Op::Common) changes.push_back(i);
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
            if (edits[position].op != Op::Add) ++oldBefore;
            if (edits[position].op != Op::Delete) ++newBefore;
        }
    };

    for (size_t c = 0; c < changes.size();) {
        // A hunk takes every change whose gap to the previous one is at most two contexts.
        size_t last = c;
        while (last + 1 < changes.size() && changes[last + 1] - changes[last] <= 2 * kContext + 1) ++last;
        const size_t start = changes[c] >= kContext ? changes[c] - kContext : 0;
        const size_t end = std::min(edits.size(), changes[last] + kContext + 1);

        advanceTo(start);
        size_t oldCount = 0, newCount = 0;
        for (size_t i = start; i < end; ++i) {
            if (edits[i].op != Op::Add) ++oldCount;
            if (edits[i].op != Op::Delete) ++newCount;
        }
        out += "@@ -" + Range(oldBefore, oldCount) + " +" + Range(newBefore, newCount) + " @@\n";
        for (size_t i = start; i < end; ++i) {
            out += edits[i].op == Op::Common ? ' ' : edits[i].op == Op::Delete ? '-' : '+';
            out += edits[i].line;
            if (edits[i].line.empty() || edits[i].line.back() != '\n') out += "\n\\ No newline at end of file\n";
        }
        c = last + 1;
    }
    return out;
}

} // namespace cli
