#include "workers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <thread>

#include "diff.h"
#include "errors/vb_error.h"
#include "platform/helper_pool.h"
#include "platform/interruptions.h"
#include "routine_limits.h"
#include "session.h"
#include "settings/globals.h"
#include "writes.h"

#if defined(__linux__)
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace cli {
namespace {

// The results the run took from its workers, for the end of the command.
std::map<const ide::ComponentImpl*, WorkedModule>& Results() {
    static std::map<const ide::ComponentImpl*, WorkedModule> results;
    return results;
}

std::map<const vbide::CodeModule*, AddIn::ErrorRoutineUse>& Uses() {
    static std::map<const vbide::CodeModule*, AddIn::ErrorRoutineUse> uses;
    return uses;
}

} // namespace

void PutNumber(std::string& out, uint64_t n) {
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
}

void PutText(std::string& out, const std::string& text) {
    PutNumber(out, text.size());
    out += text;
}

bool RecordReader::Number(uint64_t& n) {
    if (m_in.size() - m_at < sizeof n) return false;
    std::memcpy(&n, m_in.data() + m_at, sizeof n);
    m_at += sizeof n;
    return true;
}

bool RecordReader::Text(std::string& text) {
    uint64_t size = 0;
    if (!Number(size) || m_in.size() - m_at < size) return false;
    text.assign(m_in.data() + m_at, size);
    m_at += size;
    return true;
}

const WorkedModule* WorkedElsewhere(const ide::ComponentImpl& component) {
    const auto it = Results().find(&component);
    return it == Results().end() ? nullptr : &it->second;
}

std::string TakeNewText(const ide::ComponentImpl& component) {
    std::string text;
    const auto it = Results().find(&component);
    if (it != Results().end() && it->second.newText) text.swap(*it->second.newText);
    return text;
}

std::optional<AddIn::ErrorRoutineUse> WorkedUse(const vbide::CodeModule& module) {
    const auto it = Uses().find(&module);
    if (it == Uses().end()) return std::nullopt;
    return it->second;
}

#if defined(__linux__)

namespace {

int ProcessorCount() {
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int>(count);
}

// The modules' shares, by their lines: the largest first, each to the worker with the fewest yet.
std::vector<size_t> Shares(const std::vector<ide::ComponentImpl*>& modules, size_t workers) {
    std::vector<size_t> order(modules.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return modules[a]->OriginalLineCount() > modules[b]->OriginalLineCount();
    });
    std::vector<size_t> load(workers, 0), owner(modules.size(), 0);
    for (size_t m : order) {
        const size_t least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        owner[m] = least;
        load[least] += modules[m]->OriginalLineCount() + 1;
    }
    return owner;
}

std::string Encode(size_t index, const WorkedModule& result) {
    std::string out;
    PutNumber(out, index);
    uint64_t flags = (result.outcome.failed ? 1u : 0u) | (result.outcome.refused ? 2u : 0u) |
                     (result.outcome.numberFieldFull ? 4u : 0u) | (result.newText ? 8u : 0u) |
                     (result.diff ? 1024u : 0u) | (result.outcome.nestingTooDeep ? 2048u : 0u);
    for (size_t i = 0; i < 3; ++i) {
        if (result.use.called[i]) flags |= 16u << i;
        if (result.use.defined[i]) flags |= 128u << i;
    }
    PutNumber(out, flags);
    PutText(out, result.messages);
    PutText(out, result.newText ? *result.newText : std::string());
    PutText(out, result.pastLimit);
    PutText(out, result.extra);
    PutText(out, result.diff ? *result.diff : std::string());
    PutNumber(out, result.newLines);
    return out;
}

// A whole result from `in` at `at` (which then passes it); false when it has not all come yet.
bool Decode(std::string_view in, size_t& at, uint64_t& index, WorkedModule& result) {
    RecordReader reader(in.substr(at));
    uint64_t flags = 0;
    std::string newText, diff;
    if (!reader.Number(index) || !reader.Number(flags) || !reader.Text(result.messages) ||
        !reader.Text(newText) || !reader.Text(result.pastLimit) || !reader.Text(result.extra) ||
        !reader.Text(diff) || !reader.Number(result.newLines))
        return false;
    at += reader.Taken();
    result.outcome.failed = flags & 1u;
    result.outcome.refused = flags & 2u;
    result.outcome.numberFieldFull = flags & 4u;
    result.outcome.nestingTooDeep = flags & 2048u;
    if (flags & 8u) result.newText = std::move(newText);
    if (flags & 1024u) result.diff = std::move(diff);
    for (size_t i = 0; i < 3; ++i) {
        result.use.called[i] = flags & (16u << i);
        result.use.defined[i] = flags & (128u << i);
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// What a worker said on stderr since it was last emptied; then empty.
std::string TakeCaptured(int capture) {
    std::fflush(stderr);
    std::string text;
    const off_t size = ::lseek(capture, 0, SEEK_CUR);
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::pread(capture, text.data() + got, text.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        text.resize(got);
    }
    (void)!::ftruncate(capture, 0);
    ::lseek(capture, 0, SEEK_SET);
    return text;
}

// Exit code of a worker unwound by an error: the run works on the module itself.
constexpr int kWorkerFailed = 70;
// Modules whose lines the run lets go between two returns of free pages to the system.
constexpr size_t kLetGoGroup = 64;
// Read from a worker at a time; its pipe is made as large, so that it seldom waits for the run.
constexpr size_t kChunk = 1 << 20;
// Bytes of results read from a worker ahead of their turn, beyond which it is not read until then.
constexpr size_t kReadAhead = 1 << 20;

} // namespace

int JobsWanted(const Options& options) {
    int jobs = options.jobs;
    if (jobs <= 0) {
        const char* given = std::getenv("QZADDIN_JOBS");
        jobs = given && *given ? std::atoi(given) : 0;
    }
    return jobs > 0 ? jobs : ProcessorCount();
}

int JobsFor(const Options& options, const CliMessageBox::Options& box, size_t modules) {
    // Questions asked at a terminal wait for their answer in turn.
    if (box.askOnTerminal && !box.assumeYes && !box.dryRun) return 1;
    return static_cast<int>(std::min<size_t>(static_cast<size_t>(JobsWanted(options)), modules));
}

ModuleShares::ModuleShares(Session& session, const std::vector<ide::ComponentImpl*>& modules, int jobs,
                           Wants wants)
    : m_session(session), m_modules(modules), m_wants(wants) {
    if (jobs <= 1 || modules.size() < 2) return;
    m_diffsAlone = wants.diffs && std::all_of(modules.begin(), modules.end(), [&](ide::ComponentImpl* c) {
                       return &c->Project() == &modules.front()->Project();
                   });
    m_owner = Shares(modules, static_cast<size_t>(jobs));
    std::vector<std::pair<int, int>> pipes;
    for (int w = 0; w < jobs; ++w) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) break;
        (void)::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(kChunk));
        pipes.emplace_back(ends[0], ends[1]);
    }
    // Without a pipe for every share, the run works alone.
    if (pipes.size() != static_cast<size_t>(jobs)) {
        for (auto [in, out] : pipes) {
            ::close(in);
            ::close(out);
        }
        m_owner.clear();
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    m_workers.resize(static_cast<size_t>(jobs));
    for (int w = 0; w < jobs; ++w)
        m_workers[static_cast<size_t>(w)].fd = pipes[static_cast<size_t>(w)].first;
    // Forking copies the whole run's memory map, a few milliseconds each: the workers fork one another
    // as a tree, so that the run itself forks only a few times and the rest happen side by side.
    int first = 0, end = jobs; // the workers this process still has to start
    while (first < end) {
        const int mid = first + (end - first) / 2;
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A worker, number `mid`, which starts those after it up to `end`: it ends with the process
            // that forked it, and says nothing itself.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(kWorkerFailed);
            if (m_self < 0)
                for (const Worker& worker : m_workers)
                    ::close(worker.fd);
            for (int other = 0; other < jobs; ++other)
                if (other < mid || other >= end) ::close(pipes[static_cast<size_t>(other)].second);
            m_self = mid;
            m_children.clear();
            first = mid + 1;
            continue;
        }
        if (m_self < 0) {
            Worker& worker = m_workers[static_cast<size_t>(mid)];
            worker.pid = pid;
            // No worker to be had: its share is the run's.
            worker.ended = pid < 0;
        } else if (pid > 0) {
            m_children.push_back(pid);
        }
        // Without a worker for [mid, end), its shares are those of the run.
        end = mid;
    }
    if (m_self < 0) {
        for (auto [in, out] : pipes)
            ::close(out);
        return;
    }
    for (int other = m_self + 1; other < jobs; ++other)
        ::close(pipes[static_cast<size_t>(other)].second);
    m_workers.assign(1, Worker{});
    m_workers.front().fd = pipes[static_cast<size_t>(m_self)].second;
    m_capture = ::memfd_create("qzaddin-worker-stderr", MFD_CLOEXEC);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (m_capture < 0 || null < 0 || ::dup2(null, STDOUT_FILENO) < 0 || ::dup2(m_capture, STDERR_FILENO) < 0)
        ExitWorker(kWorkerFailed);
    ::close(null);
    session.Progress().Silence();
}

ModuleShares::~ModuleShares() {
    if (m_self >= 0) {
        // Unwound by an error: the run works on this module itself, and meets the error there.
        ExitWorker(kWorkerFailed);
    }
    m_workDone = true;
    m_letGoThread.reset();
    for (Worker& worker : m_workers)
        Stop(worker);
}

void ModuleShares::Stop(Worker& worker) {
    std::string().swap(worker.pending); // its room too: the end of the command outlives the workers
    worker.taken = 0;
    worker.decoded.clear();
    if (worker.fd >= 0) ::close(worker.fd);
    worker.fd = -1;
    worker.ended = true;
    if (worker.pid > 0) {
        ::kill(worker.pid, SIGKILL);
        while (::waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        worker.pid = -1;
    }
}

void ModuleShares::ExitWorker(int code) {
    // The run sees the end of this worker's results at once; the workers it started go on with their
    // shares, and would end with it.
    ::close(m_workers.front().fd);
    for (const pid_t child : m_children)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    ::_exit(code);
}

bool ModuleShares::Elsewhere(ide::ComponentImpl& component, CliMessageBox::Outcome& outcome) {
    if (m_owner.empty()) return false;
    const size_t index =
        static_cast<size_t>(std::find(m_modules.begin(), m_modules.end(), &component) - m_modules.begin());
    if (index == m_modules.size()) return false;
    const size_t owner = m_owner[index];
    if (m_self >= 0) {
        if (owner != static_cast<size_t>(m_self)) return true;
        TakeCaptured(m_capture); // what came before the module is the run's to say
        return false;
    }
    Worker& worker = m_workers[owner];
    WorkedModule result;
    if (!Receive(worker, index, result)) return false;
    if (!result.messages.empty()) {
        m_session.Progress().Clear();
        std::fwrite(result.messages.data(), 1, result.messages.size(), stderr);
        std::fflush(stderr);
    }
    outcome = result.outcome;
    if (component.Code()) Uses()[component.Code()] = result.use;
    Results()[&component] = std::move(result);
    // The end of the command reads the module by its result alone: its lines need not be held beside it.
    // They are let go on a thread of the run's own, which nothing else waits for until the work ends; the
    // run touches the module's code no more until then.
    if (ide::CodeModuleImpl* code = component.Code()) {
        const bool trim = ++m_letGo % kLetGoGroup == 0;
        if (!m_letGoThread) m_letGoThread = std::make_unique<platform::HelperPool>(1);
        m_letGoThread->Post<platform::HelperThreadsIgnoreInterruptions>([this, code, trim] {
            // Once the work is done, what is left goes with the process.
            if (m_workDone) return;
            code->Load({});
#if defined(__GLIBC__)
            // Lines read by the loading threads were taken from their own heaps, which the new texts coming
            // in are not: the pages let go are given back now and then, so that the run's memory does not
            // grow.
            if (trim) ::malloc_trim(0);
#else
            (void)trim;
#endif
        });
    }
    return true;
}

bool ModuleShares::Receive(Worker& worker, size_t index, WorkedModule& result) {
    for (;;) {
        uint64_t sent = 0;
        bool got = false;
        if (!worker.decoded.empty()) {
            sent = worker.decoded.front().first;
            result = std::move(worker.decoded.front().second);
            worker.decoded.pop_front();
            got = true;
        } else if (Decode(worker.pending, worker.taken, sent, result)) {
            got = true;
            // Done with: the bytes before are dropped once they are the larger part.
            if (worker.taken > worker.pending.size() / 2) {
                worker.pending.erase(0, worker.taken);
                worker.taken = 0;
                // Results read far ahead grew it: the room they took is not held on to once they are taken.
                if (worker.pending.capacity() > 2 * (worker.pending.size() + kChunk))
                    worker.pending.shrink_to_fit();
            }
        }
        if (got) {
            if (sent == index) return true;
            // Not the module the run is at: the worker went another way, and the run goes on alone with its
            // share.
            Stop(worker);
            return false;
        }
        if (worker.ended) {
            Stop(worker);
            return false;
        }
        // Whatever any worker has sent, so that none waits on a full pipe while this one is awaited; but
        // one whose results wait for their turn already waits on its pipe, or they would pile up here.
        std::vector<pollfd> fds;
        std::vector<Worker*> live;
        for (Worker& w : m_workers) {
            if (w.ended || w.fd < 0) continue;
            if (&w != &worker && !m_wants.diffs && w.pending.size() - w.taken >= kReadAhead) continue;
            fds.push_back({w.fd, POLLIN, 0});
            live.push_back(&w);
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            Stop(worker);
            return false;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Worker& from = *live[i];
            const size_t had = from.pending.size();
            from.pending.resize(had + kChunk);
            const ssize_t n = ::read(from.fd, from.pending.data() + had, kChunk);
            from.pending.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
            // The end of its results, or of the worker: what came is still taken.
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) from.ended = true;
            // A new text waits in the buffer until it is staged and let go; a dry run's results stay.
            if (!m_wants.diffs) continue;
            for (;;) {
                uint64_t came = 0;
                WorkedModule made;
                if (!Decode(from.pending, from.taken, came, made)) break;
                from.decoded.emplace_back(came, std::move(made));
            }
            from.pending.erase(0, from.taken);
            from.taken = 0;
        }
    }
}

void ModuleShares::Worked(ide::ComponentImpl& component, const CliMessageBox::Outcome& outcome,
                          std::string extra) {
    if (m_self < 0) return;
    const size_t index =
        static_cast<size_t>(std::find(m_modules.begin(), m_modules.end(), &component) - m_modules.begin());
    WorkedModule result;
    result.outcome = outcome;
    result.messages = TakeCaptured(m_capture);
    result.extra = std::move(extra);
    result.newText = NewText(component);
    if (result.newText) result.newLines = LineCount(*result.newText);
    if (outcome.nestingTooDeep)
        result.pastLimit = NestingTooDeepText(component);
    else if (outcome.numberFieldFull)
        result.pastLimit = NumberFieldFullText(component);
    if (m_wants.errorRoutineUse && component.Code())
        result.use = AddIn::ErrorRoutineUseOf(*component.Code(), g_sRoutine);
    if (m_wants.diffs && result.newText) {
        try {
            result.diff =
                UnifiedDiff(Session::FileLabel(component), component.OriginalText(), *result.newText);
        } catch (const vb::Error&) {
            // The run meets the failure itself, when it reads the file for the diff.
        }
        if (result.diff && m_diffsAlone) std::string().swap(*result.newText);
    }
    if (!WriteAll(m_workers.front().fd, Encode(index, result))) ExitWorker(kWorkerFailed);
}

void ModuleShares::EndOfWork() {
    if (m_self >= 0) ExitWorker(0);
    // The end of the command reads the modules: the thread is done first, and lets go no more.
    m_workDone = true;
    m_letGoThread.reset();
    for (Worker& worker : m_workers)
        Stop(worker);
}

#else

int JobsWanted(const Options&) {
    return 1;
}

int JobsFor(const Options&, const CliMessageBox::Options&, size_t) {
    return 1;
}

ModuleShares::ModuleShares(Session& session, const std::vector<ide::ComponentImpl*>& modules, int, Wants)
    : m_session(session), m_modules(modules) {}
ModuleShares::~ModuleShares() = default;
bool ModuleShares::Elsewhere(ide::ComponentImpl&, CliMessageBox::Outcome&) {
    return false;
}
void ModuleShares::Worked(ide::ComponentImpl&, const CliMessageBox::Outcome&, std::string) {}
void ModuleShares::EndOfWork() {}
bool ModuleShares::Receive(Worker&, size_t, WorkedModule&) {
    return false;
}
void ModuleShares::Stop(Worker&) {}

#endif

} // namespace cli
