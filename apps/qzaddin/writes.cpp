#include "writes.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli_error.h"
#include "diff.h"
#include "errors/vb_error.h"
#include "file_key.h"
#include "ide/module_file.h"
#include "ide/text_lines.h"
#include "platform/atomic_writes.h"
#include "platform/helper_pool.h"
#include "platform/interruptions.h"
#include "preview.h"
#include "routine_limits.h"
#include "session.h"
#include "test_stops.h"
#include "text_encoding.h"
#include "workers.h"

namespace cli {

std::optional<std::string> NewText(const ide::ComponentImpl& component) {
    if (const WorkedModule* worked = WorkedElsewhere(component)) return worked->newText;
    const ide::ModuleFile* file = component.File();
    if (!file || !component.Code() || component.Code()->EditCount() == file->savedEdits) return std::nullopt;
    std::string after = component.TextToSave();
    if (component.IsOriginalText(after)) return std::nullopt;
    return after;
}

size_t LineCount(std::string_view text) {
    return ide::CountLines(text);
}

ModulePlan PlanModule(ide::ComponentImpl& component, const Outcomes& outcomes, const WriteBoundary* boundary,
                      WorkedText workedText) {
    ModulePlan plan;
    plan.label = Session::FileLabel(component);
    const auto outcome = outcomes.find(&component);
    if (outcome != outcomes.end() && !outcome->second.Ok()) {
        plan.kind = ModulePlan::Kind::Refused;
        // What a worker found of the module, or else what it holds here.
        if (const WorkedModule* worked = WorkedElsewhere(component))
            plan.pastLimit = worked->pastLimit;
        else if (outcome->second.nestingTooDeep)
            plan.pastLimit = NestingTooDeepText(component);
        else if (outcome->second.numberFieldFull)
            plan.pastLimit = NumberFieldFullText(component);
        plan.leftAsItWas = outcome->second.failed || NewText(component);
        return plan;
    }
    const WorkedModule* worked = WorkedElsewhere(component);
    if (!worked) plan.after = NewText(component);
    if (worked ? !worked->newText : !plan.after) return plan;
    plan.kind = ModulePlan::Kind::Write;
    if (boundary) {
        plan.outside = boundary->OutsideOf(component.SourcePath());
        if (!plan.outside.empty()) plan.kind = ModulePlan::Kind::Outside;
    }
    plan.counts = "(" + std::to_string(component.OriginalLineCount()) + " -> " +
                  std::to_string(worked ? worked->newLines : LineCount(*plan.after)) + " lines)";
    if (worked)
        plan.after = workedText == WorkedText::TakeToWrite && plan.kind == ModulePlan::Kind::Write
                         ? TakeNewText(component)
                         : *worked->newText;
    return plan;
}

void WarnOutside(Session& session, const ModulePlan& plan, const std::string& ending) {
    session.Warn(plan.label + ": lies " + plan.outside + "; " + ending + " (--allow-outside writes it)");
}

std::vector<FileCopies> ByFile(const std::vector<ide::ComponentImpl*>& modules) {
    std::vector<FileCopies> files;
    files.reserve(modules.size());
    const bool oneProject = std::all_of(modules.begin(), modules.end(), [&](ide::ComponentImpl* c) {
        return &c->Project() == &modules.front()->Project();
    });
    if (oneProject) { // its modules have a file each
        for (ide::ComponentImpl* component : modules)
            files.push_back({component});
        return files;
    }
    std::map<std::filesystem::path, size_t> byPath;
    for (ide::ComponentImpl* component : modules) {
        if (!component->File()) {
            files.push_back({component});
            continue;
        }
        std::error_code ec;
        std::filesystem::path path = FileKey(component->SourcePath(), ec);
        if (ec) path = component->SourcePath();
        auto [it, fresh] = byPath.try_emplace(std::move(path), files.size());
        if (fresh)
            files.push_back({component});
        else
            files[it->second].push_back(component);
    }
    return files;
}

ModulePlan PlanFile(const FileCopies& copies, const Outcomes& outcomes, const WriteBoundary* boundary) {
    ModulePlan plan = PlanModule(*copies.front(), outcomes, boundary);
    for (size_t i = 1; i < copies.size() && plan.kind != ModulePlan::Kind::Refused; ++i) {
        ModulePlan copy = PlanModule(*copies[i], outcomes, boundary);
        if (copy.kind == ModulePlan::Kind::Refused) {
            copy.label = std::move(plan.label);
            return copy;
        }
        if (copy.after == plan.after) continue;
        std::string projects;
        for (size_t p = 0; p < copies.size(); ++p)
            projects += (p == 0                   ? ""
                         : p + 1 == copies.size() ? " and "
                                                  : ", ") +
                        DisplayText(copies[p]->Project().Name());
        ModulePlan refused;
        refused.kind = ModulePlan::Kind::Refused;
        refused.label = std::move(plan.label);
        refused.copiesDiffer = "the projects " + projects + " would change it differently";
        return refused;
    }
    return plan;
}

void EndReport::Refuse(const std::string& message) {
    // The code is only ever raised to Refused, so later successes cannot hide an earlier refusal.
    m_code = exitcode::Refused;
    std::fprintf(stderr, "qzaddin: %s\n", message.c_str());
}

void EndReport::Refused(const ModulePlan& plan, const std::string& notWritten) {
    m_code = exitcode::Refused;
    if (!plan.pastLimit.empty()) Refuse(plan.label + ": " + plan.pastLimit);
    if (!plan.copiesDiffer.empty()) Refuse(plan.label + ": " + plan.copiesDiffer + "; " + notWritten);
    if (plan.leftAsItWas) Refuse(plan.label + ": " + notWritten);
}

namespace {

void TellInterruptedBeforeWriting(const std::string& signal) {
    std::fflush(stdout);
    std::fprintf(stderr, "qzaddin: interrupted (%s) before writing; nothing written\n", signal.c_str());
}

} // namespace

// The commit: the changed files written all or nothing for an interruption
// (Ctrl-C). One that comes while they are staged takes the temporaries back
// and writes nothing; one that comes while they are renamed waits until every
// file is, and the folders are flushed. Staged files are handed to the flush
// in groups, each while the next is staged; they are renamed in the files'
// order, whatever the order they were staged in. Files are staged by a few
// threads of the commit's own while the run takes the next results, or plans
// the next files.
class GroupCommit {
public:
    GroupCommit() = default;
    // The staging threads are done before the temporaries go, and the hold ends.
    ~GroupCommit() {
        if (m_stager) m_stager->Wait();
    }
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    std::string Interruption() const { return m_hold.Pending(); }

    // Stages the new file of the `place`th file, whose module is `component`; false when an interruption
    // came, and nothing more may be staged. A file that cannot be staged leaves its refusal in `refusal`.
    bool Stage(ide::ComponentImpl& component, ModulePlan&& plan, size_t place, std::string& refusal) {
        if (!Interruption().empty()) return false;
        try {
            component.StageSave(m_writes, *plan.after);
            plan.after.reset(); // on the disk now: the rename needs none of it
            std::unique_lock<std::mutex> lock(m_mutex);
            m_staged.push_back({&component, std::move(plan.label), std::move(plan.counts), place});
            const bool flush = m_staged.size() % kFlushGroup == 0;
            lock.unlock();
            if (flush) m_writes.StartFlush();
        } catch (const vb::Error& e) {
            refusal = DisplayText(e.Description());
        }
        return true;
    }
    // Stage on a staging thread; `refusal` is written there and may be read once Staged has returned.
    // Until then nothing else touches `component`.
    void StageAside(ide::ComponentImpl& component, ModulePlan&& plan, size_t place, std::string& refusal) {
        if (!m_stager) m_stager = std::make_unique<platform::HelperPool>(kStagers);
        auto job = [this, &component, plan = std::make_shared<ModulePlan>(std::move(plan)), place, &refusal] {
            try {
                Stage(component, std::move(*plan), place, refusal);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_failure) m_failure = std::current_exception();
            }
        };
        m_stager->Post<platform::HelperThreadsIgnoreInterruptions>(std::move(job));
    }
    // Returns once only a few files staged aside wait for a stager: each waiting holds its new text.
    void FewWaiting() {
        if (m_stager) m_stager->WaitUntilAtMost(2 * kStagers);
    }
    // Returns once every file staged aside is, with the failure of any beyond a refusal.
    void Staged() {
        if (m_stager) m_stager->Wait();
        if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

    // Renames every staged file into place, telling each ("written", unless
    // `quiet`); false, having written nothing, when an interruption came first.
    bool Commit(EndReport& report, const Terminal& term, bool quiet) {
        Staged();
        m_writes.StartFlush();
        if (!m_staged.empty()) Session::Stop(StopPoint::BeforeRename);
        if (const std::string signal = Interruption(); !signal.empty()) {
            TellInterruptedBeforeWriting(signal);
            return false; // the hold ends the process by the signal once the temporaries are gone
        }
        std::stable_sort(m_staged.begin(), m_staged.end(),
                         [](const Entry& a, const Entry& b) { return a.place < b.place; });
        // The first renamed here, once the group is durable; the others on the threads, many at once.
        m_writes.MakeDurable();
        std::vector<std::string> refusals(m_staged.size());
        for (size_t i = 0; i < m_staged.size(); ++i) {
            if (i == 0 || kStagers == 1) {
                CommitOne(i, refusals[i]);
                if (i == 0) Session::Stop(StopPoint::AfterOneRename);
                continue;
            }
            if (!m_stager) m_stager = std::make_unique<platform::HelperPool>(kStagers);
            m_stager->Post<platform::HelperThreadsIgnoreInterruptions>([this, i, &refusals] {
                try {
                    CommitOne(i, refusals[i]);
                } catch (...) {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    if (!m_failure) m_failure = std::current_exception();
                }
            });
        }
        Staged();
        // Told in the files' order.
        for (size_t i = 0; i < m_staged.size(); ++i) {
            if (refusals[i].empty()) {
                if (!quiet)
                    std::printf("%s %s %s\n", Paint("written", Color::Green, term.stdoutColor).c_str(),
                                m_staged[i].label.c_str(), m_staged[i].counts.c_str());
                continue;
            }
            std::fflush(stdout);
            report.Refuse(refusals[i]);
        }
        // Only then is what was told written on the disk.
        try {
            m_writes.FlushFolders();
        } catch (const std::exception& e) {
            std::fflush(stdout);
            report.Refuse(DisplayText(e.what()) + "; the files told written may not outlast a power loss");
        }
        return true;
    }

private:
    // Renames the `i`th staged file into place; `refusal` says why it could not be.
    void CommitOne(size_t i, std::string& refusal) {
        try {
            m_staged[i].component->CommitSave(m_writes);
        } catch (const vb::Error& e) {
            refusal = DisplayText(e.Description());
        }
    }

    static constexpr size_t kFlushGroup = 64;
#if defined(_WIN32)
    // There files are staged and renamed by one thread at a time.
    static constexpr size_t kStagers = 1;
#else
    // Creating the temporaries in one folder, and renaming them, takes turns at its lock; the rest does not.
    static constexpr size_t kStagers = 4;
#endif
    struct Entry {
        ide::ComponentImpl* component;
        std::string label;
        std::string counts;
        size_t place; // of its file, among the run's
    };
    // The hold outlives the writes, whose end takes back what was not renamed.
    platform::InterruptionHold m_hold;
    platform::AtomicWrites m_writes;
    std::mutex m_mutex; // over the list and the failure, while files are staged aside
    std::vector<Entry> m_staged;
    std::exception_ptr m_failure;                   // of a file staged aside, beyond a refusal
    std::unique_ptr<platform::HelperPool> m_stager; // the staging threads, once they are wanted
};

WritesAhead::WritesAhead(const Session& session, const std::vector<ide::ComponentImpl*>& modules, bool early)
    : m_boundary(session.Boundary()) {
    if (!early) return;
    m_files = ByFile(modules);
    for (size_t place = 0; place < m_files.size(); ++place)
        if (m_files[place].size() == 1) m_alone.emplace(m_files[place].front(), place);
}

WritesAhead::~WritesAhead() = default;

void WritesAhead::Worked(ide::ComponentImpl& component, const Outcomes& outcomes) {
    const auto alone = m_alone.find(&component);
    if (alone == m_alone.end()) return;
    // A plan that writes has the worker's new text, staged next: nothing reads it again.
    ModulePlan plan = PlanModule(component, outcomes, m_boundary, WorkedText::TakeToWrite);
    // Anything else is told, in its place, by FinishWrites.
    if (plan.kind != ModulePlan::Kind::Write) return;
    const bool first = !m_commit;
    if (first) m_commit = std::make_unique<GroupCommit>();
    m_commit->StageAside(component, std::move(plan), alone->second, m_early[alone->second].refusal);
    if (first) Session::Stop(StopPoint::WhileWorking);
}

void WritesAhead::EndIfInterrupted(Session& session) {
    if (!m_commit) return;
    const std::string signal = m_commit->Interruption();
    if (signal.empty()) return;
    session.Progress().Clear();
    TellInterruptedBeforeWriting(signal);
    m_commit.reset(); // its temporaries go, and then its hold ends the process by the signal
}

int FinishWrites(Session& session, const std::vector<ide::ComponentImpl*>& modules, const Outcomes& outcomes,
                 const Options& options, WritesAhead* ahead) {
    if (options.WritesNothing() || options.FromStdin())
        return FinishWithoutWriting(session, modules, outcomes, options);
    session.Progress().Clear();
    EndReport report;
    std::unique_ptr<GroupCommit> commit;
    if (ahead) commit = std::move(ahead->m_commit);
    if (!commit) commit = std::make_unique<GroupCommit>();
    commit->Staged();
    Session::Stop(StopPoint::BeforeWrite);
    const std::vector<FileCopies> files =
        ahead && !ahead->m_files.empty() ? std::move(ahead->m_files) : ByFile(modules);
    // The files are staged by the commit's threads while the next are planned; what is told of each is
    // told once they are all staged, in the files' order.
    std::deque<std::string> refusals; // of staging, by the file staged
    std::vector<std::function<void()>> told;
    int changed = 0;
    for (size_t place = 0; place < files.size(); ++place) {
        if (ahead) {
            if (const auto early = ahead->m_early.find(place); early != ahead->m_early.end()) {
                ++changed;
                told.push_back([&report, &refusal = early->second.refusal] {
                    if (!refusal.empty()) report.Refuse(refusal);
                });
                continue;
            }
        }
        const FileCopies& copies = files[place];
        ModulePlan plan = PlanFile(copies, outcomes, session.Boundary());
        if (plan.kind == ModulePlan::Kind::Refused)
            told.push_back(
                [&report, plan] { report.Refused(plan, "not written; the file is left as it was"); });
        if (plan.kind == ModulePlan::Kind::Outside) {
            plan.after.reset();
            told.push_back([&session, plan] { WarnOutside(session, plan, "not written"); });
        }
        if (plan.kind != ModulePlan::Kind::Write) continue;
        ++changed;
        if (!commit->Interruption().empty()) break;
        commit->FewWaiting();
        std::string& refusal = refusals.emplace_back();
        commit->StageAside(*copies.front(), std::move(plan), place, refusal);
        told.push_back([&report, &refusal] {
            if (!refusal.empty()) report.Refuse(refusal);
        });
    }
    commit->Staged();
    for (const std::function<void()>& tell : told)
        tell();
    if (!commit->Commit(report, session.Term(), options.quiet)) return exitcode::Refused;
    if (changed == 0 && !options.quiet) std::fprintf(stderr, "qzaddin: no file changed\n");
    if (const std::string signal = commit->Interruption(); !signal.empty())
        std::fprintf(stderr, "qzaddin: interrupted (%s) while writing; every file was written first\n",
                     signal.c_str());
    std::fflush(stdout);
    return report.Code();
}

} // namespace cli
