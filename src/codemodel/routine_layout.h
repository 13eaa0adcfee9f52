#pragma once
// One read of a routine's lines, and the places the code model finds in them.
// The code model and the generator share it so that a routine is read once
// per operation instead of once per question.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vbide/code.h"

namespace AddIn::detail {

struct RoutineLayout {
    RoutineLayout() = default;
    // The views follow the text when it moves: a short text lives inside the
    // string object itself, so its bytes move with it.
    RoutineLayout(RoutineLayout&& other) noexcept { *this = std::move(other); }
    RoutineLayout& operator=(RoutineLayout&& other) noexcept {
        startLine = other.startLine;
        lineCount = other.lineCount;
        declarationLine = other.declarationLine;
        declarationEnd = other.declarationEnd;
        bodyStartLine = other.bodyStartLine;
        firstCodeLine = other.firstCodeLine;
        lastLine = other.lastLine;
        const char* old = other.text.data();
        text = std::move(other.text);
        lines = std::move(other.lines);
        if (text.data() != old)
            for (std::string_view& line : lines)
                line = std::string_view(text.data() + (line.data() - old), line.size());
        return *this;
    }
    RoutineLayout(const RoutineLayout&) = delete;
    RoutineLayout& operator=(const RoutineLayout&) = delete;

    int32_t startLine = 0;
    int32_t lineCount = 0;
    int32_t declarationLine = 0;
    int32_t declarationEnd = 0; // the last line of the declaration statement (its continuation lines)
    int32_t bodyStartLine = 0;
    int32_t firstCodeLine = 0;
    int32_t lastLine = 0;
    std::string text;                    // the routine's lines, joined by CR LF
    std::vector<std::string_view> lines; // lines[i] is module line startLine + i

    int32_t FinalLine() const { return startLine + lineCount - 1; }
    // The module line of a view into `text`, such as CodeLines gives.
    int32_t LineOf(std::string_view view) const {
        const auto after =
            std::upper_bound(lines.begin(), lines.end(), view.data(),
                             [](const char* at, std::string_view line) { return at < line.data(); });
        return startLine + static_cast<int32_t>(after - lines.begin()) - 1;
    }
    // The routine ends on its declaration's own logical line (`Sub A(): x = 1: End Sub`, or an End
    // inside the declaration's continuation lines): there is no closing line to put a handler above.
    bool OnOneLine() const { return lastLine > FinalLine() || lastLine < bodyStartLine; }
    // The text of a module line of this routine; "" outside it.
    std::string_view Line(int32_t line) const {
        if (line < startLine || line > FinalLine()) return {};
        return lines[static_cast<size_t>(line - startLine)];
    }
};

// Reads the routine once and finds its body start, first code line and
// closing line. Fails as AddIn.FirstAndLast does.
RoutineLayout LocateRoutine(vbide::CodeModule& module, std::string_view name, int32_t kind);

// The comment-free code text of the located routine.
std::string CodeText(const RoutineLayout& layout);
// The lines CodeText joins, as views into `layout.text`.
std::vector<std::string_view> CodeLines(const RoutineLayout& layout);

// Splits a CR LF joined text into views of its lines (an empty text is one empty line).
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace AddIn::detail
