/*
 * Holds a code module's lines and answers the IDE's calls to read, edit and search them and to
 * find procedures. ShownLines builds the line store from a file, and each edit then changes
 * m_lines first, tells m_index, and raises m_edits, which dates the cached hidden-line counts.
 * Hidden lines attached to deleted code lines wait in m_orphans, shifted along with later edits,
 * until AdoptOrphans gives them a place again. Callers count lines from 1, the store from 0, hence
 * the many `- 1`.
 */
#include "ide/code_module.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "errors/vb_error.h"
#include "ide/code_pane.h"
#include "ide/find.h"
#include "ide/label_column.h"
#include "ide/line_syntax.h"
#include "ide/members.h"
#include "ide/text_lines.h"
#include "util/vbstring.h"
#include "vbide/fwd.h"
#include "vbide/project.h"

namespace ide {

CodeModuleImpl::CodeModuleImpl(vbide::VBComponent& parent, IdeContext& context)
    : m_parent(parent), m_context(context), m_index(m_lines) {}

CodeModuleImpl::~CodeModuleImpl() = default;

namespace {

// Where a line's tabs are, which tells how it is shown and what of its file it keeps.
struct LineTabs {
    size_t leading = 0; // before its first other character
    size_t later = 0;   // after that
    bool Any() const { return leading + later > 0; }
    // The common line, indented with tabs and with none further on.
    bool IndentOnly(std::string_view line) const {
        // A line made of nothing but tabs does not qualify, since leading then equals its size.
        return later == 0 && leading > 0 && leading < line.size();
    }
};

LineTabs TabsOf(std::string_view line) {
    LineTabs tabs;
    size_t tab = line.find('\t');
    if (tab == 0) {
        // For a line of tabs alone the search gives npos, which min turns into the line's length.
        // Tab, tab, x, tab, y gives leading 2 and later 1; a tab after a leading blank counts as
        // later.
        tabs.leading = std::min(line.find_first_not_of('\t'), line.size());
        tab = line.find('\t', tabs.leading);
    }
    for (; tab != std::string_view::npos; tab = line.find('\t', tab + 1))
        ++tabs.later;
    return tabs;
}

// The line with its tabs expanded, as the editor shows it (ExpandTabs).
void ShowTabs(std::string_view line, const LineTabs& tabs, int tabWidth, std::string& shown) {
    if (tabs.IndentOnly(line))
        ExpandLeadingTabs(line, tabs.leading, tabWidth, shown);
    else
        ExpandTabs(line, tabWidth, shown);
}

// About the bytes the store holds for the lines, so that the text is neither moved nor left with room
// to spare: a tab is shown as up to `tabWidth` blanks, and a line with a tab past its indent keeps its
// file's bytes too, as does a label moved to column 1 (a few of which the last share allows for).
size_t RoomFor(const std::vector<FileLine>& fileLines, const std::vector<LineTabs>& tabs, int tabWidth) {
    // A tab already takes one byte, so it grows by at most tabWidth - 1: with width 4, two tabs
    // add no more than 6 bytes. The max keeps a width of 0 from wrapping round in size_t.
    const size_t tabGrowth = static_cast<size_t>(std::max(tabWidth, 1) - 1);
    size_t room = 0;
    for (size_t i = 0; i < fileLines.size(); ++i) {
        const FileLine& line = fileLines[i];
        room += line.text.size() + (line.hidden.empty() ? 0 : LineStore::kKeptCost + line.hidden.size());
        const LineTabs& t = tabs[i];
        room +=
            (t.leading + t.later) * tabGrowth + (t.later > 0 ? LineStore::kKeptCost + line.text.size() : 0);
    }
    return room + room / 64;
}

} // namespace

LineStore ShownLines(const std::vector<FileLine>& fileLines, int tabWidth) {
    // Each line's tabs are looked for once: sizing the store and showing the line both need them.
    std::vector<LineTabs> tabs;
    tabs.reserve(fileLines.size());
    for (const FileLine& fileLine : fileLines)
        tabs.push_back(TabsOf(fileLine.text));
    LineStore lines;
    lines.ReserveLoaded(fileLines.size(), RoomFor(fileLines, tabs, tabWidth));
    std::string shown;  // the line as shown when it is not its file's bytes
    std::string listed; // and when a label moves in it besides
    // Whether the line before, as shown, carries on into this one; the label check needs to know.
    bool continued = false;
    for (size_t i = 0; i < fileLines.size(); ++i) {
        const std::string_view bytes = fileLines[i].text;
        const LineTabs& t = tabs[i];
        FileForm form;
        form.eol = fileLines[i].eol;
        std::string_view text = bytes;
        if (!t.Any()) {
            // Shown as its file holds it, unless a label moves: copied only then.
            if (ListsLabelOtherwise(bytes, continued, shown)) {
                text = shown;
                // The text no longer equals the file's bytes, so those are kept beside it.
                form.raw = bytes;
            }
        } else {
            ShowTabs(bytes, t, tabWidth, shown);
            text = shown;
            if (ListsLabelOtherwise(shown, continued, listed)) {
                text = listed;
                form.raw = bytes;
            } else if (shown != bytes) { // else tabs inside strings only
                // An indent of tabs alone: keep just the counts.
                const size_t spaces = shown.size() - (bytes.size() - t.leading);
                // The blanks are what remains of the shown line without its non-tab part: two tabs
                // before "x = 1" at width 4 show 13 characters, and 13 - (7 - 2) = 8. Counts too
                // large for their fields, such as 300 tabs, fall back to keeping the bytes. For a
                // line that is not IndentOnly the number of blanks means nothing, so that test
                // comes first.
                if (t.IndentOnly(bytes) && t.leading <= UINT8_MAX && spaces <= UINT16_MAX) {
                    form.leadingTabs = static_cast<uint8_t>(t.leading);
                    form.leadingSpaces = static_cast<uint16_t>(spaces);
                } else {
                    form.raw = bytes;
                }
            }
        }
        lines.AppendLoaded(text, form, fileLines[i].hidden);
        continued = syntax::Continues(text);
    }
    lines.EndLoading();
    return lines;
}

void CodeModuleImpl::Load(LineStore&& lines) {
    // Assigned into the object m_index was built on, so the index needs only a reset, and that
    // after the new lines are in.
    m_lines = std::move(lines);
    m_orphans.clear();
    m_index.Reset();
    // Load leaves m_edits as it is, so the comparison in HiddenLinesBefore would not notice the
    // new lines by itself.
    m_hiddenBeforeEdits = kNotCounted;
}

void CodeModuleImpl::Reload(LineStore&& lines) {
    Load(std::move(lines));
    ++m_edits;
}

int CodeModuleImpl::TabWidth() const {
    return m_context.TabWidth();
}

std::string CodeModuleImpl::Name() const {
    return m_parent.Name();
}

int32_t CodeModuleImpl::CountOfDeclarationLines() const {
    return m_index.DeclarationLines();
}

std::string CodeModuleImpl::Lines(int32_t start, int32_t count) const {
    const int32_t total = CountOfLines();
    // A count of 0 gives an empty text even for a start past the end; any other count needs an
    // existing first line.
    if (start < 1 || count < 0) vb::Raise(vb::errnum::InvalidCall);
    if (count == 0) return {};
    if (start > total) vb::Raise(vb::errnum::InvalidCall);
    // A count that runs past the end is cut short: of 10 lines, start 8 and count 5 gives 8 to 10.
    // Comparing with total - start avoids an overflow of start + count.
    const int32_t last = count > total - start ? total : start + count - 1;
    // Two bytes of CR LF between each pair of lines and none after the last.
    size_t size = 2 * static_cast<size_t>(last - start);
    for (int32_t i = start; i <= last; ++i)
        size += m_lines.Text(static_cast<size_t>(i - 1)).size();
    // Written in place: a routine's text is read out line after line for every edit of it.
    std::string out(size, '\0');
    char* at = out.data();
    for (int32_t i = start; i <= last; ++i) {
        if (i > start) {
            *at++ = '\r';
            *at++ = '\n';
        }
        const std::string_view text = m_lines.Text(static_cast<size_t>(i - 1));
        at = std::copy(text.begin(), text.end(), at);
    }
    return out;
}

void CodeModuleImpl::ReadLines(int32_t start, int32_t count, std::string& text,
                               std::vector<std::string_view>& lines) const {
    // Lines checks the arguments, so nothing below runs on a bad range. The views point into
    // `text`, which the caller must neither change nor move while using them; they are appended to
    // whatever `lines` already holds.
    text = Lines(start, count);
    const std::string_view all = text;
    if (count == 0) {
        lines.push_back(all);
        return;
    }
    // No line holds a line break: each stands in the text where Lines wrote it, CR LF after it.
    const int32_t last = count > CountOfLines() - start ? CountOfLines() : start + count - 1;
    size_t at = 0;
    for (int32_t i = start; i <= last; ++i) {
        const size_t size = m_lines.Text(static_cast<size_t>(i - 1)).size();
        lines.push_back(all.substr(at, size));
        // Steps over the CR LF that Lines writes, and must change with it.
        at += size + 2;
    }
}

void CodeModuleImpl::VisitLines(int32_t start, int32_t count,
                                const std::function<bool(std::string_view)>& visit) const {
    const int32_t total = CountOfLines();
    if (start < 1 || count < 0) vb::Raise(vb::errnum::InvalidCall);
    if (count == 0) {
        // One empty line for a count of 0, the same answer ReadLines gives.
        visit({});
        return;
    }
    if (start > total) vb::Raise(vb::errnum::InvalidCall);
    // Read in place: nothing is copied for a caller that looks at each line once.
    const int32_t last = count > total - start ? total : start + count - 1;
    // The views point into the store, so `visit` must not edit this module.
    for (int32_t i = start; i <= last; ++i)
        if (!visit(m_lines.Text(static_cast<size_t>(i - 1)))) return;
}

std::vector<std::string_view> CodeModuleImpl::MakeLines(std::string_view text, int32_t before,
                                                        std::string& made) const {
    std::vector<std::string_view> lines = SplitInsertedViews(text);
    // End offsets, not views, are noted while `made` grows: expanded tabs can take it past the
    // reserved size, and then its buffer moves.
    std::vector<size_t> ends(lines.size());
    made.clear();
    made.reserve(text.size());
    std::string shown, listed;
    bool continued = before > 1 && syntax::Continues(m_lines.Text(static_cast<size_t>(before - 2)));
    for (size_t i = 0; i < lines.size(); ++i) {
        ExpandTabs(lines[i], m_context.TabWidth(), shown);
        std::string_view line = shown;
        if (ListsLabelOtherwise(line, continued, listed)) line = listed;
        made += line;
        ends[i] = made.size();
        continued = syntax::Continues(line);
    }
    // Made, the text no longer moves: the lines are views into it.
    for (size_t i = 0, start = 0; i < lines.size(); start = ends[i++])
        lines[i] = std::string_view(made).substr(start, ends[i] - start);
    return lines;
}

void CodeModuleImpl::InsertLines(int32_t line, std::string_view text) {
    if (line < 1) vb::Raise(vb::errnum::InvalidCall);
    const int32_t total = CountOfLines();
    // A line past the end means appending; it is settled before MakeLines, which reads the line
    // above.
    if (line > total + 1) line = total + 1;
    std::string made;
    const std::vector<std::string_view> lines = MakeLines(text, line, made);
    const auto count = static_cast<int32_t>(lines.size());
    m_lines.Insert(static_cast<size_t>(line - 1), lines);
    // The index and the orphans get the line and count as clamped and split, not as the caller
    // gave them, or they would drift from the store.
    m_index.LinesInserted(line, count);
    OrphansAfterInsertion(line, count);
    ++m_edits;
}

void CodeModuleImpl::DeleteLines(int32_t start, int32_t count) {
    // Unlike Lines, a range past the end is refused, not cut: of 10 lines, start 8 allows a count
    // of 3 but not 4.
    if (start < 1 || count < 0 || (count > 0 && count - 1 > CountOfLines() - start))
        vb::Raise(vb::errnum::InvalidCall);
    if (count == 0) return;
    // Must run before Erase, while the hidden text and the declarations of the doomed lines can
    // still be read.
    KeepHiddenLines(start, count);
    // Read before Erase too: the index needs to know whether the last deleted line ran on into the
    // one that now follows.
    const bool lastContinued = syntax::Continues(m_lines.Text(static_cast<size_t>(start + count - 2)));
    m_lines.Erase(static_cast<size_t>(start - 1), static_cast<size_t>(count));
    m_index.LinesDeleted(start, count, lastContinued);
    ++m_edits;
}

void CodeModuleImpl::ReplaceLine(int32_t line, std::string_view text) {
    if (line < 1 || line > CountOfLines()) vb::Raise(vb::errnum::InvalidCall);
    std::string made;
    // The first line takes the old one's place and further lines are inserted below it, so a
    // replacement text with line breaks lengthens the module.
    std::vector<std::string_view> lines = MakeLines(text, line, made);
    // Taken before SetText overwrites the line it depends on.
    const bool oldContinued = syntax::Continues(m_lines.Text(static_cast<size_t>(line - 1)));
    m_lines.SetText(static_cast<size_t>(line - 1), lines.front());
    m_index.LineChanged(line, oldContinued);
    ++m_edits;
    if (lines.size() > 1) {
        const auto added = std::span(lines).subspan(1);
        const auto count = static_cast<int32_t>(added.size());
        m_lines.Insert(static_cast<size_t>(line), added);
        m_index.LinesInserted(line + 1, count);
        OrphansAfterInsertion(line + 1, count);
    } else {
        // Nothing moves for a count of 0, but the call still clears each orphan's `into`, since
        // this edit was not the insertion it was waiting for.
        OrphansAfterInsertion(line + 1, 0);
    }
}

void CodeModuleImpl::KeepHiddenLines(int32_t start, int32_t count) {
    // Only the orphans that keep their place move; the others follow their members.
    for (auto& orphan : m_orphans) {
        if (!orphan.member.empty()) continue;
        orphan.into = 0; // a deletion, not the insertion expected: the lines it followed are not coming back
        if (orphan.after >= start + count)
            orphan.after -= count;
        else if (orphan.after >= start) {
            orphan.into = orphan.after - start + 1;
            orphan.after = start - 1;
        }
    }
    std::optional<std::unordered_set<std::string>> declared; // lower case, gathered when first asked
    auto isDeclared = [&](const std::string& member) {
        // Gathered before the erasure, so names declared in the lines being deleted count as well.
        // A procedure that is deleted and written again thus gets its attributes back by name.
        if (!declared) {
            declared.emplace();
            for (int32_t i = 1; i <= m_index.ProcCount(); ++i)
                declared->insert(vb::LCase(m_index.Proc(i).name));
            for (const auto& d : Declarations())
                if (d.type == vbide::mt::Variable) declared->insert(vb::LCase(d.name));
        }
        return declared->count(member) != 0;
    };
    for (int32_t k = 0; k < count; ++k) {
        const std::string_view hidden = m_lines.Hidden(static_cast<size_t>(start - 1 + k));
        if (hidden.empty()) continue;
        for (const RawLine& raw : SplitRaw(hidden)) {
            std::string member;
            std::string_view text = vb::TrimView(raw.text);
            if (vb::StartsWith(text, "Attribute ", vb::Compare::Text)) {
                text.remove_prefix(10);
                const size_t dot = text.find('.');
                const size_t equals = text.find('=');
                // "Attribute Foo.VB_Description = ..." belongs to foo. The dot must come before
                // the equals sign, as a dot inside the value names no member.
                if (dot != std::string_view::npos && (equals == std::string_view::npos || dot < equals))
                    member = vb::LCase(vb::Trim(text.substr(0, dot)));
            }
            // A name the module does not declare could never be found again, so such a line keeps
            // its place by number instead.
            if (!member.empty() && !isDeclared(member)) member.clear();
            m_orphans.push_back(
                {std::move(member), std::string(raw.text) + std::string(EolText(raw.eol)), start - 1, k + 1});
        }
    }
}

void CodeModuleImpl::OrphansAfterInsertion(int32_t line, int32_t count) {
    for (auto& orphan : m_orphans) {
        // Lines tied to a member need no shifting, since PlaceOf looks their member up afresh.
        if (!orphan.member.empty()) continue;
        // Lines put back where others were deleted carry the orphan down again, at most as far as
        // it stood before. With after 4 and into 2, inserting three lines at 5 gives after 6,
        // inserting one gives after 5.
        if (orphan.into > 0 && orphan.after == line - 1)
            orphan.after += std::min(orphan.into, count);
        else if (orphan.after >= line)
            orphan.after += count;
        // The expectation holds for the very next edit only.
        orphan.into = 0;
    }
}

const std::vector<DeclaredMember>& CodeModuleImpl::Declarations() const {
    const uint64_t version = m_index.StructureVersion();
    // Read again only when the index reports a changed structure. The reference returned shows the
    // new list after that, so views or iterators into it must not be kept across edits.
    if (version != m_declarationsVersion) {
        m_declarations = ReadDeclarations(m_lines, m_index.DeclarationLines());
        m_declarationsVersion = version;
    }
    return m_declarations;
}

int32_t CodeModuleImpl::StatementEnd(int32_t line) const {
    const int32_t total = CountOfLines();
    while (line < total && syntax::Continues(m_lines.Text(static_cast<size_t>(line - 1))))
        ++line;
    return line;
}

int32_t CodeModuleImpl::AnchorOf(std::string_view member) const {
    // Procedures come before variables. Of several with one name, such as a property's Get and
    // Let, the lowest index number wins.
    const int32_t procs = m_index.ProcCount();
    for (int32_t i = 1; i <= procs; ++i)
        if (vb::TextEqual(m_index.Proc(i).name, member)) return StatementEnd(m_index.BodyLine(i));
    for (const auto& declared : Declarations())
        if (declared.type == vbide::mt::Variable && vb::TextEqual(declared.name, member))
            return StatementEnd(declared.line);
    return 0;
}

int32_t CodeModuleImpl::PlaceOf(const OrphanAttribute& orphan) const {
    // The place may lie past the end after other edits, so it is brought back into range; 0 stands
    // for above the first line.
    if (orphan.member.empty()) return std::clamp(orphan.after, 0, CountOfLines());
    const int32_t line = AnchorOf(orphan.member);
    // AnchorOf's 0 means not found, but here 0 is a real place, so a missing member becomes -1.
    return line == 0 ? -1 : line;
}

std::string CodeModuleImpl::AdoptOrphans() {
    // Collects what belongs above the first code line, which has no line to hang on; the caller
    // gets it back and has to place it.
    std::string above;
    std::string hidden;
    for (auto& orphan : m_orphans) {
        const int32_t line = PlaceOf(orphan);
        // The member is gone from the module, and its attribute goes with it.
        if (line < 0) continue;
        if (line > 0) hidden.assign(m_lines.Hidden(static_cast<size_t>(line - 1)));
        std::string& into = line == 0 ? above : hidden;
        // Ends an unfinished last line first, or the orphan's text would be joined to it.
        if (!into.empty() && into.back() != '\n' && into.back() != '\r') into.append("\r\n");
        into.append(orphan.raw);
        if (line > 0) m_lines.SetHidden(static_cast<size_t>(line - 1), hidden);
    }
    m_orphans.clear();
    // SetHidden changed the hidden lines without raising m_edits, so the cached counts have to be
    // dropped by hand.
    m_hiddenBeforeEdits = kNotCounted;
    return above;
}

int32_t CodeModuleImpl::HiddenLinesBefore(int32_t line) const {
    if (m_hiddenBeforeEdits != m_edits) {
        // Few lines have hidden lines after them: only those are listed.
        m_hiddenRuns.clear();
        int32_t through = 0;
        for (size_t i = 0; i < m_lines.Size(); ++i) {
            const std::string_view hidden = m_lines.Hidden(i);
            if (hidden.empty()) continue;
            through += static_cast<int32_t>(CountLines(hidden));
            m_hiddenRuns.push_back({static_cast<int32_t>(i), through});
        }
        m_hiddenRuns.shrink_to_fit();
        m_hiddenBeforeEdits = m_edits;
    }
    // One past the last line is allowed and gives the total of all hidden lines.
    if (line < 1 || static_cast<size_t>(line - 1) > m_lines.Size())
        throw std::out_of_range("HiddenLinesBefore: no such line");
    // The runs of the code lines before `line`, which is line - 1 from 0.
    const auto after = std::lower_bound(m_hiddenRuns.begin(), m_hiddenRuns.end(), line - 1,
                                        [](const HiddenRun& run, int32_t at) { return run.line < at; });
    return after == m_hiddenRuns.begin() ? 0 : std::prev(after)->through;
}

namespace {
// A Declare asked for as a procedure of kind 0 answers line 1 (its lines are the declarations').
bool IsDeclare(const CodeModuleImpl& module, std::string_view name, int32_t kind) {
    if (kind != 0) return false;
    for (const auto& member : module.Declarations())
        if (member.isDeclare && vb::TextEqual(member.name, name)) return true;
    return false;
}
} // namespace

int32_t CodeModuleImpl::ProcStartLine(std::string_view name, int32_t kind) const {
    // Lookup answers 0 for no such procedure, so real ones count from 1 and take precedence over a
    // Declare of the same name.
    if (int32_t proc = m_index.Lookup(name, kind)) return m_index.StartLine(proc);
    if (IsDeclare(*this, name, kind)) return 1;
    vb::Raise(vb::errnum::SubNotDefined);
}

int32_t CodeModuleImpl::ProcBodyLine(std::string_view name, int32_t kind) const {
    if (int32_t proc = m_index.Lookup(name, kind)) return m_index.BodyLine(proc);
    if (IsDeclare(*this, name, kind)) return 1;
    vb::Raise(vb::errnum::SubNotDefined);
}

int32_t CodeModuleImpl::ProcCountLines(std::string_view name, int32_t kind) const {
    if (int32_t proc = m_index.Lookup(name, kind)) return m_index.CountLines(proc);
    if (IsDeclare(*this, name, kind)) return 1;
    vb::Raise(vb::errnum::SubNotDefined);
}

bool CodeModuleImpl::HasProc(std::string_view name, int32_t kind) const {
    return m_index.Lookup(name, kind) != 0 || IsDeclare(*this, name, kind);
}

std::string CodeModuleImpl::ProcOfLine(int32_t line, int32_t& kind) const {
    // A line outside every procedure gives kind 0 and an empty name; since 0 is also a real kind,
    // the name is what tells the two apart.
    kind = 0;
    const int32_t proc = m_index.ProcOfLine(line);
    if (proc == 0) return {};
    const ProcBlock& block = m_index.Proc(proc);
    kind = block.kind;
    return block.name;
}

bool CodeModuleImpl::Find(std::string_view target, int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                          int32_t& endColumn, bool wholeWord, bool matchCase, bool patternSearch) const {
    // The search works on a copy, so the caller's four positions stay untouched when nothing is
    // found.
    FindRange range{startLine, startColumn, endLine, endColumn};
    if (!FindInLines(m_lines, target, range, wholeWord, matchCase, patternSearch)) return false;
    startLine = range.startLine;
    startColumn = range.startColumn;
    endLine = range.endLine;
    endColumn = range.endColumn;
    return true;
}

vbide::Members& CodeModuleImpl::Members() {
    // Made at the first call and kept, so later calls return the same object.
    if (!m_members) m_members = std::make_unique<MembersImpl>(*this);
    return *m_members;
}

CodePaneImpl& CodeModuleImpl::Pane() {
    // Made on first use, so a module whose pane is never asked for has none.
    if (!m_pane) m_pane = std::make_unique<CodePaneImpl>(*this, m_context);
    return *m_pane;
}

vbide::CodePane& CodeModuleImpl::CodePane() {
    return Pane();
}

} // namespace ide
