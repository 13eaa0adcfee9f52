/*
 * Builds the stop hook from the environment: the points named are gathered as bits, and the
 * returned lambda keeps its own copy of them, calling StopForTest when the point it is given is
 * set.
 */
#include "test_stops.h"

#include <cstdlib>
#include <string>

namespace cli {

StopHook TestStopsFromEnvironment() {
    unsigned stops = 0; // a bit per StopPoint
    auto bit = [](StopPoint point) { return 1u << static_cast<unsigned>(point); };
    if (std::getenv("QZADDIN_TEST_STOP_BEFORE_WRITE")) stops |= bit(StopPoint::BeforeWrite);
    if (const char* list = std::getenv("QZADDIN_TEST_STOP_AT")) {
        // The added commas let a name match a whole item: "before-write" is found as
        // ",before-write,", "before-writes" is not.
        const std::string text = "," + std::string(list) + ",";
        const std::pair<const char*, StopPoint> names[] = {{",while-working,", StopPoint::WhileWorking},
                                                           {",before-write,", StopPoint::BeforeWrite},
                                                           {",before-rename,", StopPoint::BeforeRename},
                                                           {",after-one-rename,", StopPoint::AfterOneRename}};
        for (const auto& [name, point] : names)
            if (text.find(name) != std::string::npos) stops |= bit(point);
    }
    // An empty function, so a caller can test it before calling.
    if (stops == 0) return {};
    return [stops, bit](StopPoint point) {
        if (stops & bit(point)) StopForTest();
    };
}

} // namespace cli
