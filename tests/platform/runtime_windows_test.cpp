// The Windows build's own memchr, memmove and memcpy: every size around the
// word and block widths, every alignment, and ranges overlapping either way.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

// What a byte-by-byte move leaves in `buffer`.
std::vector<unsigned char> MovedByteByByte(std::vector<unsigned char> buffer, size_t to, size_t from, size_t size) {
    const std::vector<unsigned char> source(buffer.begin() + static_cast<std::ptrdiff_t>(from),
                                            buffer.begin() + static_cast<std::ptrdiff_t>(from + size));
    for (size_t i = 0; i < size; ++i)
        buffer[to + i] = source[i];
    return buffer;
}

std::vector<unsigned char> Numbered(size_t size) {
    std::vector<unsigned char> bytes(size);
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(1));
    return bytes;
}

// Through a volatile pointer, so that the compiler calls the function rather than copying inline.
void* (*volatile g_memchr)(const void*, int, size_t) = ::memchr; // the C function, not C++'s overloads
void* (*volatile g_memmove)(void*, const void*, size_t) = std::memmove;
void* (*volatile g_memcpy)(void*, const void*, size_t) = std::memcpy;

TEST(RuntimeSearch, FindsTheFirstInTheRangeAndNothingJustOutsideIt) {
    alignas(16) unsigned char bytes[128];
    for (size_t start = 0; start < 32; ++start)
        for (size_t size = 0; start + size + 1 < sizeof bytes && size <= 70; ++size) {
            std::memset(bytes, 'x', sizeof bytes);
            const unsigned char* range = bytes + start;
            // Outside the range on both sides only: never found.
            if (start > 0) bytes[start - 1] = 'q';
            bytes[start + size] = 'q';
            ASSERT_EQ(g_memchr(range, 'q', size), nullptr) << start << " " << size;
            for (size_t at = 0; at < size; ++at) {
                bytes[start + at] = 'q';
                if (at + 2 < size) bytes[start + at + 2] = 'q'; // a later one is not the first
                ASSERT_EQ(g_memchr(range, 'q', size), range + at) << start << " " << size << " " << at;
                // Any value is taken as an unsigned char.
                ASSERT_EQ(g_memchr(range, 'q' + 256, size), range + at);
                bytes[start + at] = 'x';
                if (at + 2 < size) bytes[start + at + 2] = 'x';
            }
        }
}

TEST(RuntimeCopies, MoveMatchesAByteLoopForEverySizeAlignmentAndOverlap) {
    constexpr size_t kRoom = 200;
    for (size_t size = 0; size <= 80; ++size)
        for (size_t from = 0; from < 20; ++from)
            for (size_t to = 0; to + size <= kRoom && to < from + size + 20; ++to) {
                if (from + size > kRoom) continue;
                std::vector<unsigned char> buffer = Numbered(kRoom);
                const std::vector<unsigned char> expected = MovedByteByByte(buffer, to, from, size);
                EXPECT_EQ(g_memmove(buffer.data() + to, buffer.data() + from, size), buffer.data() + to);
                ASSERT_EQ(buffer, expected) << "size " << size << " from " << from << " to " << to;
            }
}

TEST(RuntimeCopies, CopyOfSeparateRangesAndLargeBlocks) {
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 255u, 4096u, 65537u}) {
        const std::vector<unsigned char> source = Numbered(size + 3);
        std::vector<unsigned char> target(size + 7, 0xEE);
        g_memcpy(target.data() + 5, source.data() + 3, size);
        EXPECT_EQ(target[4], 0xEE) << size;
        EXPECT_EQ(target[size + 5], 0xEE) << size;
        EXPECT_TRUE(std::equal(source.begin() + 3, source.end(), target.begin() + 5)) << size;
    }
    // A long move up and down into itself.
    std::vector<unsigned char> buffer = Numbered(70000);
    const std::vector<unsigned char> up = MovedByteByByte(buffer, 1000, 3, 65000);
    g_memmove(buffer.data() + 1000, buffer.data() + 3, 65000);
    EXPECT_EQ(buffer, up);
    const std::vector<unsigned char> down = MovedByteByByte(buffer, 7, 4000, 65000);
    g_memmove(buffer.data() + 7, buffer.data() + 4000, 65000);
    EXPECT_EQ(buffer, down);
}

} // namespace
