#include "ide/text_lines.h"

namespace ide {

std::string_view EolText(Eol eol) {
    switch (eol) {
    case Eol::CrLf: return "\r\n";
    case Eol::Lf: return "\n";
    case Eol::Cr: return "\r";
    case Eol::None: break;
    }
    return {};
}

std::vector<RawLine> SplitRaw(std::string_view text) {
    std::vector<RawLine> lines;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        Eol eol = Eol::Lf;
        size_t next = i + 1;
        if (c == '\r') {
            if (next < text.size() && text[next] == '\n') {
                eol = Eol::CrLf;
                ++next;
            } else {
                eol = Eol::Cr;
            }
        }
        lines.push_back({text.substr(begin, i - begin), eol});
        begin = next;
        i = next - 1;
    }
    if (begin < text.size()) lines.push_back({text.substr(begin), Eol::None});
    return lines;
}

std::vector<std::string_view> SplitInsertedViews(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(text.substr(begin, i - begin));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    lines.push_back(text.substr(begin));
    return lines;
}

std::vector<std::string> SplitInserted(std::string_view text) {
    const std::vector<std::string_view> views = SplitInsertedViews(text);
    return {views.begin(), views.end()};
}

std::string ExpandTabs(std::string_view line, int tabWidth) {
    if (line.find('\t') == std::string_view::npos) return std::string(line);
    if (tabWidth < 1) tabWidth = 1;
    std::string out;
    out.reserve(line.size() + 16);
    bool inString = false;
    // A Rem comment may hold quotes that open no string.
    const size_t first = line.find_first_not_of(" \t");
    bool inComment = first != std::string_view::npos && line.size() >= first + 3 &&
                     (line[first] | 0x20) == 'r' && (line[first + 1] | 0x20) == 'e' &&
                     (line[first + 2] | 0x20) == 'm' &&
                     (line.size() == first + 3 || line[first + 3] == ' ' || line[first + 3] == '\t');
    // Text between expanded tabs is copied in runs.
    size_t run = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t' && !inString) {
            out.append(line.substr(run, i - run));
            out.append(tabWidth - out.size() % tabWidth, ' ');
            run = i + 1;
        } else if (!inComment) {
            if (c == '"') inString = !inString;
            else if (c == '\'' && !inString) inComment = true;
        }
    }
    out.append(line.substr(run));
    return out;
}

} // namespace ide
