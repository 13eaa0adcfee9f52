#include "ide/text_lines.h"

#include <algorithm>
#include <cstring>

#include "util/line_label.h"

namespace ide {

std::string_view EolText(Eol eol) {
    switch (eol) {
    case Eol::CrLf:
        return "\r\n";
    case Eol::Lf:
        return "\n";
    case Eol::Cr:
        return "\r";
    case Eol::None:
        break;
    }
    return {};
}

namespace {

struct LineEnds {
    size_t lines = 0;
    bool loneCr = false;
};

// One pass over the bytes: every LF ends a line, and so does every CR that no LF follows.
LineEnds CountLineEnds(std::string_view text) {
    LineEnds ends;
    if (text.empty()) return ends;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t lf = 0, loneCr = 0, i = 0;
    // In blocks of a fixed size, which the compiler counts with vector instructions: a line end
    // at a time (memchr from one to the next) costs a call per line, a good part of a load.
    constexpr size_t kBlock = 64;
    for (; i + kBlock < size; i += kBlock) {
        unsigned blockLf = 0, blockCr = 0;
        for (size_t k = 0; k < kBlock; ++k) {
            blockLf += p[i + k] == '\n';
            blockCr += (p[i + k] == '\r') & (p[i + k + 1] != '\n');
        }
        lf += blockLf;
        loneCr += blockCr;
    }
    for (; i + 1 < size; ++i) {
        lf += p[i] == '\n';
        loneCr += (p[i] == '\r') & (p[i + 1] != '\n');
    }
    loneCr += p[size - 1] == '\r';
    lf += p[size - 1] == '\n';
    // A last line without a line end counts too.
    const bool open = p[size - 1] != '\n' && p[size - 1] != '\r';
    ends.lines = lf + loneCr + (open ? 1 : 0);
    ends.loneCr = loneCr > 0;
    return ends;
}

} // namespace

size_t CountLines(std::string_view text) {
    return CountLineEnds(text).lines;
}

RawLineReader::RawLineReader(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {
    const LineEnds ends = CountLineEnds(text);
    m_count = ends.lines;
    m_loneCr = ends.loneCr;
}

bool RawLineReader::Next(RawLine& line) {
    const char* const begin = m_at;
    if (begin >= m_end) return false;
    const void* found = std::memchr(begin, '\n', static_cast<size_t>(m_end - begin));
    const char* lf = found ? static_cast<const char*>(found) : m_end;
    if (!m_loneCr) {
        // Every CR stands before an LF.
        const bool crLf = lf < m_end && lf > begin && lf[-1] == '\r';
        line = {std::string_view(begin, static_cast<size_t>(lf - begin - (crLf ? 1 : 0))), lf == m_end
                                                                                               ? Eol::None
                                                                                           : crLf ? Eol::CrLf
                                                                                                  : Eol::Lf};
        m_at = lf == m_end ? m_end : lf + 1;
        return true;
    }
    // The first CR before the LF: CR LF, or a lone CR.
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', static_cast<size_t>(lf - begin)));
    if (cr && cr + 1 < lf) { // a lone CR
        line = {std::string_view(begin, static_cast<size_t>(cr - begin)), Eol::Cr};
        m_at = cr + 1;
    } else if (cr && lf < m_end) {
        line = {std::string_view(begin, static_cast<size_t>(cr - begin)), Eol::CrLf};
        m_at = lf + 1;
    } else if (cr) { // a CR ends the text
        line = {std::string_view(begin, static_cast<size_t>(cr - begin)), Eol::Cr};
        m_at = m_end;
    } else if (lf < m_end) {
        line = {std::string_view(begin, static_cast<size_t>(lf - begin)), Eol::Lf};
        m_at = lf + 1;
    } else {
        line = {std::string_view(begin, static_cast<size_t>(m_end - begin)), Eol::None};
        m_at = m_end;
    }
    return true;
}

std::vector<RawLine> SplitRaw(std::string_view text) {
    RawLineReader reader(text);
    std::vector<RawLine> lines;
    lines.reserve(reader.Count());
    for (RawLine line; reader.Next(line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string_view> SplitInsertedViews(std::string_view text) {
    // The lines of file text, and an empty one after a final line break (or for no text at all).
    RawLineReader reader(text);
    std::vector<std::string_view> lines;
    lines.reserve(reader.Count() + 1);
    for (RawLine line; reader.Next(line);)
        lines.push_back(line.text);
    if (text.empty() || text.back() == '\n' || text.back() == '\r') lines.emplace_back();
    return lines;
}

std::vector<std::string> SplitInserted(std::string_view text) {
    const std::vector<std::string_view> views = SplitInsertedViews(text);
    return {views.begin(), views.end()};
}

std::string ExpandTabs(std::string_view line, int tabWidth) {
    std::string out;
    ExpandTabs(line, tabWidth, out);
    return out;
}

void ExpandLeadingTabs(std::string_view line, size_t tabs, int tabWidth, std::string& out) {
    const size_t blanks = tabs * static_cast<size_t>(std::max(tabWidth, 1));
    out.clear();
    out.reserve(blanks + line.size() - tabs);
    out.append(blanks, ' ');
    out.append(line.substr(tabs));
}

void ExpandTabs(std::string_view line, int tabWidth, std::string& out) {
    out.clear();
    const size_t firstTab = line.find('\t');
    if (firstTab == std::string_view::npos) {
        out.assign(line);
        return;
    }
    if (tabWidth < 1) tabWidth = 1;
    // The common line: indented with tabs, and none further on.
    if (firstTab == 0) {
        const size_t tabs = line.find_first_not_of('\t');
        if (tabs != std::string_view::npos && line.find('\t', tabs) == std::string_view::npos) {
            ExpandLeadingTabs(line, tabs, tabWidth, out);
            return;
        }
    }
    const auto width = static_cast<size_t>(tabWidth);
    out.reserve(line.size() + 16);
    // Without a quote before the last tab no tab stands in a string: every one
    // is expanded, a run of tabs at a time. A numbered line is indented with
    // tabs behind its number, and has no tab further on: it is told without a
    // search for quotes in its text.
    const auto pastTabs = [line](size_t at) {
        while (at < line.size() && line[at] == '\t')
            ++at;
        return at;
    };
    size_t tab = firstTab;
    size_t run = pastTabs(tab); // past the run of tabs at `tab`
    size_t nextTab = line.find('\t', run);
    bool everyTab = firstTab == 0 || line.substr(0, firstTab).find('"') == std::string_view::npos;
    if (everyTab && nextTab != std::string_view::npos) {
        const size_t quote = line.find('"', run);
        everyTab = quote == std::string_view::npos || line.find('\t', quote) == std::string_view::npos;
    }
    if (everyTab) {
        if (firstTab > 0) out.append(line.substr(0, firstTab));
        for (;;) {
            const size_t column = out.size();
            out.append((column / width + (run - tab)) * width - column, ' ');
            if (nextTab == std::string_view::npos) break;
            out.append(line.substr(run, nextTab - run));
            tab = nextTab;
            run = pastTabs(tab);
            nextTab = line.find('\t', run);
        }
        out.append(line.substr(run));
        return;
    }
    bool inString = false;
    // A Rem comment may hold quotes that open no string; a line number or
    // label may stand before it ("10 Rem ...").
    size_t first = line.find_first_not_of(" \t");
    if (const size_t label = first == std::string_view::npos ? 0 : vb::LineLabelLength(line.substr(first)))
        if (const size_t next = line.find_first_not_of(" \t", first + label); next != std::string_view::npos)
            first = next;
    bool inComment = first != std::string_view::npos && line.size() >= first + 3 &&
                     (line[first] | 0x20) == 'r' && (line[first + 1] | 0x20) == 'e' &&
                     (line[first + 2] | 0x20) == 'm' &&
                     (line.size() == first + 3 || line[first + 3] == ' ' || line[first + 3] == '\t');
    // Text between expanded tabs is copied in runs.
    run = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t' && !inString) {
            out.append(line.substr(run, i - run));
            out.append(tabWidth - out.size() % tabWidth, ' ');
            run = i + 1;
        } else if (!inComment) {
            if (c == '"')
                inString = !inString;
            else if (c == '\'' && !inString)
                inComment = true;
        }
    }
    out.append(line.substr(run));
}

std::string Shown(std::string_view text) {
    constexpr size_t kMost = 60;
    return text.size() <= kMost ? std::string(text) : std::string(text.substr(0, kMost)) + "...";
}

} // namespace ide
