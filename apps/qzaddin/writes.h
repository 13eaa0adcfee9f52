#pragma once
// The end of a command that changed code: each module whose part of the
// command succeeded is written (or, with --dry-run, shown as a diff); a
// module whose part failed keeps its file exactly as it was.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_message_box.h"
#include "ide/ide.h"
#include "options.h"

namespace cli {

class Session;
class WriteBoundary;

// Lines of a file's text as an editor numbers them (a last line without a line end counts).
size_t LineCount(std::string_view text);

using Outcomes = std::map<const ide::ComponentImpl*, CliMessageBox::Outcome>;

// The bytes saving would write, when they differ from the file's; built once.
std::optional<std::string> NewText(const ide::ComponentImpl& component);

// The plan: what the end of a command does with one module. Made one module
// at a time, so that only one new text is held at once.
struct ModulePlan {
    enum class Kind { Unchanged, Refused, Write, Outside };
    Kind kind = Kind::Unchanged;
    std::string label;                // the file as the user named it
    std::string pastLimit;            // Refused: why, when a routine was past what can be written
    std::string copiesDiffer;         // Refused: why, when the projects that share the file disagree
    bool leftAsItWas = false;         // Refused: its part failed or changed it, so the file's refusal is told
    std::optional<std::string> after; // Write: the new bytes
    std::string counts;               // Write: "(12 -> 14 lines)"
    std::string outside; // Outside: where the file lies outside of; it would be written otherwise
};
// What the plan of a module a worker worked on does with the worker's new text.
enum class WorkedText {
    Copy,        // copies it, leaving it for later plans
    TakeToWrite, // takes it when the plan writes (it still reads as changed)
};
// `boundary`: what the run may write (nullptr: anything).
ModulePlan PlanModule(ide::ComponentImpl& component, const Outcomes& outcomes, const WriteBoundary* boundary,
                      WorkedText workedText = WorkedText::Copy);
// The warning for a plan of kind Outside; `ending` says what becomes of the file.
void WarnOutside(Session& session, const ModulePlan& plan, const std::string& ending);

// The modules one entry per file, in their order: a file that several projects
// load is one entry of every project's copy, worked on in each and written once.
using FileCopies = std::vector<ide::ComponentImpl*>;
std::vector<FileCopies> ByFile(const std::vector<ide::ComponentImpl*>& modules);
// The plan of a file from each of its copies: theirs when they agree, else
// refused (one project's result would undo another's). The first copy's component writes it.
ModulePlan PlanFile(const FileCopies& copies, const Outcomes& outcomes, const WriteBoundary* boundary);

// The report: the refusals and the exit code of a command's end.
class EndReport {
public:
    // "qzaddin: message" on stderr; the command ends with exit 4.
    void Refuse(const std::string& message);
    // A refused module's lines, `notWritten` telling what becomes of its file.
    void Refused(const ModulePlan& plan, const std::string& notWritten);
    int Code() const { return m_code; }

private:
    int m_code = 0;
};

class GroupCommit;

// A writing run whose modules workers share: the file of each module is
// staged (written beside its target and handed to the flush) as soon as its
// result is taken, while the workers go on with the rest, and FinishWrites
// takes each where it comes in the files' order, telling what it would have
// told had it staged it then. Only a file that nothing but its own module
// decides is staged early (not one that several projects load). Once a file
// is staged an interruption no longer ends the run at once: the run ends at
// the next module, having taken its temporaries back and written nothing.
class WritesAhead {
public:
    // `early`: whether to stage early at all (a run that works alone does not).
    WritesAhead(const Session& session, const std::vector<ide::ComponentImpl*>& modules, bool early);
    ~WritesAhead();
    WritesAhead(const WritesAhead&) = delete;
    WritesAhead& operator=(const WritesAhead&) = delete;

    // After the outcome of `component` is known: stages its file when the plan writes it.
    void Worked(ide::ComponentImpl& component, const Outcomes& outcomes);
    // Before each module: once a file is staged, an interruption ends the run here.
    void EndIfInterrupted(Session& session);

private:
    friend int FinishWrites(Session&, const std::vector<ide::ComponentImpl*>&, const Outcomes&,
                            const Options&, WritesAhead*);
    // What staging a file early came to: "" when staged, else the refusal FinishWrites tells in its place.
    struct Early {
        std::string refusal;
    };
    const WriteBoundary* m_boundary;
    std::vector<FileCopies> m_files;                     // ByFile of the modules
    std::map<const ide::ComponentImpl*, size_t> m_alone; // a module whose file is its own: the file's place
    std::map<size_t, Early> m_early;                     // by the file's place
    std::unique_ptr<GroupCommit> m_commit;               // made at the first file staged
};

// Returns the exit code: 4 when a module failed, was refused or could not be
// written; else 0. With --dry-run, --check or a module from stdin it writes
// nothing and leaves the ending to FinishWithoutWriting (preview.h). `ahead`:
// the files staged while the modules were worked on, if any.
int FinishWrites(Session& session, const std::vector<ide::ComponentImpl*>& modules, const Outcomes& outcomes,
                 const Options& options, WritesAhead* ahead = nullptr);

} // namespace cli
