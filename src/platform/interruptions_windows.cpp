// Interruptions on Windows: the console's control events (Ctrl+C, Ctrl+Break,
// the console closing, logoff, shutdown) end the process at once unless held;
// a held one is noted, and the process ends when the last hold does. The
// handler runs on a thread of its own; a lock keeps it and the holds in step.
#include "platform/interruptions.h"

#include "platform/win32_api.h"

#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

// What Windows ends a process with when it is interrupted from its console.
constexpr UINT kInterruptedExit = 0xC000013A; // STATUS_CONTROL_C_EXIT

SRWLOCK g_lock = SRWLOCK_INIT;
int g_holds = 0;          // under g_lock
DWORD g_pending = MAXDWORD; // the event noted while held (under g_lock); MAXDWORD: none
// What an interruption removes, the newest last (under g_lock); an empty one is free.
std::vector<std::wstring> g_removals(4);

[[noreturn]] void End() {
    for (auto removal = g_removals.rbegin(); removal != g_removals.rend(); ++removal)
        if (!removal->empty() && !::DeleteFileW(removal->c_str())) ::RemoveDirectoryW(removal->c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    ::ExitProcess(kInterruptedExit);
}

BOOL WINAPI OnControlEvent(DWORD event) {
    ::AcquireSRWLockExclusive(&g_lock);
    if (g_holds == 0) End(); // the other threads are stopped before they could take the lock
    if (g_pending == MAXDWORD) g_pending = event;
    ::ReleaseSRWLockExclusive(&g_lock);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // The console closing, a logoff or a shutdown end the process once the
    // handler returns: it waits instead, for the hold to end the process.
    ::Sleep(INFINITE);
    return TRUE;
}

} // namespace

void InstallInterruptionHandling() {
    // A process started with Ctrl+C ignored (as a background job is) is not called for it either.
    ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

RemovedIfInterrupted::RemovedIfInterrupted(const std::filesystem::path& path) {
    ::AcquireSRWLockExclusive(&g_lock);
    int top = -1;
    for (int i = 0; i < static_cast<int>(g_removals.size()); ++i)
        if (!g_removals[i].empty()) top = i;
    if (top + 1 < static_cast<int>(g_removals.size())) {
        m_slot = top + 1;
        g_removals[m_slot] = path.native();
    }
    ::ReleaseSRWLockExclusive(&g_lock);
}

RemovedIfInterrupted::~RemovedIfInterrupted() {
    if (m_slot < 0) return;
    ::AcquireSRWLockExclusive(&g_lock);
    g_removals[m_slot].clear();
    ::ReleaseSRWLockExclusive(&g_lock);
}

// The console's handler runs on a thread of its own; helper threads take no part.
HelperThreadsIgnoreInterruptions::HelperThreadsIgnoreInterruptions() : m_saved{} {}
HelperThreadsIgnoreInterruptions::~HelperThreadsIgnoreInterruptions() = default;

InterruptionHold::InterruptionHold() {
    ::AcquireSRWLockExclusive(&g_lock);
    ++g_holds;
    ::ReleaseSRWLockExclusive(&g_lock);
}

InterruptionHold::~InterruptionHold() {
    ::AcquireSRWLockExclusive(&g_lock);
    const bool last = --g_holds == 0;
    ::ReleaseSRWLockExclusive(&g_lock);
    if (last) EndIfInterrupted();
}

std::string InterruptionHold::Pending() const {
    ::AcquireSRWLockShared(&g_lock);
    const DWORD event = g_pending;
    ::ReleaseSRWLockShared(&g_lock);
    switch (event) {
    case MAXDWORD: return {};
    case CTRL_C_EVENT: return "Ctrl+C";
    case CTRL_BREAK_EVENT: return "Ctrl+Break";
    case CTRL_CLOSE_EVENT: return "the console closed";
    case CTRL_LOGOFF_EVENT: return "logoff";
    case CTRL_SHUTDOWN_EVENT: return "shutdown";
    default: return "console event " + std::to_string(event);
    }
}

void InterruptionHold::EndIfInterrupted() {
    if (!Pending().empty()) End();
}

} // namespace platform
