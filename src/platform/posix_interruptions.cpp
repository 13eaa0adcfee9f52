// Interruptions on POSIX: SIGINT, SIGHUP and SIGTERM end the process at once
// unless held; a held one is noted and delivered again when the hold ends.
#include "platform/interruptions.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include <pthread.h>

namespace platform {
namespace {

constexpr int kInterruptions[] = {SIGINT, SIGHUP, SIGTERM};

std::atomic<int> g_holds{0};
std::atomic<int> g_pending{0}; // the signal noted while held; 0: none

// Ends the process by `signal` as if no handler were installed, so that the
// shell that started it sees what ended it.
void EndBy(int signal) {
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
