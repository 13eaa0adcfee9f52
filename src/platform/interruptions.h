#pragma once
// Interruptions of a run by its user or the system: Ctrl-C, a terminal that
// closes, a request to end (SIGINT, SIGHUP, SIGTERM; the console's control
// events on Windows). An interruption ends the process at once, except while
// an InterruptionHold lives: a run holds them while it has files half
// written, so that it can finish them or take them back before it ends.
#include <string>

namespace platform {

// Installs the handling once, at the start of the process. Failures of writes
// (a reader that went away, a file size limit) also come back from the write
// as errors instead of ending the process.
void InstallInterruptionHandling();

class InterruptionHold {
public:
    InterruptionHold();
    // Ends the process as a noted interruption would have (after the last hold).
    ~InterruptionHold();
    InterruptionHold(const InterruptionHold&) = delete;
    InterruptionHold& operator=(const InterruptionHold&) = delete;

    // The interruption that came while held ("SIGINT"); "" when none came.
    std::string Pending() const;
    // Lets a noted interruption end the process now (standard output flushed first).
    void EndIfInterrupted();
};

// While one lives, threads started by this thread take no interruptions, so
// that every interruption reaches a thread that can see a hold's note at once
// (a helper thread that flushes files would note it only when it runs next).
class HelperThreadsIgnoreInterruptions {
public:
    HelperThreadsIgnoreInterruptions();
    ~HelperThreadsIgnoreInterruptions();
    HelperThreadsIgnoreInterruptions(const HelperThreadsIgnoreInterruptions&) = delete;
    HelperThreadsIgnoreInterruptions& operator=(const HelperThreadsIgnoreInterruptions&) = delete;

private:
    unsigned char m_saved[128]; // the thread's own mask, as it was (a sigset_t on POSIX)
};

} // namespace platform
