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
// memchr (std::string_view::find among them), and the C runtime's compares
// one byte at a time; this one compares sixteen.
extern "C" void* memchr(const void* data, int wanted, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char c = static_cast<unsigned char>(wanted);
    // Byte by byte up to a 16-byte boundary, so that no load crosses into a page not ours.
    while (size > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0) {
        if (*p == c) return const_cast<unsigned char*>(p);
        ++p;
        --size;
    }
    const __m128i pattern = _mm_set1_epi8(static_cast<char>(c));
    for (; size >= 16; p += 16, size -= 16) {
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), pattern));
        if (hits) return const_cast<unsigned char*>(p + __builtin_ctz(static_cast<unsigned>(hits)));
    }
    for (; size > 0; ++p, --size)
        if (*p == c) return const_cast<unsigned char*>(p);
    return nullptr;
}
