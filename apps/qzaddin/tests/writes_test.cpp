// The line counts of the "written" lines: lines as an editor numbers them.
#include <gtest/gtest.h>

#include "writes.h"

namespace {

TEST(LineCount, CountsLinesAsAnEditorNumbersThem) {
    const struct {
        std::string_view text;
        size_t lines;
    } cases[] = {
        {"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"a\r\nb\r\n", 2}, {"\n\n", 2},
        {std::string_view("a\0\nb", 4), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::LineCount(c.text), c.lines) << c.text;
}

} // namespace
