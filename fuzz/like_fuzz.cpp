// The Like matcher: no crash and no hang on any text and pattern, and a
// pattern of plain letters matches exactly its own text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "errors/vb_error.h"
#include "util/like.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t split = data[0] % (size);
    const std::string text(reinterpret_cast<const char*>(data + 1), split > 0 ? split - 1 : 0);
    const std::string pattern(reinterpret_cast<const char*>(data + (split > 0 ? split : 1)),
                              size - (split > 0 ? split : 1));
    for (auto compare : {vb::Compare::Binary, vb::Compare::Text}) {
        try {
            (void)vb::Like(text, pattern, compare);
        } catch (const vb::Error& e) {
            if (e.Number() != 93) __builtin_trap(); // only an unclosed list may fail
        }
    }
    bool plain = true;
    for (char c : text) plain = plain && ((c >= 'a' && c <= 'z') || c == ' ');
    if (plain && !vb::Like(text, text)) __builtin_trap();
    return 0;
}
