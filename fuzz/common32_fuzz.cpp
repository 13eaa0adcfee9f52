// GetList and ReplaceChars: no crash, and the pieces of a keep-all split
// joined back give the text again, but for the trailing part GetList drops.
#include <cstddef>
#include <cstdint>
#include <string>

#include "errors/vb_error.h"
#include "util/common32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t sepLen = 1 + data[0] % 3;
    if (size < 1 + sepLen) return 0;
    const std::string separator(reinterpret_cast<const char*>(data + 1), sepLen);
    const std::string text(reinterpret_cast<const char*>(data + 1 + sepLen), size - 1 - sepLen);

    const auto list = Common32::GetList(text, separator, true);
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) joined += (i ? separator : "") + list[i];
    if (!list.empty() && text.compare(0, joined.size(), joined) != 0) __builtin_trap();
    (void)Common32::GetList(text, separator, false);

    const std::string replaced = Common32::ReplaceChars(text, separator, "", vb::Compare::Binary);
    if (replaced.find(separator) != std::string::npos && separator.size() == 1) __builtin_trap();
    return 0;
}
