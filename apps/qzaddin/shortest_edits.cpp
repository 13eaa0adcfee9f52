#include "shortest_edits.h"

#include <algorithm>

namespace cli {
namespace {

// The search's tables, kept by each thread from one search to the next: a
// module's diff makes many searches, and fresh tables would be fresh pages.
struct Search {
    // The end of a snake, and the snake it came from (-1: none).
    struct Point {
        int32_t x, y, before;
    };
    std::vector<int32_t> furthest; // by diagonal: the furthest row reached on it
    std::vector<int32_t> last;     // by diagonal: its last snake's point
    std::vector<Point> points;
    std::vector<int32_t> trail;
};

} // namespace

void AppendShortestEdits(std::span<const std::string_view> a, std::span<const std::string_view> b,
                         std::vector<EditOp>& ops) {
    thread_local Search search;
    // x runs along the shorter side, y along the longer; a step along y is an Add when that is b.
    const bool swapped = a.size() >= b.size();
    const std::span<const std::string_view> xs = swapped ? b : a, ys = swapped ? a : b;
    const EditOp yStep = swapped ? EditOp::Delete : EditOp::Add;
    const EditOp xStep = swapped ? EditOp::Add : EditOp::Delete;
    const auto m = static_cast<int32_t>(xs.size()), n = static_cast<int32_t>(ys.size());
    const int32_t delta = n - m, offset = m + 1;
    const auto diagonals = static_cast<size_t>(m) + static_cast<size_t>(n) + 3;
    search.furthest.assign(diagonals, -1);
    search.last.assign(diagonals, -1);
    int32_t* const furthest = search.furthest.data() + offset;
    int32_t* const last = search.last.data() + offset;

    int32_t made = 0; // points
    for (int32_t p = 0; furthest[delta] != n; ++p) {
        // A round's diagonals: from -p up to below delta, from delta + p down to above it, then delta.
        const int32_t rising = delta + p, falling = p;
        if (search.points.size() < static_cast<size_t>(made) + static_cast<size_t>(rising + falling + 1))
            search.points.resize(2 * search.points.size() + static_cast<size_t>(rising + falling + 1));
        Search::Point* const points = search.points.data();
        for (int32_t i = 0; i <= rising + falling; ++i) {
            const int32_t k = i < rising ? i - p : i < rising + falling ? delta + p - (i - rising) : delta;
            // From the neighbouring diagonal that reaches further (the one above on a tie), then down the
            // matches.
            const int32_t fromBelow = furthest[k - 1] + 1, fromAbove = furthest[k + 1];
            const int32_t before = fromBelow > fromAbove ? last[k - 1] : last[k + 1];
            int32_t y = std::max(fromBelow, fromAbove), x = y - k;
            while (x < m && y < n && xs[static_cast<size_t>(x)] == ys[static_cast<size_t>(y)])
                ++x, ++y;
            last[k] = made;
            points[made++] = {x, y, before};
            furthest[k] = y;
        }
    }

    search.trail.clear();
    for (int32_t r = last[delta]; r != -1; r = search.points[static_cast<size_t>(r)].before)
        search.trail.push_back(r);
    int32_t x = 0, y = 0;
    for (auto r = search.trail.rbegin(); r != search.trail.rend(); ++r) {
        const Search::Point& to = search.points[static_cast<size_t>(*r)];
        while (x < to.x || y < to.y) {
            if (to.y - to.x > y - x) {
                ops.push_back(yStep);
                ++y;
            } else if (to.y - to.x < y - x) {
                ops.push_back(xStep);
                ++x;
            } else {
                ops.push_back(EditOp::Common);
                ++x, ++y;
            }
        }
    }
}

} // namespace cli
