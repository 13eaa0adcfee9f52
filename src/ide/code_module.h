#pragma once
// A code module: the lines the code window shows, with the hidden lines of
// its file kept beside them, its procedure index and its members.
#include <memory>
#include <string>
#include <vector>

#include "ide/context.h"
#include "ide/declarations.h"
#include "ide/line_store.h"
#include "ide/proc_index.h"
#include "vbide/code.h"

namespace ide {

class CodePaneImpl;
class MembersImpl;

// A hidden line whose anchor line was deleted. An attribute of a member the
// module declared follows that member's declaration again when the module is
// written, and goes with it. Any other (an attribute of a member the module
// never had, a module attribute inside the code) keeps its place among the
// lines: it follows the line `after`, and when the lines it followed are put
// back at once (a routine rewritten), the `into`-th of them.
struct OrphanAttribute {
    std::string member; // lower case; "" when it keeps its place
    std::string raw;    // with its line end
    int32_t after = 0;  // the code line it follows (0: above line 1)
    int32_t into = 0;   // lines into an insertion right after `after` (0: none expected)
};

// The lines of a file as the code window shows them (tabs expanded), each
// keeping what its file held, for CodeModuleImpl::Load.
LineStore ShownLines(const std::vector<FileLine>& fileLines, int tabWidth);

class CodeModuleImpl final : public vbide::CodeModule {
public:
    CodeModuleImpl(vbide::VBComponent& parent, IdeContext& context);
    ~CodeModuleImpl() override;

    // Replaces every line, as loaded from a file (tabs are expanded here).
    void Load(LineStore&& lines);
    // Load again, from the file as it is now: an edit, which the views show.
    void Reload(LineStore&& lines);
    // The editor's tab width, which loaded lines are shown with.
    int TabWidth() const;

    std::string Name() const override;
    vbide::VBComponent& Parent() override { return m_parent; }
    vbide::VBE& VBE() override { return m_context.Root(); }

    int32_t CountOfLines() const override { return static_cast<int32_t>(m_lines.Size()); }
    int32_t CountOfDeclarationLines() const override;
    std::string Lines(int32_t start, int32_t count) const override;
    void ReadLines(int32_t start, int32_t count, std::string& text,
                   std::vector<std::string_view>& lines) const override;
    void VisitLines(int32_t start, int32_t count,
                    const std::function<bool(std::string_view)>& visit) const override;
    void InsertLines(int32_t line, std::string_view text) override;
    void DeleteLines(int32_t start, int32_t count = 1) override;
    void ReplaceLine(int32_t line, std::string_view text) override;

    int32_t ProcStartLine(std::string_view name, int32_t kind) const override;
    int32_t ProcBodyLine(std::string_view name, int32_t kind) const override;
    int32_t ProcCountLines(std::string_view name, int32_t kind) const override;
    bool HasProc(std::string_view name, int32_t kind) const override;
    std::string ProcOfLine(int32_t line, int32_t& kind) const override;

    bool Find(std::string_view target, int32_t& startLine, int32_t& startColumn, int32_t& endLine,
              int32_t& endColumn, bool wholeWord = false, bool matchCase = false,
              bool patternSearch = false) const override;

    vbide::Members& Members() override;
    vbide::CodePane& CodePane() override;
    CodePaneImpl& Pane();

    // For the members, the saver and the tools around the IDE.
    const LineStore& Store() const { return m_lines; }
    ProcIndex& Index() const { return m_index; }
    const std::vector<DeclaredMember>& Declarations() const;
    const std::vector<OrphanAttribute>& Orphans() const { return m_orphans; }
    // Counts every edit since loading; 0 for a module never edited.
    uint64_t EditCount() const { return m_edits; }
    // The last physical line of the statement that starts at `line`.
    int32_t StatementEnd(int32_t line) const;
    // The line a member's hidden attributes follow: the end of its
    // declaration (a procedure's first accessor, a variable); 0 when none.
    int32_t AnchorOf(std::string_view member) const;
    // The code line an orphaned line follows in the text saving writes (0: above
    // line 1); -1 when its member is gone, and the line with it.
    int32_t PlaceOf(const OrphanAttribute& orphan) const;
    // Once saved, orphaned lines belong to the lines they follow in the file;
    // returns those that follow no line (the file's header takes them).
    std::string AdoptOrphans();
    // The hidden file lines (attributes) that come before code line `line`, from 1 to one past
    // the last; counted once per edit, as every routine of a report asks for its file line.
    int32_t HiddenLinesBefore(int32_t line) const;

private:
    // The lines of `text` as the editor lists them when they go in before line `before`: views into
    // `made`, which holds them one after another (a routine rewritten is many lines, each of which
    // would otherwise be a string of its own).
    std::vector<std::string_view> MakeLines(std::string_view text, int32_t before, std::string& made) const;
    // Before lines [start, start + count) go: their hidden lines become orphans.
    void KeepHiddenLines(int32_t start, int32_t count);
    // Lines were inserted before `line`: orphans after them move with them.
    void OrphansAfterInsertion(int32_t line, int32_t count);

    vbide::VBComponent& m_parent;
    IdeContext& m_context;
    LineStore m_lines;
    mutable ProcIndex m_index;
    mutable std::vector<DeclaredMember> m_declarations;
    mutable uint64_t m_declarationsVersion = 0;
    std::vector<OrphanAttribute> m_orphans;
    uint64_t m_edits = 0;
    // The code lines (from 0) that hidden lines follow, each with the hidden lines up to its own.
    struct HiddenRun {
        int32_t line;
        int32_t through;
    };
    mutable std::vector<HiddenRun> m_hiddenRuns;
    mutable uint64_t m_hiddenBeforeEdits = kNotCounted;
    static constexpr uint64_t kNotCounted = ~uint64_t{0};
    std::unique_ptr<MembersImpl> m_members;
    std::unique_ptr<CodePaneImpl> m_pane;
};

} // namespace ide
