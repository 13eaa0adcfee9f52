/*
 * Edits a module's lines around one movable gap and rebuilds the bytes a line had in its file.
 * Insert and Erase first bring the gap to their position; Insert then fills it from the front and
 * Erase widens it at the end. Slots inside the gap hold nothing of meaning.
 */
#include "ide/line_store.h"

#include <algorithm>

namespace ide {

// A project of a million lines holds a million of these.
static_assert(sizeof(CodeLine) <= 48, "keep the line record small");

size_t CodeLine::FileBytesSize() const {
    if (const std::string* bytes = Raw()) return bytes->size();
    // Two tabs shown as 8 spaces before "x" make a text of 9, so 9 - 8 + 2 = 3 bytes.
    return text.size() - leadingSpaces + leadingTabs;
}

void CodeLine::AppendFileBytes(std::string& out) const {
    if (const std::string* bytes = Raw()) {
        out += *bytes;
    } else if (leadingTabs > 0) {
        out.append(leadingTabs, '\t');
        out.append(text, leadingSpaces);
    } else {
        out += text;
    }
}

void CodeLine::ForgetFileBytes() {
    // The swap frees the raw copy's memory; the record itself stays, as it may hold hidden lines.
    if (extra) std::string().swap(extra->raw);
    leadingTabs = 0;
    leadingSpaces = 0;
}

void LineStore::MoveGap(size_t position) {
    if (m_gapStart == m_gapEnd) {
        // An empty gap moves for free (and nothing may be moved onto itself).
        m_gapStart = m_gapEnd = position;
        return;
    }
    if (position < m_gapStart) {
        const size_t n = m_gapStart - position;
        // Source and target may overlap with the target higher, so the lines are moved last to
        // first.
        std::move_backward(m_buffer.begin() + position, m_buffer.begin() + m_gapStart,
                           m_buffer.begin() + m_gapEnd);
        m_gapStart -= n;
        m_gapEnd -= n;
    } else if (position > m_gapStart) {
        const size_t n = position - m_gapStart;
        std::move(m_buffer.begin() + m_gapEnd, m_buffer.begin() + m_gapEnd + n,
                  m_buffer.begin() + m_gapStart);
        m_gapStart += n;
        m_gapEnd += n;
    }
}

void LineStore::Reserve(size_t extra) {
    if (m_gapEnd - m_gapStart >= extra) return;
    // Room for the edits to come: an eighth of the module beyond what is asked.
    const size_t size = Size();
    // With 800 lines and 1 asked for, the gap becomes 1 + 801 / 8 + 64 = 165 slots.
    const size_t gap = extra + (size + extra) / 8 + 64;
    std::vector<CodeLine> grown(size + gap);
    std::move(m_buffer.begin(), m_buffer.begin() + m_gapStart, grown.begin());
    std::move(m_buffer.begin() + m_gapEnd, m_buffer.end(), grown.begin() + m_gapStart + gap);
    m_buffer = std::move(grown);
    m_gapEnd = m_gapStart + gap;
}

void LineStore::Assign(std::vector<CodeLine>&& lines) {
    m_buffer = std::move(lines);
    m_gapStart = m_gapEnd = m_buffer.size();
}

void LineStore::Insert(size_t position, std::vector<CodeLine>&& lines) {
    MoveGap(position);
    // Growing comes after MoveGap because it keeps m_gapStart, so the wider gap opens exactly at
    // `position`.
    Reserve(lines.size());
    for (auto& line : lines)
        m_buffer[m_gapStart++] = std::move(line);
}

std::vector<CodeLine> LineStore::Erase(size_t position, size_t count) {
    MoveGap(position);
    std::vector<CodeLine> removed;
    removed.reserve(count);
    for (size_t i = 0; i < count; ++i)
        removed.push_back(std::move(m_buffer[m_gapEnd + i]));
    // The emptied slots join the gap; `position + count` must not exceed Size().
    m_gapEnd += count;
    return removed;
}

} // namespace ide
