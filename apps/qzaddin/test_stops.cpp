#include "test_stops.h"

#include <cstdlib>
#include <string>

namespace cli {
namespace {

unsigned g_stops = 0; // a bit per StopPoint

unsigned Bit(StopPoint point) { return 1u << static_cast<unsigned>(point); }

} // namespace

void InstallTestStopsFromEnvironment() {
    if (std::getenv("QZADDIN_TEST_STOP_BEFORE_WRITE")) g_stops |= Bit(StopPoint::BeforeWrite);
    const char* list = std::getenv("QZADDIN_TEST_STOP_AT");
    if (!list) return;
    const std::string text = "," + std::string(list) + ",";
    const std::pair<const char*, StopPoint> names[] = {{",before-write,", StopPoint::BeforeWrite},
                                                        {",before-rename,", StopPoint::BeforeRename},
                                                        {",after-one-rename,", StopPoint::AfterOneRename}};
    for (const auto& [name, point] : names)
        if (text.find(name) != std::string::npos) g_stops |= Bit(point);
}

void TestStop(StopPoint point) {
    if (g_stops & Bit(point)) StopForTest();
}

} // namespace cli
