/*
 * Keeps the plain counts and the tree in step: Assign builds both, Add changes both, and the
 * queries read the tree.
 */
#include "ide/block_sums.h"

namespace ide {

void BlockSums::Assign(const std::vector<int32_t>& counts) {
    m_counts = counts;
    const size_t n = counts.size();
    m_tree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        m_tree[i] += counts[i - 1];
        // The term i & (~i + 1) is the lowest set bit of i: for 6 it is 2, so node 6 feeds node 8.
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n) m_tree[parent] += m_tree[i];
    }
    m_topBit = 1;
    while (m_topBit * 2 <= n)
        m_topBit *= 2;
}

void BlockSums::Add(size_t block, int32_t delta) {
    m_counts[block] += delta;
    for (size_t i = block + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

int32_t BlockSums::Before(size_t block) const {
    int32_t sum = 0;
    for (size_t i = block; i > 0; i -= i & (~i + 1))
        sum += m_tree[i];
    return sum;
}

size_t BlockSums::BlockOf(int32_t line) const {
    // The largest prefix of blocks whose lines total less than `line`.
    size_t pos = 0;
    int32_t remaining = line;
    for (size_t step = m_topBit; step > 0; step /= 2) {
        const size_t next = pos + step;
        if (next < m_tree.size() && m_tree[next] < remaining) {
            pos = next;
            remaining -= m_tree[next];
        }
    }
    return pos;
}

} // namespace ide
