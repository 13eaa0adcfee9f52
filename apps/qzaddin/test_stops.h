#pragma once
// TEST HOOK: points of the write phase at which the end-to-end tests stop the
// process (SIGSTOP) to act on the files, or to signal it, in between, then let
// it go on (SIGCONT). Nothing stops unless main installs the points named by
// QZADDIN_TEST_STOP_AT; a normal run passes each point at the cost of a test.
#include <string_view>

namespace cli {

enum class StopPoint {
    BeforeWrite,   // "before-write": the changed modules are known; nothing is staged yet
    BeforeRename,  // "before-rename": every changed file is staged and flushed; none is renamed
    AfterOneRename // "after-one-rename": the first file is in place, the others are still to be renamed
};

// Reads QZADDIN_TEST_STOP_AT (a comma-separated list of points; the older
// QZADDIN_TEST_STOP_BEFORE_WRITE=1 stands for "before-write").
void InstallTestStopsFromEnvironment();
// Stops the process here when the tests asked for this point.
void TestStop(StopPoint point);
// The stop itself: SIGSTOP on POSIX (test_stops_posix.cpp); on Windows, which
// has no stopped state, a file QZADDIN_TEST_STOP_FILE names is made (holding the pid) and the
// run waits until the test removes it (test_stops_windows.cpp).
void StopForTest();

} // namespace cli
