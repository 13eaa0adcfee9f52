#pragma once
// Which lines of a code module belong to which procedure. The module is a
// row of blocks: the declarations section, then one block per procedure,
// each running from the line after the previous scope's tail to its own tail
// (its End line and the comments touching it; the last block runs to the end).
// Edits only adjust counts and mark blocks dirty; the next query re-reads the
// dirty blocks and their neighbours, so a module-wide edit stays linear.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ide/block_sums.h"
#include "ide/line_store.h"

namespace ide {

struct ProcBlock {
    std::string name;
    int32_t kind = 0;
    int32_t scope = 2;
    bool isStatic = false;
    int32_t bodyOffset = 0;      // declaration line - first line of the block
    int32_t headerEndOffset = 0; // last line of the declaration statement - first line
    int32_t endOffset = -1;      // the End line - first line; -1 when it has none of its own
};

class ProcIndex {
public:
    explicit ProcIndex(const LineStore& lines) : m_lines(lines) { Reset(); }

    // The whole module is to be read again.
    void Reset();
    // Told after the store changed. Edits inside a procedure's body that
    // cannot move a boundary (no End statement, no continuation into the
    // lines after them) only shift counts; any other edit marks its blocks
    // for reading again. What the index needs of the lines that went, or of a
    // line's old text, is whether it continued onto the next line.
    void LinesInserted(int32_t before, int32_t count);
    void LinesDeleted(int32_t start, int32_t count, bool lastRemovedContinued);
    void LineChanged(int32_t line, bool oldTextContinued);

    int32_t DeclarationLines();
    // Procedures are numbered from 1 in module order.
    int32_t ProcCount();
    const ProcBlock& Proc(int32_t number);
    int32_t StartLine(int32_t number);
    int32_t CountLines(int32_t number);
    int32_t BodyLine(int32_t number) { return StartLine(number) + Proc(number).bodyOffset; }
    // The procedure of that name (letter case ignored) and kind; 0 when none.
    int32_t Lookup(std::string_view name, int32_t kind);
    // The procedure holding a line; 0 for the declarations section.
    int32_t ProcOfLine(int32_t line);
    // Changes whenever procedures or the declarations section may have changed
    // beyond a shift of lines.
    uint64_t StructureVersion();

private:
    void Clean();
    void MarkDirty(size_t low, size_t high);
    // The pending deletion was not followed by the insertion that rewrites it: its block is read again.
    void SettlePending();
    // The lines inserted where the pending deletion was keep its procedure's shape.
    bool KeepsShape(int32_t before, int32_t count);
    // A clean procedure block whose body may take quiet edits: lines after its
    // declaration statement up to its End line.
    bool BodyRange(size_t block, int32_t& afterHeader, int32_t& endLine) const;
    void RebuildNames();

    const LineStore& m_lines;
    // m_blocks[0] is the declarations section; its name is empty.
    std::vector<ProcBlock> m_blocks;
    BlockSums m_sums;
    int32_t m_declarationLines = 0;
    // Procedures by name (letter case ignored) and kind, found without making a key of the name asked for.
    using NameKey = std::pair<std::string, int32_t>;
    struct NameKind {
        std::string_view name;
        int32_t kind;
        NameKind(std::string_view n, int32_t k) : name(n), kind(k) {}
        // Implicit, so that the map's own keys and the names asked for compare alike.
        NameKind(const NameKey& key) : name(key.first), kind(key.second) {}
    };
    struct NameKindHash {
        using is_transparent = void;
        size_t operator()(NameKind key) const;
    };
    struct NameKindEqual {
        using is_transparent = void;
        bool operator()(NameKind a, NameKind b) const;
    };
    std::unordered_map<NameKey, int32_t, NameKindHash, NameKindEqual> m_names;
    // The last name looked up: callers ask start, body and count of one routine in a row.
    std::string m_lastName;
    int32_t m_lastKind = -1;
    int32_t m_lastProc = 0;
    uint64_t m_lastVersion = 0;
    // A routine rewritten in place is deleted and then inserted again at the same line: between the
    // two calls the deletion waits here, so that a rewrite keeping the procedure's shape (same
    // declaration, one End line last) reads no line but the new ones.
    struct PendingRewrite {
        size_t block;
        int32_t start;
        bool fromHeader; // the deletion began at the declaration line and took its whole statement
        bool throughEnd; // it took the End line
    };
    std::optional<PendingRewrite> m_pending;
    bool m_dirty = true;
    size_t m_dirtyLow = 0;
    size_t m_dirtyHigh = 0;
    uint64_t m_version = 1;
};

} // namespace ide
