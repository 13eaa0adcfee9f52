#include <gtest/gtest.h>

#include <utility>

#include "util/line_continuation.h"

namespace {

TEST(LineContinuationTest, AnUnderscoreBehindABlankContinues) {
    const std::pair<const char*, bool> cases[] = {
        {"x = 1 + _", true},  {"x = 1 +\t_", true},   {"_", true}, {"x = 1 + _   ", true}, {"x = my_", false},
        {"x = a__", false},   {"x = 1 + _ '", false}, {"", false}, {"   ", false},         {" _", true},
        {"x = \"_\"", false},
    };
    for (const auto& [line, continues] : cases)
        EXPECT_EQ(vb::ContinuesOnNextLine(line), continues) << '"' << line << '"';
}

} // namespace
