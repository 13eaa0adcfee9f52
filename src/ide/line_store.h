#pragma once
// The lines of a code module. Their texts live in two buffers, the text as
// loaded and the edits after it, and each line is a small record of where
// its text is: a large project is a million lines, and a heap block per line
// would cost more than the text itself. Records sit in a gap buffer: reading
// any line is O(1), and inserting or deleting costs the records moved, so
// edits that walk through a module in order stay linear overall.
//
// A view of a line's text stays valid until the next edit of the store.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ide/text_lines.h"

namespace ide {

// What a loaded line held in its file beside the text the editor shows.
struct FileForm {
    // The line end it had in its file; None for lines added later.
    Eol eol = Eol::None;
    // The common case of a line shown otherwise than its file holds it: the
    // file began it with `leadingTabs` tabs where it now shows
    // `leadingSpaces` spaces, and the rest is as shown.
    uint8_t leadingTabs = 0;
    uint16_t leadingSpaces = 0;
    // Any other: the line's bytes in its file; "" when they are as shown.
    std::string_view raw;
};

class LineStore {
public:
    size_t Size() const { return m_records.size() - (m_gapEnd - m_gapStart); }
    // 0-based, as is every index here.
    std::string_view Text(size_t index) const {
        const Record& r = At(index);
        return {Base(r) + r.offset, r.size};
    }
    // The hidden lines that follow the line in its file (Attribute lines),
    // raw with their line ends; "" when none.
    std::string_view Hidden(size_t index) const;
    Eol EolOf(size_t index) const { return static_cast<Eol>(At(index).flags & kEolMask); }
    // The line's bytes as its file holds them (while it is not edited), without its line end.
    size_t FileBytesSize(size_t index) const;
    void AppendFileBytes(size_t index, std::string& out) const;

    // Loading: room for `lines` lines of about `bytes` bytes in all (their
    // texts, and the file bytes and hidden lines kept beside them, each at
    // kKeptCost beyond its size), then each line in its turn, then the end,
    // which gives back the room not used.
    static constexpr size_t kKeptCost = sizeof(uint32_t);
    void ReserveLoaded(size_t lines, size_t bytes);
    void AppendLoaded(std::string_view text, const FileForm& form, std::string_view hidden);
    void EndLoading();

    // The line's text is edited: it shows `text`, which its file is to hold.
    // Its line end and hidden lines stay.
    void SetText(size_t index, std::string_view text);
    void SetHidden(size_t index, std::string_view hidden);
    // Lines added: they have no line end of their own and no hidden lines.
    void Insert(size_t position, const std::vector<std::string_view>& texts);
    void Erase(size_t position, size_t count);

private:
    struct Record {
        uint32_t offset = 0; // into the loaded text, or the edits when kEdited
        uint32_t size = 0;   // of the text shown
        uint16_t leadingSpaces = 0;
        uint8_t leadingTabs = 0;
        uint8_t flags = 0;
    };
    // A project of a million lines holds a million of these.
    static_assert(sizeof(Record) == 12, "keep the line record small");
    // After the text shown, a record's bytes hold its raw file bytes (kRaw)
    // and then its hidden lines (kHidden), each as a 4-byte length and the bytes.
    static constexpr uint8_t kEolMask = 0x03;
    static constexpr uint8_t kEdited = 0x04;
    static constexpr uint8_t kRaw = 0x08;
    static constexpr uint8_t kHidden = 0x10;

    Record& At(size_t index) {
        return m_records[index < m_gapStart ? index : index + (m_gapEnd - m_gapStart)];
    }
    const Record& At(size_t index) const {
        return m_records[index < m_gapStart ? index : index + (m_gapEnd - m_gapStart)];
    }
    const char* Base(const Record& r) const { return (r.flags & kEdited ? m_edits : m_loaded).data(); }
    std::string_view Raw(const Record& r) const;
    std::string_view HiddenOf(const Record& r) const;
    // The bytes of a line in its buffer: text, raw bytes, hidden lines.
    static size_t BytesOf(size_t textSize, std::string_view raw, std::string_view hidden);
    // Writes a line's bytes at the end of `into`, whose record `r` then holds (its flags but kEdited set).
    static void Put(std::vector<char>& into, Record& r, std::string_view text, std::string_view raw,
                    std::string_view hidden);
    void PutEdited(Record& r, std::string_view text, std::string_view raw, std::string_view hidden);
    // After an edit: once edits leave much of the buffers unused (the texts
    // they replaced, room not yet written), the texts are copied into one
    // buffer of their size.
    void ReclaimSpace();
    void MoveGap(size_t position);
    void ReserveGap(size_t extra);

    std::vector<char> m_loaded;
    std::vector<char> m_edits;
    size_t m_used = 0; // bytes of the buffers that live records hold
    std::vector<Record> m_records;
    size_t m_gapStart = 0;
    size_t m_gapEnd = 0;
};

// A line as its file holds it, before the editor shows it: views into the
// file's bytes, valid while they are.
struct FileLine {
    std::string_view text;
    Eol eol = Eol::None;
    std::string_view hidden; // the hidden lines after it, as LineStore::Hidden
};

} // namespace ide
