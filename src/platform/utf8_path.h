#pragma once
// Paths from the UTF-8 text the tool takes (its arguments, the names it prints).
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// `text` (UTF-8) as a path. On Windows a path built from a plain string reads it
// in the C runtime's narrow code page, which would garble every non-ASCII name.
inline std::filesystem::path PathFromUtf8(std::string_view text) {
#if defined(_WIN32)
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}

} // namespace platform
