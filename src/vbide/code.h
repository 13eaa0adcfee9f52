#pragma once
// Code modules, their panes and members.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vbide/fwd.h"

namespace vbide {

class CodeModule {
public:
    virtual ~CodeModule() = default;
    virtual std::string Name() const = 0;
    virtual VBComponent& Parent() = 0;
    virtual vbide::VBE& VBE() = 0;

    virtual int32_t CountOfLines() const = 0;
    virtual int32_t CountOfDeclarationLines() const = 0;
    // Lines start..start+count-1 joined by CR LF (none after the last); a
    // count running past the end is cut there; count 0 gives "".
    virtual std::string Lines(int32_t start, int32_t count) const = 0;
    // Lines(start, count) into `text`, and views into it of the lines it joins (appended to `lines`),
    // for the add-in's own reading of a routine. Fails as Lines does.
    virtual void ReadLines(int32_t start, int32_t count, std::string& text,
                           std::vector<std::string_view>& lines) const {
        text = Lines(start, count);
        const std::string_view all = text;
        for (size_t at = 0;;) {
            const size_t end = all.find("\r\n", at);
            lines.push_back(all.substr(at, end == std::string_view::npos ? end : end - at));
            if (end == std::string_view::npos) return;
            at = end + 2;
        }
    }
    // Hands lines start..start+count-1, as ReadLines parts them, to `visit` in order until it returns
    // false; a view lasts only for its call. Fails as Lines does.
    virtual void VisitLines(int32_t start, int32_t count,
                            const std::function<bool(std::string_view)>& visit) const {
        std::string text;
        std::vector<std::string_view> lines;
        ReadLines(start, count, text, lines);
        for (const std::string_view line : lines)
            if (!visit(line)) return;
    }
    // Inserts before `line`; CR LF (or a lone CR or LF) parts the text into
    // lines, and a final line break leaves one empty line.
    virtual void InsertLines(int32_t line, std::string_view text) = 0;
    virtual void DeleteLines(int32_t start, int32_t count = 1) = 0;
    virtual void ReplaceLine(int32_t line, std::string_view text) = 0;

    // Error 35 for a name and kind the module lacks.
    virtual int32_t ProcStartLine(std::string_view name, int32_t kind) const = 0;
    virtual int32_t ProcBodyLine(std::string_view name, int32_t kind) const = 0;
    virtual int32_t ProcCountLines(std::string_view name, int32_t kind) const = 0;
    // Whether ProcBodyLine answers for that name and kind rather than fails. The IDE's object model
    // can only tell by asking; an IDE that knows without raising an error says so here.
    virtual bool HasProc(std::string_view name, int32_t kind) const {
        try {
            ProcBodyLine(name, kind);
            return true;
        } catch (...) {
            return false;
        }
    }
    // The owner of a line and its kind; "" and kind 0 for the declarations,
    // a line of no scope, or a line outside the module.
    virtual std::string ProcOfLine(int32_t line, int32_t& kind) const = 0;

    // Positions are in/out: on success they become the match (end column =
    // the column after its last character); on failure they stay.
    virtual bool Find(std::string_view target, int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                      int32_t& endColumn, bool wholeWord = false, bool matchCase = false,
                      bool patternSearch = false) const = 0;

    virtual vbide::Members& Members() = 0;
    virtual vbide::CodePane& CodePane() = 0;
};

class CodePane {
public:
    virtual ~CodePane() = default;
    virtual void GetSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                              int32_t& endColumn) const = 0;
    virtual void SetSelection(int32_t startLine, int32_t startColumn, int32_t endLine, int32_t endColumn) = 0;
    virtual int32_t TopLine() const = 0;
    virtual void SetTopLine(int32_t line) = 0;
    virtual int32_t CountOfVisibleLines() const = 0;
    virtual vbide::CodeModule& CodeModule() = 0;
    virtual vbide::Window& Window() = 0;
};

class Members {
public:
    virtual ~Members() = default;
    virtual int32_t Count() const = 0;
    // Index from 1; error 9 when out of range.
    virtual Member& Item(int32_t index) = 0;
    // Letter case ignored; error 9 for an unknown name.
    virtual Member& Item(std::string_view name) = 0;
    virtual CodeModule& Parent() = 0;
    virtual vbide::VBE& VBE() = 0;
};

class Member {
public:
    virtual ~Member() = default;
    virtual std::string Name() const = 0;
    virtual int32_t Type() const = 0;  // mt::
    virtual int32_t Scope() const = 0; // scope::
    virtual bool Static() const = 0;
    virtual int32_t CodeLocation() const = 0;
    virtual Members& Collection() = 0;
    virtual vbide::VBE& VBE() = 0;
};

} // namespace vbide
