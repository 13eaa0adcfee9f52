#include "ide/text_lines.h"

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

size_t CountLines(std::string_view text) {
    // memchr leaps from line end to line end; a byte-by-byte count of a whole project is not free.
    // Every LF ends a line, and so does every CR that no LF follows.
    if (text.empty()) return 0; // (an empty view may point nowhere, which memchr may not be given)
    size_t lines = 0;
    const char* const end = text.data() + text.size();
    auto next = [end](const char* p, char c) {
        return static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)));
    };
    for (const char* p = text.data(); (p = next(p, '\n')); ++p)
        ++lines;
    for (const char* p = text.data(); (p = next(p, '\r')); ++p)
        if (p + 1 == end || p[1] != '\n') ++lines;
    return !text.empty() && text.back() != '\n' && text.back() != '\r' ? lines + 1 : lines;
}

std::vector<RawLine> SplitRaw(std::string_view text) {
    std::vector<RawLine> lines;
    const char* begin = text.data();
    const char* const end = begin + text.size();
    // Line breaks are found with memchr: LF first, then a CR before it (CR LF, or a lone CR).
    while (begin < end) {
        const void* found = std::memchr(begin, '\n', static_cast<size_t>(end - begin));
        const char* lf = found ? static_cast<const char*>(found) : end;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', static_cast<size_t>(lf - begin)));
        if (cr && cr + 1 < lf) { // a lone CR
            lines.push_back({std::string_view(begin, static_cast<size_t>(cr - begin)), Eol::Cr});
            begin = cr + 1;
        } else if (cr && lf < end) {
            lines.push_back({std::string_view(begin, static_cast<size_t>(cr - begin)), Eol::CrLf});
            begin = lf + 1;
        } else if (cr) { // a CR ends the text
            lines.push_back({std::string_view(begin, static_cast<size_t>(cr - begin)), Eol::Cr});
            begin = end;
        } else if (lf < end) {
            lines.push_back({std::string_view(begin, static_cast<size_t>(lf - begin)), Eol::Lf});
            begin = lf + 1;
        } else {
            lines.push_back({std::string_view(begin, static_cast<size_t>(end - begin)), Eol::None});
            begin = end;
        }
    }
    return lines;
}

std::vector<std::string_view> SplitInsertedViews(std::string_view text) {
    std::vector<std::string_view> lines;
    const char* begin = text.data();
    const char* const end = begin + text.size();
    for (;;) {
        const void* found = std::memchr(begin, '\n', static_cast<size_t>(end - begin));
        const char* lf = found ? static_cast<const char*>(found) : end;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', static_cast<size_t>(lf - begin)));
        const char* stop = cr ? cr : lf;
        lines.emplace_back(begin, static_cast<size_t>(stop - begin));
        if (stop == end) break;
        // CR LF is one break; a lone CR or LF is one too.
        begin = cr && cr + 1 == lf && lf < end ? lf + 1 : stop + 1;
    }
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
            out.reserve(tabs * static_cast<size_t>(tabWidth) + line.size() - tabs);
            out.append(tabs * static_cast<size_t>(tabWidth), ' ');
            out.append(line.substr(tabs));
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
