// Interruptions on POSIX: SIGINT, SIGHUP and SIGTERM end the process at once
// unless held; a held one is noted and delivered again when the hold ends.
#include "platform/interruptions.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include <pthread.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kInterruptions[] = {SIGINT, SIGHUP, SIGTERM};

std::atomic<int> g_holds{0};
std::atomic<int> g_pending{0}; // the signal noted while held; 0: none

// What an interruption removes, kept where a signal handler may read it: a
// slot's path is whole once its state is kReady.
constexpr int kFree = 0, kTaken = 1, kReady = 2;
struct Removal {
    std::atomic<int> state{kFree};
    char path[4096];
};
Removal g_removals[4];

// Async-signal-safe: unlink() and rmdir() only.
void RemoveWhatIsOurs() {
    for (int i = static_cast<int>(std::size(g_removals)) - 1; i >= 0; --i)
        if (g_removals[i].state.load() == kReady && ::unlink(g_removals[i].path) != 0) ::rmdir(g_removals[i].path);
}

// Ends the process by `signal` as if no handler were installed, so that the
// shell that started it sees what ended it.
void EndBy(int signal) {
    RemoveWhatIsOurs();
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
}

void OnInterruption(int signal) {
    // Async-signal-safe only: atomics, signal(), raise().
    if (g_holds.load() == 0) EndBy(signal);
    int none = 0;
    g_pending.compare_exchange_strong(none, signal);
    // The last hold may have ended meanwhile, before it could see the note.
    if (g_holds.load() == 0) EndBy(signal);
}

} // namespace

void InstallInterruptionHandling() {
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    for (int signal : kInterruptions) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (int signal : kInterruptions) {
        struct sigaction previous {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
    // A reader that goes away (`qzaddin tidy x.vbp | head`) must not end the
    // run between two files it writes, and a result beyond `ulimit -f` fails
    // its write ("File too large") instead of killing the run.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

RemovedIfInterrupted::RemovedIfInterrupted(const std::filesystem::path& path) {
    const std::string& text = path.native();
    // The newest above all others, as the removal goes from the top down.
    int top = -1;
    for (int i = 0; i < static_cast<int>(std::size(g_removals)); ++i)
        if (g_removals[i].state.load() != kFree) top = i;
    if (top + 1 == static_cast<int>(std::size(g_removals)) || text.size() >= sizeof(Removal::path)) return;
    m_slot = top + 1;
    g_removals[m_slot].state.store(kTaken);
    std::memcpy(g_removals[m_slot].path, text.c_str(), text.size() + 1);
    g_removals[m_slot].state.store(kReady);
}

RemovedIfInterrupted::~RemovedIfInterrupted() {
    if (m_slot >= 0) g_removals[m_slot].state.store(kFree);
}

HelperThreadsIgnoreInterruptions::HelperThreadsIgnoreInterruptions() {
    static_assert(sizeof(sigset_t) <= sizeof(m_saved));
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kInterruptions) sigaddset(&set, signal);
    ::pthread_sigmask(SIG_BLOCK, &set, reinterpret_cast<sigset_t*>(m_saved));
}

HelperThreadsIgnoreInterruptions::~HelperThreadsIgnoreInterruptions() {
    ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(m_saved), nullptr);
}

InterruptionHold::InterruptionHold() { ++g_holds; }

InterruptionHold::~InterruptionHold() {
    if (--g_holds == 0) EndIfInterrupted();
}

std::string InterruptionHold::Pending() const {
    const int signal = g_pending.load();
    if (signal == 0) return {};
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGTERM: return "SIGTERM";
    default: return "signal " + std::to_string(signal);
    }
}

void InterruptionHold::EndIfInterrupted() {
    const int signal = g_pending.load();
    if (signal == 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    EndBy(signal);
}

} // namespace platform
