#include "linenumbers/engine.h"

#include <charconv>
#include <string_view>

#include "codemodel/line_class.h"
#include "errors/vb_error.h"
#include "util/vb_label.h"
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

enum class LineClass { Skip, Comment, Label, Stop, Number };

// A line that begins with a label, a name or a number, takes no number: the
// language allows one label per line. It gets no filler either, so that
// stripping, which leaves such lines alone, gives it back as it was.
bool BeginsWithLabel(std::string_view t) {
    return vb::LabelEnd(t) != std::string_view::npos && !AddIn::BeginsWithExitLabelName(t);
}

LineClass Classify(std::string_view t, bool continued, bool inSelect) {
    if (continued || t.empty()) return LineClass::Skip;
    if (IsCommentText(t)) return LineClass::Comment;
    if (BeginsWithLabel(t)) return LineClass::Label;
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
        if (!vb::BeginsWithNameLabel(Untabbed(line))) RemoveFiller(line);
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

} // namespace

void AddLineNumbers(Common32::List& lines) {
    vb::Frame frame("modLine.AddLineNumbers");
    // A check first: a body with nothing to number keeps even its filler out.
    bool continued = false;
    bool found = false;
    for (const auto& line : lines) {
        const std::string_view t = Untabbed(line);
        const LineClass c = Classify(t, continued, false);
        if (c == LineClass::Stop) break;
        if (c == LineClass::Number) {
            found = true;
            break;
        }
        continued = ContinuesOnNextLine(t);
    }
    if (!found) return;

    continued = false;
    bool inSelect = false;
    int32_t counter = 0;
    char digits[16];
    for (auto& line : lines) {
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
        if (c == LineClass::Number) {
            frame.Step(1);
            ++counter;
            const int width =
                static_cast<int>(std::to_chars(digits, digits + sizeof digits, counter).ptr - digits);
            // A number wider than the field leaves a negative filler: an invalid argument.
            if (width > kField) vb::Raise(vb::errnum::InvalidCall);
            std::string numbered;
            numbered.reserve(kField + line.size());
            numbered.append(digits, static_cast<size_t>(width));
            numbered.append(static_cast<size_t>(kField - width), ' ');
            numbered.append(line);
            line = std::move(numbered);
        } else if (c != LineClass::Label && !vb::TrimView(line).empty()) {
            line.insert(0, kFiller);
        }
        continued = nextContinued;
    }
}

void RemoveLineNumbers(Common32::List& lines) {
    vb::Frame frame("modLine.RemoveLineNumbers");
    // The first pass only looks for a number; a body without one keeps its filler.
    bool continued = false;
    bool found = false;
    for (const auto& line : lines) {
        if (IsTailLabel(line)) break;
        const std::string_view w = FirstWord(line);
        if (!continued && IsLineNumberWord(w)) {
            found = true;
            break;
        }
        continued = ContinuesOnNextLine(vb::TrimView(line));
    }
    if (!found) return;

    frame.Step(1);
    continued = false;
    for (auto& line : lines) {
        if (IsTailLabel(line)) break;
        // The end of the line is the same before and after the removals.
        const bool nextContinued = ContinuesOnNextLine(vb::TrimView(line));
        StripLine(line, continued);
        continued = nextContinued;
    }
}

} // namespace modLine
