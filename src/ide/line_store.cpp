#include "ide/line_store.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "errors/vb_error.h"

namespace ide {

namespace {

constexpr size_t kLengthBytes = LineStore::kKeptCost;
// Unused bytes the buffers may hold before they are copied together: a quarter
// of those in use, and never less than a small module's worth.
constexpr size_t kWasteShare = 4;
constexpr size_t kWasteAllowed = 4096;

std::string_view LengthPrefixed(const char* at) {
    uint32_t size = 0;
    std::memcpy(&size, at, kLengthBytes);
    return {at + kLengthBytes, size};
}

void AppendLengthPrefixed(std::vector<char>& into, std::string_view bytes) {
    const auto size = static_cast<uint32_t>(bytes.size());
    const auto* length = reinterpret_cast<const char*>(&size);
    into.insert(into.end(), length, length + kLengthBytes);
    into.insert(into.end(), bytes.begin(), bytes.end());
}

// A copy of `into` with room for `bytes` more, and for as many again as it holds: a buffer
// is grown by hand where what is written into it may be views into it.
std::vector<char> GrownCopy(const std::vector<char>& into, size_t bytes) {
    std::vector<char> grown;
    grown.reserve(std::max({into.size() + bytes, 2 * into.capacity(), size_t{256}}));
    grown.insert(grown.end(), into.begin(), into.end());
    return grown;
}

} // namespace

std::string_view LineStore::Raw(const Record& r) const {
    if (!(r.flags & kRaw)) return {};
    return LengthPrefixed(Base(r) + r.offset + r.size);
}

std::string_view LineStore::HiddenOf(const Record& r) const {
    if (!(r.flags & kHidden)) return {};
    const std::string_view raw = Raw(r);
    const char* at = Base(r) + r.offset + r.size + (r.flags & kRaw ? kLengthBytes + raw.size() : 0);
    return LengthPrefixed(at);
}

std::string_view LineStore::Hidden(size_t index) const {
    return HiddenOf(At(index));
}

size_t LineStore::FileBytesSize(size_t index) const {
    const Record& r = At(index);
    if (r.flags & kRaw) return Raw(r).size();
    return r.size - r.leadingSpaces + r.leadingTabs;
}

void LineStore::AppendFileBytes(size_t index, std::string& out) const {
    const Record& r = At(index);
    const std::string_view text = Text(index);
    if (r.flags & kRaw) {
        out += Raw(r);
    } else if (r.leadingTabs > 0) {
        out.append(r.leadingTabs, '\t');
        out += text.substr(r.leadingSpaces);
    } else {
        out += text;
    }
}

size_t LineStore::BytesOf(size_t textSize, std::string_view raw, std::string_view hidden) {
    return textSize + (raw.empty() ? 0 : kLengthBytes + raw.size()) +
           (hidden.empty() ? 0 : kLengthBytes + hidden.size());
}

void LineStore::Put(std::vector<char>& into, Record& r, std::string_view text, std::string_view raw,
                    std::string_view hidden) {
    if (text.size() > std::numeric_limits<uint32_t>::max()) vb::Raise(vb::errnum::OutOfMemory);
    r.size = static_cast<uint32_t>(text.size());
    const size_t bytes = BytesOf(r.size, raw, hidden);
    // Offsets are 32-bit: a module's text is far below that, unless edits pile up.
    if (into.size() + bytes > std::numeric_limits<uint32_t>::max()) vb::Raise(vb::errnum::OutOfMemory);
    if (into.capacity() - into.size() < bytes) {
        // The pieces may be views into `into` itself, which must outlive the copy.
        std::vector<char> grown = GrownCopy(into, bytes);
        grown.swap(into);
        Put(into, r, text, raw, hidden);
        return;
    }
    r.offset = static_cast<uint32_t>(into.size());
    r.flags = static_cast<uint8_t>((r.flags & ~(kRaw | kHidden)) | (raw.empty() ? 0 : kRaw) |
                                   (hidden.empty() ? 0 : kHidden));
    into.insert(into.end(), text.begin(), text.end());
    if (!raw.empty()) AppendLengthPrefixed(into, raw);
    if (!hidden.empty()) AppendLengthPrefixed(into, hidden);
}

void LineStore::PutEdited(Record& r, std::string_view text, std::string_view raw, std::string_view hidden) {
    const size_t before = BytesOf(r.size, Raw(r), HiddenOf(r));
    Put(m_edits, r, text, raw, hidden);
    r.flags |= kEdited;
    m_used = m_used - before + BytesOf(r.size, raw, hidden);
}

void LineStore::ReserveLoaded(size_t lines, size_t bytes) {
    m_records.reserve(lines);
    m_loaded.reserve(bytes);
}

void LineStore::AppendLoaded(std::string_view text, const FileForm& form, std::string_view hidden) {
    if (form.raw.empty() && hidden.empty() && m_loaded.capacity() - m_loaded.size() >= text.size() &&
        m_loaded.size() + text.size() <= std::numeric_limits<uint32_t>::max()) {
        Record r;
        r.flags = static_cast<uint8_t>(form.eol);
        r.leadingTabs = form.leadingTabs;
        r.leadingSpaces = form.leadingSpaces;
        r.offset = static_cast<uint32_t>(m_loaded.size());
        r.size = static_cast<uint32_t>(text.size());
        m_loaded.insert(m_loaded.end(), text.begin(), text.end());
        m_used += text.size();
        m_records.push_back(r);
        m_gapStart = m_gapEnd = m_records.size();
        return;
    }
    Record r;
    r.flags = static_cast<uint8_t>(form.eol);
    r.leadingTabs = form.leadingTabs;
    r.leadingSpaces = form.leadingSpaces;
    // Past the room reserved, a little more: the reserve was close, and doubling would leave much unused.
    if (const size_t bytes = BytesOf(text.size(), form.raw, hidden);
        m_loaded.capacity() - m_loaded.size() < bytes)
        m_loaded.reserve(m_loaded.size() + std::max(bytes, m_loaded.size() / 8));
    Put(m_loaded, r, text, form.raw, hidden);
    m_used += BytesOf(r.size, form.raw, hidden);
    m_records.push_back(r);
    m_gapStart = m_gapEnd = m_records.size();
}

void LineStore::EndLoading() {
    if (m_loaded.capacity() - m_loaded.size() > m_loaded.size() / 16) m_loaded.shrink_to_fit();
    if (m_records.capacity() > m_records.size()) m_records.shrink_to_fit();
}

void LineStore::SetText(size_t index, std::string_view text) {
    Record& r = At(index);
    // What its file held goes: the line now holds what it shows.
    r.leadingTabs = 0;
    r.leadingSpaces = 0;
    PutEdited(r, text, {}, HiddenOf(r));
    ReclaimSpace();
}

void LineStore::SetHidden(size_t index, std::string_view hidden) {
    Record& r = At(index);
    PutEdited(r, Text(index), Raw(r), hidden);
    ReclaimSpace();
}

void LineStore::MoveGap(size_t position) {
    if (m_gapStart == m_gapEnd) {
        // An empty gap moves for free (and nothing may be moved onto itself).
        m_gapStart = m_gapEnd = position;
        return;
    }
    if (position < m_gapStart) {
        const size_t n = m_gapStart - position;
        std::move_backward(m_records.begin() + static_cast<std::ptrdiff_t>(position),
                           m_records.begin() + static_cast<std::ptrdiff_t>(m_gapStart),
                           m_records.begin() + static_cast<std::ptrdiff_t>(m_gapEnd));
        m_gapStart -= n;
        m_gapEnd -= n;
    } else if (position > m_gapStart) {
        const size_t n = position - m_gapStart;
        std::move(m_records.begin() + static_cast<std::ptrdiff_t>(m_gapEnd),
                  m_records.begin() + static_cast<std::ptrdiff_t>(m_gapEnd + n),
                  m_records.begin() + static_cast<std::ptrdiff_t>(m_gapStart));
        m_gapStart += n;
        m_gapEnd += n;
    }
}

void LineStore::ReserveGap(size_t extra) {
    if (m_gapEnd - m_gapStart >= extra) return;
    // Room for the edits to come: an eighth of the module beyond what is asked.
    const size_t size = Size();
    const size_t gap = extra + (size + extra) / 8 + 64;
    std::vector<Record> grown(size + gap);
    std::copy(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(m_gapStart), grown.begin());
    std::copy(m_records.begin() + static_cast<std::ptrdiff_t>(m_gapEnd), m_records.end(),
              grown.begin() + static_cast<std::ptrdiff_t>(m_gapStart + gap));
    m_records = std::move(grown);
    m_gapEnd = m_gapStart + gap;
}

void LineStore::Insert(size_t position, std::span<const std::string_view> texts) {
    size_t bytes = 0;
    for (const std::string_view text : texts)
        bytes += text.size();
    if (m_edits.size() + bytes > std::numeric_limits<uint32_t>::max()) vb::Raise(vb::errnum::OutOfMemory);
    MoveGap(position);
    ReserveGap(texts.size());
    // New lines have no file bytes or hidden lines: their texts go one after another.
    const auto append = [&](std::vector<char>& into) {
        for (const std::string_view text : texts) {
            Record& r = m_records[m_gapStart++];
            r = Record{};
            r.offset = static_cast<uint32_t>(into.size());
            r.size = static_cast<uint32_t>(text.size());
            r.flags = kEdited;
            into.insert(into.end(), text.begin(), text.end());
        }
    };
    if (m_edits.capacity() - m_edits.size() >= bytes) {
        append(m_edits);
    } else {
        std::vector<char> grown = GrownCopy(m_edits, bytes); // the texts may be views into the edits
        append(grown);
        grown.swap(m_edits);
    }
    m_used += bytes;
    ReclaimSpace();
}

void LineStore::Erase(size_t position, size_t count) {
    MoveGap(position);
    for (size_t i = 0; i < count; ++i) {
        const Record& r = m_records[m_gapEnd + i];
        m_used -= BytesOf(r.size, Raw(r), HiddenOf(r));
    }
    m_gapEnd += count;
    ReclaimSpace();
}

void LineStore::ReclaimSpace() {
    const size_t held = m_loaded.capacity() + m_edits.capacity();
    if (held - m_used <= std::max(m_used / kWasteShare, kWasteAllowed)) return;
    if (m_used > std::numeric_limits<uint32_t>::max()) vb::Raise(vb::errnum::OutOfMemory);
    std::vector<char> text;
    text.reserve(m_used);
    // A line's bytes lie together (text, raw bytes, hidden lines), and lines
    // that follow each other mostly follow each other in their buffer too:
    // they are copied in runs.
    const char* run = nullptr;
    size_t runSize = 0;
    const auto copy = [&](Record& r) {
        const char* from = Base(r) + r.offset;
        const size_t bytes = BytesOf(r.size, Raw(r), HiddenOf(r));
        if (from != run + runSize) {
            text.insert(text.end(), run, run + runSize);
            run = from;
            runSize = 0;
        }
        r.offset = static_cast<uint32_t>(text.size() + runSize);
        r.flags &= static_cast<uint8_t>(~kEdited);
        runSize += bytes;
    };
    for (size_t i = 0; i < m_gapStart; ++i)
        copy(m_records[i]);
    for (size_t i = m_gapEnd; i < m_records.size(); ++i)
        copy(m_records[i]);
    text.insert(text.end(), run, run + runSize);
    m_loaded = std::move(text);
    std::vector<char>().swap(m_edits);
}

} // namespace ide
