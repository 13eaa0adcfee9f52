#pragma once
// Splitting text into lines and the editor's tab expansion.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// How a physical line ends in its file.
enum class Eol : uint8_t { None, CrLf, Lf, Cr };

std::string_view EolText(Eol eol);

// One physical line of a file: its text and the line end that follows it.
struct RawLine {
    std::string_view text;
    Eol eol;
};

// Lines as editors count them: one per CR LF, LF or lone CR, and a last line without one.
size_t CountLines(std::string_view text);

// The physical lines of file text one after another, as SplitRaw splits them:
// a module is read line by line once, and needs no list of them all.
class RawLineReader {
public:
    explicit RawLineReader(std::string_view text);
    // The lines the text holds (CountLines).
    size_t Count() const { return m_count; }
    // The next line; false after the last.
    bool Next(RawLine& line);

private:
    const char* m_at;
    const char* m_end;
    size_t m_count;
    // Some line ends in a CR alone: an LF does not tell every line's end.
    bool m_loneCr;
};

// Splits file text on CR LF, LF or CR; a final line end adds no empty line.
std::vector<RawLine> SplitRaw(std::string_view text);

// Splits text handed to InsertLines: CR LF, a lone CR or a lone LF part it,
// "" gives one empty line and a final line break leaves an empty last line.
std::vector<std::string> SplitInserted(std::string_view text);
// The same lines as views into `text`.
std::vector<std::string_view> SplitInsertedViews(std::string_view text);

// Every tab outside a string literal becomes spaces up to the next multiple
// of `tabWidth` (columns from 0), as the VB6 editor re-lists a line.
std::string ExpandTabs(std::string_view line, int tabWidth);
// The same into `out`, whose room is used again: loading expands line after line.
void ExpandTabs(std::string_view line, int tabWidth, std::string& out);
// The same for the common line whose only tabs are its first `tabs` characters (some other follows them).
void ExpandLeadingTabs(std::string_view line, size_t tabs, int tabWidth, std::string& out);

// A line quoted in a message: long ones are cut, so that the message stays readable.
std::string Shown(std::string_view text);

} // namespace ide
