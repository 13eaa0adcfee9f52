#pragma once
// Line counts of a module's blocks with prefix sums (a Fenwick tree), so a
// block's first line and the block holding a line are found in O(log n) and
// an edit inside one block updates one count.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ide {

class BlockSums {
public:
    void Assign(const std::vector<int32_t>& counts);
    size_t Size() const { return m_counts.size(); }
    int32_t Count(size_t block) const { return m_counts[block]; }
    void Add(size_t block, int32_t delta);
    // Lines in the blocks before `block`.
    int32_t Before(size_t block) const;
    int32_t Total() const { return Before(m_counts.size()); }
    // The block that holds 1-based line `line` (1 <= line <= Total()).
    size_t BlockOf(int32_t line) const;

private:
    std::vector<int32_t> m_counts;
    std::vector<int32_t> m_tree; // 1-based Fenwick tree
    size_t m_topBit = 0;
};

} // namespace ide
