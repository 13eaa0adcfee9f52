// The C runtime of the Windows build where it is slow for this program's work.
#include <emmintrin.h>
#include <malloc.h>

#include "platform/win32_api.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Millions of small strings come and go: the heap's low-fragmentation front
// end serves them from per-size buckets (some systems do not turn it on by themselves).
const bool g_lowFragmentationHeap = [] {
    ULONG frontEnd = 2;
    return ::HeapSetInformation(reinterpret_cast<HANDLE>(_get_heap_handle()), HeapCompatibilityInformation,
                                &frontEnd, sizeof frontEnd) != 0;
}();

} // namespace

// Every search of a line for its end, a quote or a character goes through
// memchr (std::string_view::find among them), mostly finding it a few dozen
// bytes on; the C runtime's compares one byte at a time, this one sixteen.
// Its loads are aligned: an aligned block never reaches into another page, so
// the bytes of the first and last blocks outside the range are read, not counted.
extern "C" void* memchr(const void* data, int wanted, size_t size) {
    if (size == 0) return nullptr;
    const auto* at = static_cast<const unsigned char*>(data); // the first byte `hits` counts
    const __m128i pattern = _mm_set1_epi8(static_cast<char>(wanted));
    const auto hitsIn = [&](const unsigned char* block) {
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(block)), pattern)));
    };
    const size_t offset = reinterpret_cast<uintptr_t>(at) & 15;
    unsigned hits = hitsIn(reinterpret_cast<const unsigned char*>(reinterpret_cast<uintptr_t>(at) - offset)) >> offset;
    size_t counted = 16 - offset; // bytes of the block from `at`
    for (;;) {
        if (hits) {
            const auto found = static_cast<size_t>(__builtin_ctz(hits));
            return found < size ? const_cast<unsigned char*>(at + found) : nullptr;
        }
        if (size <= counted) return nullptr;
        at += counted;
        size -= counted;
        counted = 16;
        hits = hitsIn(at);
    }
}

namespace {

// Unaligned words that may alias anything: a plain load and store, never a call of memcpy.
typedef uint64_t __attribute__((may_alias, aligned(1))) Word64;
typedef uint32_t __attribute__((may_alias, aligned(1))) Word32;

// Sixteen bytes at a time; the ends by loads that may overlap, all made before the stores,
// so that the same steps serve overlapping ranges.
__attribute__((optimize("no-tree-loop-distribute-patterns"))) void MoveBytes(unsigned char* to,
                                                                             const unsigned char* from,
                                                                             size_t size) {
    if (size <= 16) {
        if (size >= 8) {
            const uint64_t head = *reinterpret_cast<const Word64*>(from);
            const uint64_t tail = *reinterpret_cast<const Word64*>(from + size - 8);
            *reinterpret_cast<Word64*>(to) = head;
            *reinterpret_cast<Word64*>(to + size - 8) = tail;
        } else if (size >= 4) {
            const uint32_t head = *reinterpret_cast<const Word32*>(from);
            const uint32_t tail = *reinterpret_cast<const Word32*>(from + size - 4);
            *reinterpret_cast<Word32*>(to) = head;
            *reinterpret_cast<Word32*>(to + size - 4) = tail;
        } else if (size > 0) {
            const unsigned char first = from[0], middle = from[size / 2], last = from[size - 1];
            to[0] = first;
            to[size / 2] = middle;
            to[size - 1] = last;
        }
        return;
    }
    const auto load = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto store = [](unsigned char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    const __m128i head = load(from);
    const __m128i tail = load(from + size - 16);
    if (to <= from || to >= from + size) {
        // Forwards: a store never reaches bytes still to be read, but may reach the last sixteen.
        for (size_t done = 16; done < size - 16; done += 16)
            store(to + done, load(from + done));
    } else {
        // Backwards, for a range moved up into itself: the first sixteen are already read.
        for (size_t left = size - 16; left > 16; left -= 16)
            store(to + left - 16, load(from + left - 16));
    }
    store(to, head);
    store(to + size - 16, tail);
}

} // namespace

// Every string and line copied goes through these, mostly a few dozen bytes at a time, where
// the C runtime's copy moves the odd bytes one instruction at a time.
extern "C" void* memmove(void* to, const void* from, size_t size) {
    MoveBytes(static_cast<unsigned char*>(to), static_cast<const unsigned char*>(from), size);
    return to;
}

extern "C" void* memcpy(void* to, const void* from, size_t size) {
    MoveBytes(static_cast<unsigned char*>(to), static_cast<const unsigned char*>(from), size);
    return to;
}
