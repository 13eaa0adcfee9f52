/*
 * Stops the process with SIGSTOP, which no handler can catch or ignore.
 */
#include <csignal>

#include "test_stops.h"

namespace cli {

void StopForTest() {
    std::raise(SIGSTOP);
}

} // namespace cli
