#pragma once
// A command over many modules worked on by several processes at once. Once the
// projects are loaded and the add-in connected, the run forks workers (which
// fork one another, as a tree, each ending after those it started), each
// with its share of the modules (shares of even size): a worker works on its
// modules exactly as the run would and sends back what became of each (the
// outcome, what it said on stderr, the new text). The run itself goes through
// the modules in its own order and takes each module's result in its turn,
// so that what it says, and then writes, is what working on one module after
// another says and writes. A module whose worker ended without sending it is
// worked on by the run itself, as are the rest of that worker's share; then a
// failure (a crash, an error that ends the run) happens as it would have.
// Linux only; elsewhere the run works on one module after another.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "cli_message_box.h"
#include "codemodel/error_routine_calls.h"
#include "ide/ide.h"
#include "options.h"

namespace platform {
class HelperPool;
}

namespace cli {

class Session;

// How many processes a run over `modules` modules works in: -j, else
// QZADDIN_JOBS, else the processors; 1 when it must work alone (questions
// asked at a terminal, a single module, a platform without fork).
int JobsFor(const Options& options, const CliMessageBox::Options& box, size_t modules);
// -j, else QZADDIN_JOBS, else the processors (1 where the run works alone): also
// the threads that read a project's module files while it loads.
int JobsWanted(const Options& options);

// What a worker made of one module: what the run's end reads of a module once worked on.
struct WorkedModule {
    CliMessageBox::Outcome outcome;
    std::string messages;               // what it said on stderr while working on it
    std::optional<std::string> newText; // NewText (writes.h) after the work
    std::string pastLimit;      // what routine_limits.h tells, when the outcome says a routine was past one
    AddIn::ErrorRoutineUse use; // of its code after the work
    std::string extra;          // what the command itself keeps of the module (PutText, RecordReader)
    std::optional<std::string> diff; // a dry run's: the module's diff (diff.h), when it changed
    uint64_t newLines = 0;           // LineCount (writes.h) of the new text
};

// The bytes of a command's own part of a result: numbers and texts one after the other.
void PutNumber(std::string& out, uint64_t n);
void PutText(std::string& out, const std::string& text);
// Reads them back in the same order; false when `in` ends first.
class RecordReader {
public:
    explicit RecordReader(std::string_view in) : m_in(in) {}
    bool Number(uint64_t& n);
    bool Text(std::string& text);
    size_t Taken() const { return m_at; }

private:
    std::string_view m_in;
    size_t m_at = 0;
};

// The result a worker sent for `component`; nullptr when the run worked on it itself. In a dry run its
// newText may be empty though the module changed: its diff then stands for it.
const WorkedModule* WorkedElsewhere(const ide::ComponentImpl& component);
// The new text of a module a worker worked on, to be staged: its bytes are not held here any longer (it
// still reads as changed).
std::string TakeNewText(const ide::ComponentImpl& component);
// The use of the error routines by a module a worker worked on (for UndefinedErrorRoutines).
std::optional<AddIn::ErrorRoutineUse> WorkedUse(const vbide::CodeModule& module);

class ModuleShares {
public:
    // What the command reads of each module after the work, beyond its new text.
    struct Wants {
        bool errorRoutineUse = false; // its use of the error routines (WorkedUse)
        bool diffs = false;           // its diff, for a dry run
    };
    // Forks the workers (none when `jobs` is 1).
    ModuleShares(Session& session, const std::vector<ide::ComponentImpl*>& modules, int jobs, Wants wants);
    // A worker unwound by an error ends here; the run stops the workers it still has.
    ~ModuleShares();
    ModuleShares(const ModuleShares&) = delete;
    ModuleShares& operator=(const ModuleShares&) = delete;

    // Before a module is worked on: true when this process does not work on it.
    // In a worker, a module of another share; in the run, one whose worker sent
    // its result, which is now told (its messages) and taken (`outcome`), and
    // the module's lines are let go.
    bool Elsewhere(ide::ComponentImpl& component, CliMessageBox::Outcome& outcome);
    // After this process worked on a module: a worker sends its result, with `extra`.
    void Worked(ide::ComponentImpl& component, const CliMessageBox::Outcome& outcome, std::string extra = {});
    // After the last module: a worker ends here.
    void EndOfWork();
    // In the run: whether workers took shares of the modules (false in a worker, and in a run alone).
    bool Shared() const { return m_self < 0 && !m_workers.empty(); }

private:
    struct Worker {
        pid_t pid = -1;
        int fd = -1;         // the run: the read end of its results; the worker: the write end
        std::string pending; // the run: bytes read, from `taken` on not yet taken
        size_t taken = 0;
        // The run, in a dry run: the results read, by module index, not yet taken. The run keeps each to
        // its end: made as it comes in, its bytes are not held twice while it waits for its turn.
        std::deque<std::pair<uint64_t, WorkedModule>> decoded;
        bool ended = false; // the run: no more results come from it
    };
    // The run: waits for the next result of `worker`, that of module `index`; false
    // when the worker ended first or sent another (it is then stopped).
    bool Receive(Worker& worker, size_t index, WorkedModule& result);
    void Stop(Worker& worker);
    // A worker: ends with `code` once the workers it started have ended.
    [[noreturn]] void ExitWorker(int code);

    Session& m_session;
    std::vector<Worker> m_workers;
    std::vector<size_t> m_owner; // the worker of each module, by its place in the list
    std::vector<ide::ComponentImpl*> m_modules;
    Wants m_wants;
    // A dry run whose files are one module's each sends a diff in place of the new text: nothing compares
    // texts then, and the diff is all it shows.
    bool m_diffsAlone = false;
    int m_self = -1;               // this process's worker number; -1 in the run
    std::vector<pid_t> m_children; // a worker: the workers it started
    int m_capture = -1;            // a worker: its stderr, kept in memory
    size_t m_letGo = 0;            // the run: modules whose lines it let go
    // The run: lets the lines of the modules worked elsewhere go, until the work is done.
    std::unique_ptr<platform::HelperPool> m_letGoThread;
    std::atomic<bool> m_workDone{false};
};

} // namespace cli
