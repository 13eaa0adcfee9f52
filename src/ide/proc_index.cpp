/*
 * Divides a module's lines into blocks, the declarations as block 0 and then one per procedure,
 * and keeps that division up to date as lines are edited. The edit notices adjust the line counts
 * at once; an edit shown to leave a procedure's shape alone ends there, and others mark blocks
 * dirty. Clean re-reads the dirty blocks and their neighbours, and more where needed, when a
 * question is asked, so the queries call it first. Inserted or changed text must be in the line
 * store before the index is told of it, and notices must come in the order of the edits.
 */
#include "ide/proc_index.h"

#include <algorithm>

#include "ide/line_syntax.h"
#include "util/vbstring.h"

namespace ide {
namespace {

// A statement continued over several lines, as one line; `last` is its last line.
std::string JoinStatement(const LineStore& lines, int32_t first, int32_t& last) {
    std::string joined;
    for (size_t i = static_cast<size_t>(first - 1); i < lines.Size(); ++i) {
        std::string_view text = lines.Text(i);
        last = static_cast<int32_t>(i) + 1;
        if (!syntax::Continues(text)) {
            joined += text;
            break;
        }
        // Cuts the underscore and what follows it but leaves the blank before it, so "Private Sub
        // _" and "Main()" join as "Private Sub Main()".
        text = text.substr(0, text.find_last_of('_'));
        joined += text;
    }
    return joined;
}

// The line from its first character that is no blank; "" for a blank line.
std::string_view SkipIndent(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return line.substr(at);
}

// First tests on the first character that is no blank, which rule out most lines before the
// full tests are called: a comment starts with an apostrophe or Rem, an End statement with End
// or a line number.
bool MayBeComment(char first) {
    return first == '\'' || (first | 0x20) == 'r';
}
bool MayEndProcedure(char first) {
    return (first >= '0' && first <= '9') || (first | 0x20) == 'e';
}

struct Region {
    int32_t declarationTail = 0;
    std::vector<ProcBlock> procs;
    std::vector<int32_t> counts;
    int32_t leftover = 0; // lines after the last tail, owned by the block after the region
    bool open = false;    // a procedure runs past the region's end
};

// Reads lines first..last. `atTop`: the region starts the module (in its
// declarations); otherwise it starts between procedures. `atEnd`: it ends the module.
Region ReadRegion(const LineStore& lines, int32_t first, int32_t last, bool atTop, bool atEnd) {
    Region r;
    std::vector<int32_t> starts;
    // `tail` is the last line that belongs to the scope above; what follows it goes to the next
    // procedure. It starts just before the region, so a first header owns everything from line
    // `first` unless the scope above claims some of it.
    int32_t tail = first - 1;
    int32_t lastNonBlank = 0;
    // At the top, comments touching "line 0" belong to the declarations.
    bool run = atTop, inProc = false, continued = false, continuedComment = false;
    // Inside a Type or Enum block every line is a member, whatever its first word.
    bool inMembers = false;
    for (int32_t i = first; i <= last; ++i) {
        const std::string_view text = lines.Text(static_cast<size_t>(i - 1));
        // Every line is asked several questions that each begin behind its indent: it is skipped once.
        const std::string_view words = SkipIndent(text);
        const bool statementStart = !continued;
        bool blank = false, comment = false;
        if (continued)
            comment = continuedComment;
        else if (words.empty())
            blank = true;
        else
            comment = MayBeComment(words.front()) && syntax::IsCommentStart(words);
        const bool code = !blank && !comment;
        const bool continues = !blank && syntax::Continues(text);
        if (!blank) lastNonBlank = i;
        if (statementStart) continuedComment = comment;
        continued = continues;

        if (inProc) {
            if (code && statementStart && MayEndProcedure(words.front()) && syntax::IsProcEnd(words)) {
                r.procs.back().endOffset = i - starts.back();
                inProc = false;
                tail = i;
                run = true;
            }
            continue;
        }
        std::optional<syntax::ProcHeader> header;
        std::string joined;
        int32_t headerEnd = i;
        if (code && statementStart && inMembers) {
            inMembers = !syntax::ClosesMemberBlock(words);
        } else if (code && statementStart) {
            inMembers = syntax::OpensMemberBlock(words);
            if (continues) {
                // "Private Sub _" with the name on the next line: read the whole statement.
                joined = JoinStatement(lines, i, headerEnd);
                header = syntax::ParseProcHeader(joined);
            } else {
                header = syntax::ParseProcHeader(words);
            }
        }
        if (header) {
            if (starts.empty())
                r.declarationTail = tail;
            else
                r.counts.back() = tail - starts.back() + 1;
            starts.push_back(tail + 1);
            ProcBlock block;
            block.name = std::move(header->name);
            block.kind = header->kind;
            block.scope = header->scope;
            block.isStatic = header->isStatic;
            block.bodyOffset = i - (tail + 1);
            block.headerEndOffset = headerEnd - (tail + 1);
            r.procs.push_back(std::move(block));
            r.counts.push_back(0);
            if (syntax::EndsOnSameLine(continues ? std::string_view(joined) : std::string_view(text))) {
                tail = i;
                run = true;
            } else {
                inProc = true;
            }
        } else if (blank) {
            // A blank line cuts the tie to the scope above: comments after it wait for the next
            // header.
            run = false;
        } else if (code && starts.empty() && atTop) {
            tail = i; // a declaration
            run = true;
        } else if (run) {
            tail = i; // a comment (or directive) touching the scope above
        }
    }
    // An unfinished procedure is passed back as open only when more lines follow; at the end of
    // the module it simply takes all that is left.
    if (inProc && !atEnd) {
        r.open = true;
    } else if (!starts.empty()) {
        r.counts.back() = (atEnd ? last : tail) - starts.back() + 1;
        if (!atEnd) r.leftover = last - tail;
    } else if (atTop) {
        // With no procedure in the whole module the declarations reach to the last line that is
        // not blank; otherwise they stop at `tail` and the next block gets the rest.
        r.declarationTail = atEnd ? lastNonBlank : tail;
        if (!atEnd) r.leftover = last - tail;
    } else {
        r.leftover = last - first + 1;
    }
    return r;
}

} // namespace

size_t ProcIndex::NameKindHash::operator()(NameKind key) const {
    // The name as VB compares it, then the kind.
    uint64_t hash = vb::TextHash(key.name);
    hash ^= static_cast<uint32_t>(key.kind);
    hash *= 1099511628211u;
    return static_cast<size_t>(hash);
}

bool ProcIndex::NameKindEqual::operator()(NameKind a, NameKind b) const {
    return a.kind == b.kind && vb::TextEqual(a.name, b.name);
}

void ProcIndex::Reset() {
    m_pending.reset();
    m_blocks.assign(1, ProcBlock{});
    m_sums.Assign({static_cast<int32_t>(m_lines.Size())});
    m_names.clear();
    m_dirty = true;
    m_dirtyLow = m_dirtyHigh = 0;
    ++m_version;
}

void ProcIndex::MarkDirty(size_t low, size_t high) {
    if (!m_dirty) {
        m_dirty = true;
        m_dirtyLow = low;
        m_dirtyHigh = high;
        return;
    }
    // One range covers all dirty blocks and those in between: marking 2 and then 7 re-reads 2 to
    // 7.
    m_dirtyLow = std::min(m_dirtyLow, low);
    m_dirtyHigh = std::max(m_dirtyHigh, high);
}

namespace {
bool Quiet(std::string_view text) {
    return !syntax::Continues(text) && !syntax::IsProcEnd(text);
}
} // namespace

bool ProcIndex::BodyRange(size_t block, int32_t& afterHeader, int32_t& endLine) const {
    // The offsets can be used only for a procedure with a known End line that is not waiting to be
    // re-read; the declarations have neither header nor End.
    if (block == 0 || m_blocks[block].endOffset < 0) return false;
    if (m_dirty && block >= m_dirtyLow && block <= m_dirtyHigh) return false;
    const int32_t start = m_sums.Before(block) + 1;
    afterHeader = start + m_blocks[block].headerEndOffset + 1;
    endLine = start + m_blocks[block].endOffset;
    return true;
}

// A deletion was held back in case a matching insertion follows; anything else coming next makes
// its block an ordinary dirty one.
void ProcIndex::SettlePending() {
    if (!m_pending) return;
    const size_t block = m_pending->block;
    m_pending.reset();
    MarkDirty(block, block);
}

// Decides whether the lines just inserted restore what the pending deletion took, so that the
// block needs no re-reading. The offsets are written only after all tests pass; on false the block
// is as it was.
bool ProcIndex::KeepsShape(int32_t before, int32_t count) {
    const PendingRewrite& p = *m_pending;
    ProcBlock& block = m_blocks[p.block];
    const int32_t blockStart = m_sums.Before(p.block) + 1;
    const int32_t last = before + count - 1;
    auto text = [&](int32_t line) -> std::string_view { return m_lines.Text(static_cast<size_t>(line - 1)); };
    int32_t line = before;
    int32_t headerEnd = blockStart + block.headerEndOffset;
    if (p.fromHeader) {
        if (count == 0) return false;
        const std::string joined = JoinStatement(m_lines, before, headerEnd);
        if (headerEnd > last) return false;
        const std::optional<syntax::ProcHeader> header = syntax::ParseProcHeader(joined);
        // Names are compared letter for letter, so a change of case alone also sends the block to
        // be re-read.
        if (!header || syntax::EndsOnSameLine(joined) || header->kind != block.kind ||
            header->scope != block.scope || header->isStatic != block.isStatic || header->name != block.name)
            return false;
        line = headerEnd + 1;
    }
    int32_t endLine = -1;
    for (; line <= last; ++line) {
        if (!syntax::IsProcEnd(text(line))) continue;
        // Only an End line last, starting its statement and ending it, keeps the shape.
        if (!p.throughEnd || line != last || syntax::Continues(text(line)) ||
            syntax::Continues(text(line - 1)))
            return false;
        endLine = line;
    }
    // A deleted End line must have come back; when it was not deleted, the last new line must not
    // continue into the old line below it, which could be that End.
    if (p.throughEnd ? endLine < 0 : count > 0 && syntax::Continues(text(last))) return false;
    block.headerEndOffset = headerEnd - blockStart;
    // When the End line stayed, the deletion has already lowered its offset: 10 less 3 deleted
    // lines is 7, and 5 new lines make it 12.
    block.endOffset = p.throughEnd ? endLine - blockStart : block.endOffset + count;
    return true;
}

void ProcIndex::LinesInserted(int32_t before, int32_t count) {
    // An insertion at the very line where the pending deletion began is taken as its second half,
    // a rewrite of those lines. The count goes in first, whatever KeepsShape says.
    if (m_pending && m_pending->start == before) {
        const size_t block = m_pending->block;
        m_sums.Add(block, count);
        const bool kept = KeepsShape(before, count);
        m_pending.reset();
        if (!kept) MarkDirty(block, block);
        return;
    }
    SettlePending();
    const int32_t total = m_sums.Total();
    const size_t block = before > total ? m_sums.Size() - 1 : m_sums.BlockOf(before);
    int32_t afterHeader = 0, endLine = 0;
    // Inside a body, or right before its End line, quiet lines only push the End down. Indexes are
    // line numbers less one, so before - 2 is the line above the new ones, which must not continue
    // into them.
    if (BodyRange(block, afterHeader, endLine) && before >= afterHeader && before <= endLine &&
        !syntax::Continues(m_lines.Text(static_cast<size_t>(before - 2)))) {
        // A line continued inside the new lines only matters if it could make an End statement of a
        // line that was none, or the reverse: no new line reads as an End, and the last one ends its
        // statement.
        bool quiet = count == 0 || !syntax::Continues(m_lines.Text(static_cast<size_t>(before - 2 + count)));
        for (int32_t i = 0; i < count && quiet; ++i)
            quiet = !syntax::IsProcEnd(m_lines.Text(static_cast<size_t>(before - 1 + i)));
        if (quiet) {
            m_sums.Add(block, count);
            m_blocks[block].endOffset += count;
            return;
        }
    }
    m_sums.Add(block, count);
    MarkDirty(block, block);
}

void ProcIndex::LinesDeleted(int32_t start, int32_t count, bool lastRemovedContinued) {
    SettlePending();
    {
        const size_t block = m_sums.BlockOf(start);
        int32_t afterHeader = 0, endLine = 0;
        // The line after the removed ones keeps starting a statement.
        if (BodyRange(block, afterHeader, endLine) && !lastRemovedContinued) {
            const int32_t last = start + count - 1;
            const int32_t declaration = m_sums.Before(block) + 1 + m_blocks[block].bodyOffset;
            // The numbers here are from before the deletion. A rewrite from the header counts only
            // when it starts at the declaration line and takes the header's last line too.
            const bool fromHeader = start == declaration && last >= afterHeader - 1;
            const bool inBody =
                start >= afterHeader && !syntax::Continues(m_lines.Text(static_cast<size_t>(start - 2)));
            if (inBody && last < endLine) {
                m_sums.Add(block, -count);
                m_blocks[block].endOffset -= count;
                return;
            }
            if ((fromHeader || inBody) && last <= endLine) {
                m_sums.Add(block, -count);
                // If the End line went too, endOffset is left as it was; it is not used before
                // KeepsShape sets it or the block is re-read.
                if (last < endLine) m_blocks[block].endOffset -= count;
                m_pending = PendingRewrite{block, start, fromHeader, last == endLine};
                return;
            }
        }
    }
    while (count > 0) {
        const size_t block = m_sums.BlockOf(start);
        const int32_t available = m_sums.Before(block) + m_sums.Count(block) - start + 1;
        const int32_t taken = std::min(available, count);
        m_sums.Add(block, -taken);
        count -= taken;
        MarkDirty(block, block);
    }
}

void ProcIndex::LineChanged(int32_t line, bool oldTextContinued) {
    SettlePending();
    const size_t block = m_sums.BlockOf(line);
    int32_t afterHeader = 0, endLine = 0;
    // The old text matters too: if it continued, the line below now begins a statement and may
    // read as an End.
    if (BodyRange(block, afterHeader, endLine) && line >= afterHeader && line < endLine &&
        !oldTextContinued && Quiet(m_lines.Text(static_cast<size_t>(line - 1))))
        return;
    MarkDirty(block, block);
}

void ProcIndex::Clean() {
    SettlePending();
    if (!m_dirty) return;
    m_dirty = false;
    const size_t lastBlock = m_blocks.size() - 1;
    // One block on each side is read along, since comments and blank lines between procedures may
    // change owner.
    size_t low = m_dirtyLow > 0 ? m_dirtyLow - 1 : 0;
    size_t high = std::min(m_dirtyHigh + 1, lastBlock);
    Region region;
    for (;;) {
        const int32_t first = m_sums.Before(low) + 1;
        const int32_t last = m_sums.Before(high + 1);
        region = ReadRegion(m_lines, first, last, low == 0, high == lastBlock);
        // The last procedure ran past the region, for example because its End was removed, so the
        // next block is taken in. This stops at the last block, where ReadRegion no longer reports
        // open.
        if (region.open) {
            ++high;
            continue;
        }
        // Every procedure of a trailing region is gone: its lines go to the one before.
        if (low > 0 && region.procs.empty() && high == lastBlock) {
            --low;
            continue;
        }
        break;
    }

    std::vector<ProcBlock> fresh;
    std::vector<int32_t> counts;
    if (low == 0) {
        m_declarationLines = region.declarationTail;
        fresh.emplace_back();
        // Block 0 may hold more lines than m_declarationLines: in a module of 5 lines without
        // procedures, the last two blank, the declarations count 3 and the block 5.
        counts.push_back(region.procs.empty() && high == lastBlock ? m_sums.Before(high + 1)
                                                                   : region.declarationTail);
    }
    for (size_t i = 0; i < region.procs.size(); ++i) {
        fresh.push_back(std::move(region.procs[i]));
        counts.push_back(region.counts[i]);
    }

    const size_t replaced = high - low + 1;
    // Any re-reading of block 0 counts as structural even when the procedures match, because a
    // declaration may have changed or moved; the member list relies on this for its declaration
    // lines.
    bool structural = fresh.size() != replaced || low == 0;
    if (!structural) {
        for (size_t i = 0; i < replaced; ++i) {
            const ProcBlock& a = m_blocks[low + i];
            const ProcBlock& b = fresh[i];
            if (a.kind != b.kind || a.scope != b.scope || a.isStatic != b.isStatic || a.name != b.name) {
                structural = true;
                break;
            }
        }
    }
    if (fresh.size() == replaced) {
        for (size_t i = 0; i < replaced; ++i) {
            m_blocks[low + i] = std::move(fresh[i]);
            m_sums.Add(low + i, counts[i] - m_sums.Count(low + i));
        }
        if (region.leftover > 0) {
            m_sums.Add(high + 1, region.leftover);
            m_blocks[high + 1].bodyOffset += region.leftover;
        }
        if (structural) {
            ++m_version;
            RebuildNames();
        }
        return;
    }
    std::vector<int32_t> allCounts;
    allCounts.reserve(m_blocks.size() - replaced + fresh.size());
    for (size_t i = 0; i < low; ++i)
        allCounts.push_back(m_sums.Count(i));
    allCounts.insert(allCounts.end(), counts.begin(), counts.end());
    for (size_t i = high + 1; i < m_blocks.size(); ++i)
        allCounts.push_back(m_sums.Count(i));
    m_blocks.erase(m_blocks.begin() + low, m_blocks.begin() + high + 1);
    m_blocks.insert(m_blocks.begin() + low, std::make_move_iterator(fresh.begin()),
                    std::make_move_iterator(fresh.end()));
    if (region.leftover > 0) {
        const size_t next = low + counts.size();
        allCounts[next] += region.leftover;
        m_blocks[next].bodyOffset += region.leftover;
    }
    m_sums.Assign(allCounts);
    ++m_version;
    RebuildNames();
}

void ProcIndex::RebuildNames() {
    m_names.clear();
    // emplace keeps the first entry, so of two procedures with one name and kind the earlier is
    // found.
    for (size_t i = 1; i < m_blocks.size(); ++i)
        m_names.emplace(NameKey(m_blocks[i].name, m_blocks[i].kind), static_cast<int32_t>(i));
}

int32_t ProcIndex::DeclarationLines() {
    Clean();
    return m_declarationLines;
}

int32_t ProcIndex::ProcCount() {
    Clean();
    return static_cast<int32_t>(m_blocks.size()) - 1;
}

const ProcBlock& ProcIndex::Proc(int32_t number) {
    Clean();
    return m_blocks[number];
}

int32_t ProcIndex::StartLine(int32_t number) {
    Clean();
    return m_sums.Before(number) + 1;
}

int32_t ProcIndex::CountLines(int32_t number) {
    Clean();
    return m_sums.Count(number);
}

int32_t ProcIndex::Lookup(std::string_view name, int32_t kind) {
    Clean();
    // The last answer, a failure included, is reused while version, kind and spelling are the
    // same; a different letter case goes through the map.
    if (m_lastVersion == m_version && m_lastKind == kind && m_lastName == name) return m_lastProc;
    auto it = m_names.find(NameKind(name, kind));
    m_lastName.assign(name);
    m_lastKind = kind;
    m_lastVersion = m_version;
    m_lastProc = it == m_names.end() ? 0 : it->second;
    return m_lastProc;
}

int32_t ProcIndex::ProcOfLine(int32_t line) {
    Clean();
    // The answer 0 stands both for a line outside the module and for one in the declarations, as
    // block 0 is theirs.
    if (line < 1 || line > m_sums.Total()) return 0;
    return static_cast<int32_t>(m_sums.BlockOf(line));
}

uint64_t ProcIndex::StructureVersion() {
    Clean();
    return m_version;
}

} // namespace ide
