#pragma once
// The end of a command that changed code: each module whose part of the
// command succeeded is written (or, with --dry-run, shown as a diff); a
// module whose part failed keeps its file exactly as it was.
#include <map>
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
// `boundary`: what the run may write (nullptr: anything).
ModulePlan PlanModule(ide::ComponentImpl& component, const Outcomes& outcomes, const WriteBoundary* boundary);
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

// Returns the exit code: 4 when a module failed, was refused or could not be
// written; else 0. With --dry-run, --check or a module from stdin it writes
// nothing and leaves the ending to FinishWithoutWriting (preview.h).
int FinishWrites(Session& session, const std::vector<ide::ComponentImpl*>& modules, const Outcomes& outcomes,
                 const Options& options);

} // namespace cli
