#include "tidy/engine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codemodel/line_class.h"
#include "errors/vb_error.h"
#include "util/vbstring.h"

namespace Tidy {
namespace {

constexpr std::string_view kOpeners = "Select Case,If,ElseIf,Else,#If,#ElseIf,#Else,Case,With,For,Do,While";
constexpr std::string_view kClosers =
    "End Select,ElseIf,Else,End If,#ElseIf,#Else,#End If,Case,End Type,End With,Next,Loop,Wend";
constexpr std::string_view kDeclOpeners =
    "Type,Public Type,Private Type,Enum,Public Enum,Private Enum,#If,#ElseIf,#Else";
constexpr std::string_view kDeclClosers = "End Type,End Enum,#ElseIf,#Else,#End If";

// The line model (codemodel/line_class.h). The indenter tests its input
// Untabbed, since it may be lines it indented itself, tabs first.
using AddIn::IsCommentText;
using AddIn::Untabbed;

// vb::UCaseChar with the common ASCII case inline: this runs for every keyword of every line.
inline char Upper(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - ('a' - 'A'));
    return static_cast<unsigned char>(c) < 0x80 ? c : vb::UCaseChar(c);
}

// A keyword list, upper-cased once per run, so each line compares without
// copying; a line is tried only against the keywords of its first letter,
// in list order.
class Keywords {
public:
    explicit Keywords(const Common32::List& list) : m_next(list.size(), 0) {
        m_words.reserve(list.size());
        for (const auto& k : list) {
            std::string& word = m_words.emplace_back(k); // upper-cased as vb::UCase does, in place
            for (char& c : word)
                c = Upper(c);
        }
        m_tryAll = m_words.size() >= UINT16_MAX; // beyond what the links can number
        for (size_t i = m_words.size(); !m_tryAll && i-- > 0;) {
            if (m_words[i].empty()) { // would match what begins a text with a blank or a colon: try them all
                m_tryAll = true;
                continue;
            }
            uint16_t& head = m_heads[static_cast<unsigned char>(m_words[i].front())];
            m_next[i] = head;
            head = static_cast<uint16_t>(i + 1);
        }
    }
    // Calls `match(i)` for every keyword i that `text` begins with, followed by one of `after`.
    template <class Match>
    void ForEachBeginning(std::string_view text, std::string_view after, Match&& match) const;

private:
    std::vector<std::string> m_words;
    std::array<uint16_t, 256> m_heads{}; // 1 + the first keyword of each letter; 0 for none
    std::vector<uint16_t> m_next;        // 1 + the next keyword of the same letter
    bool m_tryAll = false;
};

// True when `text`, upper-cased, begins with `upperKeyword` followed by one of `after`.
bool BeginsWithKeyword(std::string_view text, std::string_view upperKeyword, std::string_view after) {
    if (text.size() <= upperKeyword.size()) return false;
    for (size_t i = 0; i < upperKeyword.size(); ++i)
        if (Upper(text[i]) != upperKeyword[i]) return false;
    return after.find(text[upperKeyword.size()]) != std::string_view::npos;
}

template <class Match>
void Keywords::ForEachBeginning(std::string_view text, std::string_view after, Match&& match) const {
    if (m_tryAll) {
        for (size_t i = 0; i < m_words.size(); ++i)
            if (BeginsWithKeyword(text, m_words[i], after)) match(i);
        return;
    }
    if (text.empty()) return;
    for (uint16_t k = m_heads[static_cast<unsigned char>(Upper(text.front()))]; k != 0; k = m_next[k - 1])
        if (BeginsWithKeyword(text, m_words[k - 1], after)) match(size_t{k - 1u});
}

// The line text with one blank behind it, string contents emptied (an
// unclosed string keeps them) and any trailing comment cut off. One pass: a
// line may hold many strings.
void MakeCutText(std::string_view lineText, std::string& cut) {
    if (lineText == "Then _") {
        cut.assign("Then ");
        return;
    }
    cut.clear();
    cut.reserve(lineText.size() + 1);
    for (size_t from = 0;;) {
        const size_t p = lineText.find('"', from);
        const size_t q = p == std::string_view::npos ? p : lineText.find('"', p + 1);
        if (q == std::string_view::npos) {
            cut.append(lineText.substr(from));
            break;
        }
        cut.append(lineText.substr(from, p + 1 - from));
        cut += '"';
        from = q + 1;
    }
    cut += ' ';
    const size_t apostrophe = cut.find('\'');
    if (apostrophe != std::string::npos) cut.resize(apostrophe);
}

// A line that begins with a label splits into the label and the statement
// behind it, without the blanks between them; other lines have no label.
void SplitLabel(std::string_view lineText, std::string_view& label, std::string_view& statement) {
    const size_t length = AddIn::LineLabelLength(lineText);
    label = lineText.substr(0, length);
    statement = lineText.substr(length);
    while (!statement.empty() && (statement.front() == ' ' || statement.front() == '\t'))
        statement.remove_prefix(1);
}

// The result of a search from a place in one line, kept for the next search
// from a place further on: while that place lies between the last one and
// what was found, the answer is the same. Each statement of a line searches
// the rest of the line, so without it a long line is searched over and over.
class ForwardSearch {
public:
    void Reset() { m_from = std::string_view::npos; }
    template <class Search> size_t From(size_t at, Search&& search) {
        if (m_from == std::string_view::npos || at < m_from ||
            (m_found != std::string_view::npos && at > m_found)) {
            m_from = at;
            m_found = search(at);
        }
        return m_found;
    }

private:
    size_t m_from = std::string_view::npos;
    size_t m_found = std::string_view::npos;
};

// The keyword lists of a run, indexed. A run tidies every routine with the
// same lists: they are indexed once, and again only when other lists come.
// Per thread: a run on one thread never reads another's.
struct IndexedKeywords {
    Common32::List openers, closers;
    Keywords openerIndex{openers}, closerIndex{closers};
};

const IndexedKeywords& Indexed(const Common32::List& openers, const Common32::List& closers) {
    thread_local std::vector<std::unique_ptr<IndexedKeywords>> indexed; // a run has two sets
    for (const auto& k : indexed)
        if (k->openers == openers && k->closers == closers) return *k;
    if (indexed.size() >= 4) indexed.clear(); // (no Indenter of this thread is reading them now)
    indexed.push_back(std::make_unique<IndexedKeywords>(IndexedKeywords{openers, closers}));
    return *indexed.back();
}

// The state of one run over a line list.
class Indenter {
public:
    Indenter(const Common32::List& openers, const Common32::List& closers, int32_t startLevel,
             int16_t commentPlacement, bool selectIndent)
        : m_keywords(Indexed(openers, closers)), m_routine(startLevel == 1),
          m_selectRule(m_routine && selectIndent), m_commentPlacement(commentPlacement) {
        m_level = Checked(startLevel);
    }

    // The new text of one element, in `out`.
    void Line(std::string_view raw, bool last, std::string& out) {
        if (last && m_routine) {
            out.assign(vb::TrimView(raw));
            return;
        }
        const bool continuesAbove = m_lineAboveContinues;
        m_lineAboveContinues = false;
        const std::string_view trimmed = vb::TrimView(raw);
        if (trimmed.empty()) {
            // A blank line continues nothing: a comment or a statement before it ends there.
            m_commentFlag = false;
            m_ifFlag = false;
            if (m_continued) {
                Shift(-1);
                m_continued = false;
            }
            out.clear();
            return;
        }
        const std::string_view lineText = Untabbed(trimmed); // (the same as Untabbed(raw))
        m_lineAboveContinues = AddIn::ContinuesOnNextLine(lineText);
        if (m_commentFlag && lineText.empty()) {
            // Tabs alone under a continued comment stay: read as comment text they
            // would become blanks, and a blank line the next time.
            out.assign(raw);
            m_commentFlag = false;
            return;
        }
        if (m_commentFlag || IsCommentText(lineText)) {
            Comment(raw, lineText, out);
            return;
        }
        Code(lineText, continuesAbove, out);
    }

private:
    static int16_t Checked(int32_t level) {
        if (level < INT16_MIN || level > INT16_MAX) vb::Raise(vb::errnum::Overflow);
        return static_cast<int16_t>(level);
    }
    // A level below 0 tells only that: the next line stands at 0 all the same.
    // So closers never overflow it; openers past 16 bits do.
    void Shift(int32_t by) { m_level = Checked(std::max(int32_t{m_level} + by, int32_t{INT16_MIN})); }

    void Tabs(std::string& out) const { out.assign(static_cast<size_t>(m_level < 0 ? 0 : m_level), '\t'); }

    void Comment(std::string_view raw, std::string_view lineText, std::string& out) {
        m_text.clear();
        if (m_commentFlag) {
            m_text.append(m_commentWidth, ' ');
        } else if (AddIn::ContinuesOnNextLine(lineText)) {
            // Continuation lines line up under the comment's first word.
            size_t pos = lineText.starts_with("Rem ") ? 4 : 1;
            while (pos < lineText.size() && (lineText[pos] == ' ' || lineText[pos] == '\''))
                ++pos;
            m_commentWidth = pos;
        }
        m_text.append(lineText);
        m_commentFlag = AddIn::ContinuesOnNextLine(m_text);
        // 0 leaves comments alone, 1 indents them with the code, 2 keeps those
        // in column 1 and indents the others, 3 puts them all in column 1.
        const bool keepRaw = m_commentPlacement == 0 || (m_commentPlacement == 2 && IsCommentText(raw));
        if (keepRaw) {
            out.assign(raw);
        } else if (m_commentPlacement == 1 || m_commentPlacement == 2) {
            Tabs(out);
            out += m_text;
        } else {
            out.assign(m_text);
        }
    }

    // `continuesAbove`: the line above ends as one that goes on, as the editor reads it.
    void Code(std::string_view lineText, bool continuesAbove, std::string& out) {
        // The editor shows a leading label in column 1, with the line's indent
        // behind it: the statement behind the label is what is indented, and
        // what opens or closes blocks. A line that continues another has none.
        std::string_view label;
        std::string_view text = lineText;
        if (!continuesAbove) SplitLabel(lineText, label, text);
        MakeCutText(text, m_cut);
        m_padded.clear();
        m_thenBlank.Reset();
        m_thenColon.Reset();
        m_restStart.Reset();
        m_lineContinues = AddIn::ContinuesOnNextLine(m_cut);
        Closers(m_cut, true);
        if (m_level < 0) m_level = 0;
        Tabs(out);
        if (!label.empty()) {
            out += label;
            if (!text.empty()) out += ' ';
        }
        out += text;

        // Closers behind a colon ("For i = 1 To 3: s = s + i: Next") close
        // after the line, so that the line itself stands at its block's level.
        int32_t deferred = 0;
        std::string_view cut = m_cut;
        for (bool first = true;; first = false) {
            const std::string_view statement = cut;
            const size_t p = cut.find(": ");
            if (!first) deferred += Closers(statement, false);
            if (p == std::string_view::npos) {
                Statement(statement);
                break;
            }
            if (p + 2 == cut.size()) {
                // The line ends with a colon: a label changes nothing, but a
                // keyword written "Else:" or "Do:" still opens its block.
                if (!m_ifFlag && !IsIfStatement(statement)) Openers(statement);
                break;
            }
            cut.remove_prefix(p + 2);
            Statement(statement);
        }

        const bool continues = m_lineContinues;
        if (m_continued && !continues) {
            Shift(-1);
            m_continued = false;
        } else if (!m_continued && continues) {
            Shift(1);
            m_continued = true;
        }
        Shift(-deferred);
    }

    // How far the closers that `text` begins with lower the level; every
    // closer is tested. With `lower` the level goes down at once.
    int32_t Closers(std::string_view text, bool lower) {
        int32_t count = 0;
        m_keywords.closerIndex.ForEachBeginning(text, " :", [&](size_t i) {
            const int32_t step = (i == 0 && m_selectRule) ? 2 : 1;
            count += step;
            if (lower) Shift(-step);
        });
        return count;
    }

    void Statement(std::string_view statement) {
        if (m_ifFlag || IsIfStatement(statement))
            If(statement);
        else
            Openers(statement);
    }

    static bool IsIfStatement(std::string_view s) { return s.starts_with("#If ") || s.starts_with("If "); }

    // `statement` is the rest of the cut text, from one statement on to the
    // line's end: it shares the line's end, and its searches are the line's.
    void If(std::string_view statement) {
        m_ifFlag = m_lineContinues && statement != "Then _ ";
        const size_t at = static_cast<size_t>(statement.data() - m_cut.data());
        if (m_padded.empty()) {
            m_padded.assign(m_cut);
            m_padded += ' ';
        }
        const std::string_view padded = m_padded;
        size_t p = m_thenBlank.From(at, [&](size_t from) { return padded.find(" Then ", from); });
        if (p == std::string::npos)
            p = m_thenColon.From(at, [&](size_t from) { return padded.find(" Then:", from); });
        if (p == std::string::npos && statement.starts_with("Then ")) p = at;
        if (p == std::string::npos) return;
        // What follows "Then"; nothing but a comment makes a block If.
        const size_t rest =
            m_restStart.From(p + 5, [&](size_t from) { return m_cut.find_first_not_of(' ', from); });
        if (rest == std::string::npos || m_cut[rest] == '\'') Shift(1);
        m_ifFlag = false;
    }

    void Openers(std::string_view statement) {
        m_keywords.openerIndex.ForEachBeginning(statement, " :",
                                                [&](size_t i) { Shift((i == 0 && m_selectRule) ? 2 : 1); });
    }

    const IndexedKeywords& m_keywords;
    bool m_routine;
    bool m_selectRule;
    int16_t m_commentPlacement;
    int16_t m_level = 0;
    bool m_continued = false;
    bool m_lineAboveContinues = false; // the element before, as a whole, ends in " _"
    bool m_ifFlag = false;
    bool m_commentFlag = false;
    size_t m_commentWidth = 0; // as wide as the comment's lead: no line of VB is too wide
    bool m_lineContinues = false;
    std::string m_cut;    // reused from line to line
    std::string m_text;   // likewise
    std::string m_padded; // the cut text and one more blank, once an If needs it
    ForwardSearch m_thenBlank, m_thenColon, m_restStart;
};

} // namespace

void ReadInTidy(AddIn::KeywordTables& tables) {
    vb::Frame frame("Tidy.ReadInTidy");
    frame.Step(1);
    tables.g_sOpeners = Common32::GetList(kOpeners, ",", true);
    tables.g_sClosers = Common32::GetList(kClosers, ",", true);
    tables.g_sDeclOpeners = Common32::GetList(kDeclOpeners, ",", true);
    tables.g_sDeclClosers = Common32::GetList(kDeclClosers, ",", true);
}

void TidyUpCode(Common32::List& lines, const Common32::List& openers, const Common32::List& closers,
                int32_t startLevel, const AddIn::FormatStyle& style) {
    vb::Frame frame("Tidy.TidyUpCode");
    frame.Step(1);
    Indenter indenter(openers, closers, startLevel, style.commentPlacement, style.selectIndent);
    frame.Step(2);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        indenter.Line(lines[i], i + 1 == lines.size(), out);
        if (out != lines[i]) lines[i].assign(out);
    }
    frame.Step(3);
    // Runs of blank lines become one.
    if (lines.size() >= 2) {
        size_t kept = 1;
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].empty() && lines[kept - 1].empty()) continue;
            if (kept != i) lines[kept] = std::move(lines[i]);
            ++kept;
        }
        lines.resize(kept);
    }
}

} // namespace Tidy
