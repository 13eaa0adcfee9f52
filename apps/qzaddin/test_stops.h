#pragma once
// TEST HOOK: points of the write phase at which the end-to-end tests stop the
// process (SIGSTOP) to act on the files, or to signal it, in between, then let
// it go on (SIGCONT). The write phase calls the session's stop hook at each
// point; main installs the one the environment asks for, in-process tests
// their own, and a normal run has none.
#include <functional>

namespace cli {

enum class StopPoint {
    WhileWorking,  // "while-working": workers share the modules, and the run has staged its first file
    BeforeWrite,   // "before-write": the changed modules are known; nothing is renamed (or shown) yet
    BeforeRename,  // "before-rename": every changed file is staged and flushed; none is renamed
    AfterOneRename // "after-one-rename": the first file is in place, the others are still to be renamed
};

using StopHook = std::function<void(StopPoint)>;

// A hook that stops the process at the points QZADDIN_TEST_STOP_AT names (a
// comma-separated list; the older QZADDIN_TEST_STOP_BEFORE_WRITE=1 stands for
// "before-write"); empty when it names none.
StopHook TestStopsFromEnvironment();
// The stop itself: SIGSTOP on POSIX (test_stops_posix.cpp); on Windows, which
// has no stopped state, a file QZADDIN_TEST_STOP_FILE names is made (holding the pid) and the
// run waits until the test removes it (test_stops_windows.cpp).
void StopForTest();

} // namespace cli
