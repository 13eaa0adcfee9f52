#include "linenumbers/engine.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "codemodel/line_class.h"
#include "errors/vb_error.h"
#include "util/line_label.h"
#include "util/vbstring.h"

namespace modLine {
namespace {

// Width of the number field; numbers stand left-aligned in it.
constexpr int kField = 4;
constexpr std::string_view kFiller = "    ";
// The line model (codemodel/line_class.h); the numberer's input may be lines
// it indented itself, tabs first, so it tests them Untabbed.
using AddIn::ContinuesOnNextLine;
using AddIn::FirstWord;
using AddIn::IsCommentText;
using AddIn::Untabbed;

// Skip: a line the numberer leaves unnumbered though a number could stand
// there (an On Error statement, a # line, the first line after Select Case).
enum class LineClass { Blank, Continued, Skip, Comment, Label, Stop, Number };

// Whether a number may stand in front of a line of this class.
bool CanCarryNumber(LineClass c) {
    return c == LineClass::Skip || c == LineClass::Comment || c == LineClass::Number;
}

LineClass Classify(std::string_view t, bool continued, bool inSelect) {
    if (continued) return LineClass::Continued;
    if (t.empty()) return LineClass::Blank;
    if (IsCommentText(t)) return LineClass::Comment;
    // A line that begins with a label, a name or a number, takes no number:
    // the language allows one label per line. It gets no filler either, so
    // that stripping, which leaves such lines alone, gives it back as it was.
    // The tail's label ends the numbering wherever it stands, as it ends the
    // stripping.
    if (vb::LineLabelLength(t) != 0)
        return AddIn::BeginsWithExitLabelName(t) ? LineClass::Stop : LineClass::Label;
    if (inSelect) return LineClass::Skip;
    if (t.starts_with('#') || t.starts_with(AddIn::kAnyOnError)) return LineClass::Skip;
    if (AddIn::BeginsWithExitLabelName(t)) return LineClass::Stop;
    return LineClass::Number;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits, with an optional colon behind them (a line label written "12:").
bool IsLineNumberWord(std::string_view w) {
    if (w.ends_with(':')) w.remove_suffix(1);
    if (w.empty()) return false;
    for (char c : w)
        if (!IsDigit(c)) return false;
    return true;
}

// The value of a line number word; 0 for one too long for a Long, which no jump can name.
int32_t NumberOf(std::string_view w) {
    if (w.ends_with(':')) w.remove_suffix(1);
    int32_t n = 0;
    const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
    return ec == std::errc() ? n : 0;
}

// The handler tail's label, however it is indented; the numberer stops at it too.
bool IsTailLabel(std::string_view line) {
    return AddIn::IsExitLabel(Untabbed(line));
}

void RemoveFiller(std::string& line) {
    if (line.starts_with(kFiller)) line.erase(0, kFiller.size());
}

// Takes the number and its filler, or an unnumbered line's filler, off one line.
void StripLine(std::string& line, bool continued) {
    const std::string_view w = FirstWord(line);
    if (w.empty()) return;
    if (continued) {
        RemoveFiller(line);
        return;
    }
    if (!IsDigit(w.front())) {
        if (vb::LineLabelLength(Untabbed(line)) == 0) RemoveFiller(line); // a name label stays
        return;
    }
    if (!IsLineNumberWord(w)) return;
    // Numbers stand in column 1. The filler behind them fills the field, in
    // which a label's colon takes a place.
    const size_t length = w.size();
    const size_t field = (length <= 2 || (length == 3 && !w.ends_with(':'))) ? kField - length : 0;
    line.erase(0, length);
    size_t k = line.size() >= field ? field : 0;
    while (k > 0 && line.compare(0, k, kFiller.substr(0, k)) != 0)
        --k;
    line.erase(0, k);
}

// Puts a number in the field in front of the line. A number wider than the
// field leaves a negative filler, an invalid argument, unless `wider` lets it
// stand with a blank behind it where the line has no indent of its own.
void PutNumber(std::string& line, int32_t number, bool wider) {
    char field[16]; // the digits and the blanks behind them, put in front of the line at once
    const int width = static_cast<int>(std::to_chars(field, field + sizeof field, number).ptr - field);
    if (width > kField && !wider) vb::Raise(vb::errnum::InvalidCall);
    size_t blanks = width < kField ? static_cast<size_t>(kField - width) : 0;
    if (blanks == 0 && !line.empty() && line.front() != ' ' && line.front() != '\t') blanks = wider ? 1 : 0;
    std::fill_n(field + width, blanks, ' ');
    line.insert(0, field, static_cast<size_t>(width) + blanks);
}

// Both numbering passes: `numberFor(i, c)` is the number of element i of
// class c, 0 for none; it is asked once per line, in order, in the second
// pass only, and `wanted(i, c)` says whether it would give one, for the check.
template <class Wanted, class NumberFor>
void Number(Common32::List& lines, vb::Frame& frame, Wanted&& wanted, NumberFor&& numberFor, bool wider) {
    // A check first: a body with nothing to number keeps even its filler out.
    bool continued = false;
    bool found = false;
    for (size_t i = 0; i < lines.size() && !found; ++i) {
        const std::string_view t = Untabbed(lines[i]);
        const LineClass c = Classify(t, continued, false);
        if (c == LineClass::Stop) break;
        found = wanted(i, c);
        continued = ContinuesOnNextLine(t);
    }
    if (!found) return;

    continued = false;
    bool inSelect = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        const std::string_view t = Untabbed(line);
        const LineClass c = Classify(t, continued, inSelect);
        if (c == LineClass::Stop) break;
        // The flags are read from the text before it is rewritten.
        const bool nextContinued = ContinuesOnNextLine(t);
        if (inSelect) {
            if (c != LineClass::Comment && !t.empty()) inSelect = false;
        } else if (t.starts_with("Select Case ")) {
            inSelect = true;
        }
        if (const int32_t number = numberFor(i, c); number != 0) {
            frame.Step(1);
            PutNumber(line, number, wider);
        } else if (c != LineClass::Label && !vb::TrimView(line).empty()) {
            line.insert(0, kFiller);
        }
        continued = nextContinued;
    }
}

// Whether a line before the tail's label carries a number that `kept` does not keep.
template <class Kept> bool AnyNumberToStrip(const Common32::List& lines, Kept&& kept) {
    bool continued = false;
    for (const auto& line : lines) {
        const std::string_view t = vb::TrimView(line);
        if (IsTailLabel(t)) break;
        // Most lines begin with no digit: no need to find their first word.
        if (!continued && !t.empty() && IsDigit(t.front())) {
            const std::string_view w = FirstWord(t);
            if (IsLineNumberWord(w) && !kept(w)) return true;
        }
        continued = ContinuesOnNextLine(t);
    }
    return false;
}

} // namespace

bool HasLineNumbers(const Common32::List& lines) {
    return AnyNumberToStrip(lines, [](std::string_view) { return false; });
}

void AddLineNumbers(Common32::List& lines) {
    AddLineNumbers(lines, {});
}

void AddLineNumbers(Common32::List& lines, const std::vector<bool>& alsoNumber) {
    vb::Frame frame("modLine.AddLineNumbers");
    const auto forced = [&](size_t i, LineClass c) {
        return i < alsoNumber.size() && alsoNumber[i] && CanCarryNumber(c);
    };
    const auto wanted = [&](size_t i, LineClass c) { return c == LineClass::Number || forced(i, c); };
    int32_t counter = 0;
    Number(
        lines, frame, wanted, [&](size_t i, LineClass c) { return wanted(i, c) ? ++counter : 0; }, false);
}

void PutLineNumbers(Common32::List& lines, const LineNumbers& numbers) {
    vb::Frame frame("modLine.PutLineNumbers");
    const auto numberOf = [&](size_t i, LineClass c) {
        return i < numbers.size() && CanCarryNumber(c) ? numbers[i] : 0;
    };
    Number(
        lines, frame, [&](size_t i, LineClass c) { return numberOf(i, c) != 0; }, numberOf, true);
}

void RemoveLineNumbers(Common32::List& lines) {
    RemoveLineNumbers(lines, {}, nullptr);
}

void RemoveLineNumbers(Common32::List& lines, const std::set<int32_t>& keep, LineNumbers* stripped) {
    vb::Frame frame("modLine.RemoveLineNumbers");
    if (stripped) stripped->assign(lines.size(), 0);
    const auto kept = [&](std::string_view w) { return !keep.empty() && keep.count(NumberOf(w)) != 0; };
    // The first pass only looks for a number; a body without one keeps its filler.
    if (!AnyNumberToStrip(lines, kept)) return;

    frame.Step(1);
    bool continued = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        if (IsTailLabel(line)) break;
        // The end of the line is the same before and after the removals.
        const bool nextContinued = ContinuesOnNextLine(vb::TrimView(line));
        const std::string_view w = FirstWord(line);
        if (!continued && IsLineNumberWord(w)) {
            const int32_t number = NumberOf(w);
            if (keep.count(number) == 0) {
                if (stripped) (*stripped)[i] = number;
                StripLine(line, false);
            }
        } else {
            StripLine(line, continued);
        }
        continued = nextContinued;
    }
}

} // namespace modLine
