#pragma once
// Interruptions of a run by its user or the system: Ctrl-C, a terminal that
// closes, a request to end (SIGINT, SIGHUP, SIGTERM; the console's control
// events on Windows). An interruption ends the process at once, except while
// an InterruptionHold lives: a run holds them while it has files half
// written, so that it can finish them or take them back before it ends.
#include <filesystem>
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

// For the life of the object, a file or an empty folder of the run's own (a
// private copy of its input) that an interruption takes away as it ends the
// process; otherwise its owner removes it. Those made last go first, so that a
// file goes before the folder that holds it. A few at a time, made on one
// thread: beyond them, one is left to its owner alone.
class RemovedIfInterrupted {
public:
    explicit RemovedIfInterrupted(const std::filesystem::path& path);
    ~RemovedIfInterrupted();
    RemovedIfInterrupted(const RemovedIfInterrupted&) = delete;
    RemovedIfInterrupted& operator=(const RemovedIfInterrupted&) = delete;

private:
    int m_slot = -1; // where the path is kept for the interruption; -1: nowhere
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
