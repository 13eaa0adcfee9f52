// AddLineNumbers and RemoveLineNumbers over any line list, as they come and
// after the strip and tidy that numbering a routine starts with: neither
// fails nor changes the number of elements, and stripping the numbers just
// added gives the lines back wherever the engines' rules promise it:
//  - no line's first word starts with a digit (the stripper takes such a
//    word for a number, or leaves the filler in front of it);
//  - fewer than 1000 lines get a number, on raw lines (a four-digit number
//    runs into the tab behind it and is no word of its own);
//  - no numbered line is a bare "_" (behind a number it reads as " _", and
//    the stripper takes the next line for a continuation);
//  - no "Exit_Routine:" label stands where the numberer does not stop (behind
//    a continued line): it gets filler, but the stripper stops at the label
//    however it is indented, as it must for a tail label that tidying
//    indented and our IDE turned into spaces, so it keeps that filler;
//  - no line the numberer left alone, from the point where it stopped, starts
//    with four blanks (the numberer stops at any line whose text begins with
//    "Exit_Routine", the stripper only at the label "Exit_Routine:" itself,
//    so it may go on past the numberer and take those blanks for filler).
// The routine passes keep jumps to line numbers on their lines: on tidied
// lines numbered by the engine, every jump to a number that labels a line
// still finds a line after renumbering, tidying and stripping, and no line
// carries a number and a name label.
// Numbering a routine twice, as the routine command does it (strip, tidy,
// number), gives the text of numbering it once under the same conditions,
// for the lines as our IDE holds them (tabs expanded), and on raw lists
// where tidying is stable (see tidy_fuzz.cpp).
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "ide/text_lines.h"
#include "linenumbers/engine.h"
#include "linenumbers/jumps.h"
#include "linenumbers/routine_passes.h"
#include "settings/globals.h"
#include "tidy/engine.h"
#include "util/line_label.h"
#include "util/vbstring.h"

namespace {

using Common32::List;

bool StartsWithDigitWord(std::string_view line) {
    const std::string_view t = vb::TrimView(line);
    return !t.empty() && t.front() >= '0' && t.front() <= '9';
}

// The line trimmed, then without its leading tabs, as the numberer reads it.
std::string_view TestText(std::string_view line) {
    std::string_view t = vb::TrimView(line);
    while (!t.empty() && t.front() == '\t')
        t.remove_prefix(1);
    return t;
}

List Expanded(List lines) {
    for (auto& line : lines)
        line = ide::ExpandTabs(line, 4);
    return lines;
}

bool Restorable(const List& before, const List& lines, int limit);

// Numbers `lines` and tells whether stripping must give them back; with
// `expand`, the numbered lines as our IDE then holds them.
bool Number(List& lines, bool expand = false) {
    const List before = lines;
    const vb::ErrorRecord e = qzfuzz::Try([&] { modLine::AddLineNumbers(lines); });
    // Only the ten-thousandth number may fail, and no input here is that long.
    qzfuzz::NoError(e, "numbering failed");
    if (lines.size() != before.size())
        qzfuzz::Fail("numbering changed the element count", qzfuzz::Show(lines));
    if (expand) {
        for (auto& line : lines)
            line = ide::ExpandTabs(line, 4);
        return Restorable(Expanded(before), lines, 10000);
    }
    return Restorable(before, lines, 1000);
}

// Whether stripping `numbered` must give `before` back (see the top of the file).
bool Restorable(const List& before, const List& lines, int limit) {
    bool restorable = true;
    int numbered = 0;
    size_t unchangedFrom = before.size(); // the numberer left every line from here on alone
    while (unchangedFrom > 0 && lines[unchangedFrom - 1] == before[unchangedFrom - 1])
        --unchangedFrom;
    for (size_t i = 0; i < before.size(); ++i) {
        if (StartsWithDigitWord(before[i])) restorable = false;
        if (lines[i] != before[i] && StartsWithDigitWord(lines[i])) {
            ++numbered;
            if (vb::TrimView(before[i]) == "_") restorable = false;
        }
        if (lines[i] != before[i] && TestText(before[i]) == "Exit_Routine:") restorable = false;
        if (unchangedFrom > 0 && i >= unchangedFrom && before[i].starts_with("    ") &&
            !vb::TrimView(before[i]).empty())
            restorable = false;
    }
    return restorable && numbered < limit;
}

void Strip(List& lines) {
    const size_t count = lines.size();
    qzfuzz::NoError(qzfuzz::Try([&] { modLine::RemoveLineNumbers(lines); }), "stripping failed");
    if (lines.size() != count) qzfuzz::Fail("stripping changed the element count", qzfuzz::Show(lines));
}

// The indenter's settings for this input.
AddIn::FormatStyle style;

void Reindent(List& lines) {
    qzfuzz::NoError(qzfuzz::Try([&] { Tidy::TidyUpCode(lines, g_sOpeners, g_sClosers, 1, style); }),
                    "tidy failed");
}

void ExpectRoundTrip(const List& original, const char* what, bool expand = false) {
    List lines = original;
    const bool restorable = Number(lines, expand);
    const List numbered = lines;
    Strip(lines);
    if (restorable && lines != (expand ? Expanded(original) : original))
        qzfuzz::Fail(what, qzfuzz::Show(original) + "-- numbered\n" + qzfuzz::Show(numbered) +
                               "-- stripped\n" + qzfuzz::Show(lines));
}

// What numbering a routine does to its body: strip, tidy, number.
List NumberRoutine(const List& body, bool& restorable, bool expand = false) {
    List lines = body;
    Strip(lines);
    Reindent(lines);
    restorable = Number(lines, expand);
    return lines;
}

bool BlanksBehindTabs(std::string_view line) {
    std::string_view t = vb::TrimView(line);
    while (!t.empty() && t.front() == '\t')
        t.remove_prefix(1);
    return t.starts_with(' ');
}

// The numbers that label lines: the leading number of each line that does not continue the one above.
std::set<int32_t> Labels(const List& lines) {
    std::set<int32_t> labels;
    bool continued = false;
    for (const auto& line : lines) {
        const std::string_view t = TestText(line);
        const size_t end = continued ? 0 : vb::LineLabelLength(t);
        if (end != 0 && t.front() >= '0' && t.front() <= '9') {
            std::string_view digits = t.substr(0, end);
            if (digits.ends_with(':')) digits.remove_suffix(1);
            if (digits.size() < 10) labels.insert(std::stoi(std::string(digits)));
            const std::string_view rest = TestText(t.substr(end));
            if (!rest.empty() && !StartsWithDigitWord(rest) && vb::LineLabelLength(rest) != 0)
                qzfuzz::Fail("a number and a label on one line", std::string(line));
        }
        continued = vb::TrimView(line).ends_with(" _");
    }
    return labels;
}

void ExpectJumpsFindTheirLines(const List& tidied) {
    for (const auto& line : tidied)
        if (StartsWithDigitWord(TestText(line))) return;
    List numbered = tidied;
    qzfuzz::NoError(qzfuzz::Try([&] { modLine::AddLineNumbers(numbered); }), "numbering failed");
    const std::set<int32_t> labels = Labels(numbered);
    std::set<int32_t> wanted;
    for (const auto& jump : modLine::FindJumps(numbered))
        if (labels.count(jump.target)) wanted.insert(jump.target);
    if (wanted.empty()) return;
    const std::vector<modLine::Jump> jumps = modLine::FindJumps(numbered);
    // The passes change no statement: the k-th jump after a pass is the k-th one before it.
    const auto check = [&](const List& lines, const char* what) {
        const std::set<int32_t> now = Labels(lines);
        const std::vector<modLine::Jump> after = modLine::FindJumps(lines);
        if (after.size() != jumps.size()) qzfuzz::Fail(what, "the jumps changed\n" + qzfuzz::Show(lines));
        for (size_t k = 0; k < jumps.size(); ++k)
            if (wanted.count(jumps[k].target) && !now.count(after[k].target))
                qzfuzz::Fail(what, "no line " + std::to_string(after[k].target) + "\n" +
                                       qzfuzz::Show(numbered) + "-- after\n" + qzfuzz::Show(lines));
    };
    const modLine::Reindent reindent = [](List& lines) { Reindent(lines); };
    List renumbered = numbered;
    qzfuzz::NoError(qzfuzz::Try([&] { modLine::Renumber(renumbered, reindent); }), "renumbering failed");
    check(renumbered, "renumbering lost a jump's line");
    List kept = numbered;
    kept.push_back("End Sub"); // the closing line, which tidying leaves unnumbered
    qzfuzz::NoError(qzfuzz::Try([&] { modLine::ReindentKeepingNumbers(kept, reindent); }), "tidying failed");
    check(kept, "tidying lost a jump's line");
    List stripped = numbered;
    qzfuzz::NoError(qzfuzz::Try([&] { modLine::RemoveUnusedLineNumbers(stripped); }), "stripping failed");
    check(stripped, "stripping lost a jump's line");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Tidy::ReadInTidy(g_keywordTables);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::Input in;
    if (!qzfuzz::Read(data, size, in)) return 0;
    style = {((in.options >> 2) & 1) != 0, static_cast<int16_t>(in.options & 3)};
    const List lines = qzfuzz::Lines(in.text);

    List stripped = lines;
    Strip(stripped);
    ExpectRoundTrip(lines, "stripping did not undo numbering");

    List tidied = stripped;
    Reindent(tidied);
    ExpectRoundTrip(tidied, "stripping did not undo numbering of tidied lines");
    ExpectJumpsFindTheirLines(tidied);

    bool tidyStable = style.commentPlacement == 0 || style.commentPlacement == 3;
    for (const auto& line : stripped)
        tidyStable = tidyStable && !BlanksBehindTabs(line);
    bool restorable = false;
    const List once = NumberRoutine(lines, restorable);
    if (restorable && tidyStable) {
        bool again = false;
        const List twice = NumberRoutine(once, again);
        if (twice != once)
            qzfuzz::Fail("numbering twice differs from numbering once",
                         qzfuzz::Show(once) + "-- again\n" + qzfuzz::Show(twice));
    }

    // The same through our IDE, which turns every tab into spaces.
    const List inIde = Expanded(lines);
    List tidiedInIde = inIde;
    Strip(tidiedInIde);
    Reindent(tidiedInIde);
    ExpectRoundTrip(tidiedInIde, "stripping did not undo numbering in the IDE", true);
    const List onceInIde = NumberRoutine(inIde, restorable, true);
    if (restorable) {
        bool again = false;
        const List twice = NumberRoutine(onceInIde, again, true);
        if (twice != onceInIde)
            qzfuzz::Fail("numbering twice in the IDE differs from numbering once",
                         qzfuzz::Show(onceInIde) + "-- again\n" + qzfuzz::Show(twice));
    }
    return 0;
}
