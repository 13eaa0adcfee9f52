// TidyUpCode over any line list, as a routine body or a declarations section:
// it never fails, only changes the indentation of lines (the blanks behind a
// leading label among it) and drops blank lines of a run, and a second run
// changes nothing.
//
// Stability holds strictly for the lines as our IDE holds them, tabs expanded
// to spaces and labels listed in column 1 on the way in and out. On raw lists the engine's rules allow two
// exceptions: a line whose text, once its leading tabs are gone, starts with
// blanks keeps them, so at level 0 it starts with blanks that the next run
// trims, and a keyword behind them is not seen until then; and the blanks that
// line a comment's continuation up under its first word come in front of the
// line text, so under comment settings 1 and 2 such lines move right by the
// comment width on every run, and a line of tabs alone that continues a
// comment becomes the comment width in blanks, which the next run takes for a
// blank line.
//
// Options byte: bits 0-1 the comment setting, bit 2 the Select rule, bit 3
// a declarations section instead of a routine body.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "ide/label_column.h"
#include "ide/line_syntax.h"
#include "ide/text_lines.h"
#include "settings/globals.h"
#include "tidy/engine.h"
#include "util/line_label.h"
#include "util/vbstring.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text without leading and trailing blanks and tabs: what tidying never changes.
std::string_view Core(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The core with the blanks behind a leading label made one: they are the
// line's indentation, which tidying sets.
std::string Text(std::string_view s) {
    const std::string_view core = Core(s);
    const size_t label = vb::LineLabelLength(core);
    if (label == 0) return std::string(core);
    const std::string_view statement = Core(core.substr(label));
    return std::string(core.substr(0, label)) + (statement.empty() ? "" : " ") + std::string(statement);
}

// `later` is `earlier` with more blanks between the leading tabs and the text.
bool WiderContinuation(std::string_view earlier, std::string_view later) {
    const size_t tabs = earlier.find_first_not_of('\t');
    if (tabs == std::string_view::npos || later.compare(0, tabs, earlier.substr(0, tabs)) != 0) return false;
    const size_t spaces = earlier.find_first_not_of(' ', tabs);
    const size_t laterSpaces = later.find_first_not_of(' ', tabs);
    if (spaces == std::string_view::npos || laterSpaces == std::string_view::npos) return false;
    return laterSpaces > spaces && earlier.substr(spaces) == later.substr(laterSpaces);
}

// The line text starts with a blank (tabs first, then blanks), or the line
// holds tabs and no text: a raw line unlike any our IDE holds.
bool BlanksBehindTabs(std::string_view line) {
    std::string_view t = vb::TrimView(line);
    const bool blank = t.empty();
    while (!t.empty() && t.front() == '\t')
        t.remove_prefix(1);
    return t.starts_with(' ') || (!blank && t.empty());
}

// What our IDE makes of lines written into a module: tabs expanded, labels in column 1.
Common32::List Expanded(Common32::List lines) {
    bool continued = false;
    for (auto& line : lines) {
        line = ide::ExpandTabs(line, 4);
        ide::MoveLabelToColumnOne(line, continued);
        continued = ide::syntax::Continues(line);
    }
    return lines;
}

struct Run {
    const Common32::List& openers;
    const Common32::List& closers;
    int32_t startLevel;
    AddIn::FormatStyle style;
    void operator()(Common32::List& lines, const char* what) const {
        qzfuzz::NoError(qzfuzz::Try([&] { Tidy::TidyUpCode(lines, openers, closers, startLevel, style); }),
                        what);
    }
};

// The same texts in the same order; only blank lines may go.
void ExpectSameTexts(const Common32::List& lines, const Common32::List& tidied) {
    if (tidied.size() > lines.size()) qzfuzz::Fail("tidy added lines", qzfuzz::Show(tidied));
    size_t j = 0;
    for (const auto& line : lines) {
        if (Core(line).empty()) continue;
        while (j < tidied.size() && Core(tidied[j]).empty())
            ++j;
        if (j == tidied.size() || Text(tidied[j]) != Text(line))
            qzfuzz::Fail("tidy changed a line's text", qzfuzz::Show(lines) + "--\n" + qzfuzz::Show(tidied));
        ++j;
    }
    for (; j < tidied.size(); ++j)
        if (!Core(tidied[j]).empty()) qzfuzz::Fail("tidy made up a line", qzfuzz::Show(tidied));
}

void ExpectRawStability(const Run& tidy, const Common32::List& once) {
    Common32::List twice = once;
    tidy(twice, "second tidy failed");
    bool stable = twice.size() == once.size();
    const bool widthGrows = tidy.style.commentPlacement == 1 || tidy.style.commentPlacement == 2;
    std::string_view previous; // the last line before this one that is not empty after trimming
    for (size_t i = 0; stable && i < once.size(); ++i) {
        stable = twice[i] == once[i] ||
                 (widthGrows && previous.ends_with(" _") && WiderContinuation(once[i], twice[i]));
        if (!vb::TrimView(once[i]).empty()) previous = vb::TrimView(once[i]);
    }
    if (!stable) qzfuzz::Fail("tidy is not stable", qzfuzz::Show(once) + "--\n" + qzfuzz::Show(twice));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Tidy::ReadInTidy(g_keywordTables);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::Input in;
    if (!qzfuzz::Read(data, size, in)) return 0;
    const AddIn::FormatStyle style{((in.options >> 2) & 1) != 0, static_cast<int16_t>(in.options & 3)};
    const bool declarations = (in.options & 8) != 0;
    const Run tidy{declarations ? g_sDeclOpeners : g_sOpeners, declarations ? g_sDeclClosers : g_sClosers,
                   declarations ? 0 : 1, style};

    const Common32::List lines = qzfuzz::Lines(in.text);
    Common32::List once = lines;
    tidy(once, "tidy failed");
    ExpectSameTexts(lines, once);
    bool rawStable = true;
    for (const auto& line : lines)
        rawStable = rawStable && !BlanksBehindTabs(line);
    if (rawStable) ExpectRawStability(tidy, once);

    Common32::List inIde = Expanded(lines);
    tidy(inIde, "tidy of expanded lines failed");
    inIde = Expanded(std::move(inIde));
    Common32::List again = inIde;
    tidy(again, "second tidy of expanded lines failed");
    again = Expanded(std::move(again));
    if (again != inIde)
        qzfuzz::Fail("tidy is not stable in the IDE", qzfuzz::Show(inIde) + "--\n" + qzfuzz::Show(again));
    return 0;
}
