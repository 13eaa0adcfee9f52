#pragma once
// The lines of a code module in a gap buffer: reading any line is O(1), and
// inserting or deleting costs the lines moved, so edits that walk through a
// module in order stay linear overall.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ide/text_lines.h"

namespace ide {

// What a few lines carry beyond their text; kept apart so that the record of
// every other line stays small.
struct LineExtra {
    // The hidden lines that follow this one in its file (Attribute lines),
    // raw with their line ends.
    std::string hidden;
    // The line's bytes in its file when the editor shows it otherwise (its
    // tabs expanded); written back while the line is not edited.
    std::string raw;
};

struct CodeLine {
    std::string text;
    std::unique_ptr<LineExtra> extra; // null for almost every line
    // The line end it had in its file; None for lines added later.
    Eol eol = Eol::None;
    // The common case of a raw copy without one: in its file the line began
    // with `leadingTabs` tabs where it now shows `leadingSpaces` spaces, and
    // the rest is as shown. Zero when not so.
    uint8_t leadingTabs = 0;
    uint16_t leadingSpaces = 0;

    // The hidden lines after this one; null when none.
    const std::string* Hidden() const { return extra && !extra->hidden.empty() ? &extra->hidden : nullptr; }
    std::string& HiddenToFill() { return Extra().hidden; }
    void SetRaw(std::string_view bytes) { Extra().raw.assign(bytes); }
    // The line's bytes as its file holds them (while it is not edited).
    size_t FileBytesSize() const;
    void AppendFileBytes(std::string& out) const;
    // The line was edited: what it shows is what it holds.
    void ForgetFileBytes();

private:
    LineExtra& Extra() {
        if (!extra) extra = std::make_unique<LineExtra>();
        return *extra;
    }
    const std::string* Raw() const { return extra && !extra->raw.empty() ? &extra->raw : nullptr; }
};

// A line as its file holds it, before the editor shows it: a view into the
// file's bytes, valid while they are.
struct FileLine {
    std::string_view text;
    Eol eol = Eol::None;
    std::unique_ptr<std::string> hidden; // as CodeLine::hidden
};

class LineStore {
public:
    size_t Size() const { return m_buffer.size() - (m_gapEnd - m_gapStart); }
    // 0-based.
    CodeLine& At(size_t index) {
        return m_buffer[index < m_gapStart ? index : index + (m_gapEnd - m_gapStart)];
    }
    const CodeLine& At(size_t index) const {
        return m_buffer[index < m_gapStart ? index : index + (m_gapEnd - m_gapStart)];
    }

    // Takes `lines` as the whole store, without copying; the room for edits
    // is made when the first edit needs it (a module only read needs none).
    void Assign(std::vector<CodeLine>&& lines);
    void Insert(size_t position, std::vector<CodeLine>&& lines);
    // Removes `count` lines from `position`, handing them to the caller.
    std::vector<CodeLine> Erase(size_t position, size_t count);

private:
    void MoveGap(size_t position);
    void Reserve(size_t extra);

    std::vector<CodeLine> m_buffer;
    size_t m_gapStart = 0;
    size_t m_gapEnd = 0;
};

} // namespace ide
