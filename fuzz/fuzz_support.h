#pragma once
// What the fuzz targets share: reading an input as an options byte and a
// text, turning it into a line list as the callers do, and failing loudly
// with the reason when a property does not hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "errors/vb_error.h"
#include "platform/scripted.h"
#include "util/common32.h"

namespace qzfuzz {

// The platform the targets run on: an in-memory store, boxes that answer by
// themselves, a fixed clock. Installed before the fuzzer's first input.
inline platform::ScriptedPlatform g_platform;

// An input: its first byte chooses settings and modes, the rest is the text.
struct Input {
    uint8_t options = 0;
    std::string_view text;
};

inline bool Read(const uint8_t* data, size_t size, Input& in) {
    if (size < 1) return false;
    in.options = data[0];
    in.text = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
    return true;
}

// The lines of a routine or section, split as every caller splits them.
inline Common32::List Lines(std::string_view text) {
    return Common32::GetList(text, "\r\n", true);
}

// One line per element, with the invisible characters shown, for the report.
inline std::string Show(const Common32::List& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += std::to_string(i) + ": ";
        for (char c : lines[i]) {
            if (c == '\t') {
                out += "\\t";
            } else if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\x";
                out += hex[(c >> 4) & 15];
                out += hex[c & 15];
            } else {
                out += c;
            }
        }
        out += "|\n";
    }
    return out;
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "\n*** property violated: %s\n", what);
    std::fwrite(detail.data(), 1, detail.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

// Runs `body`; a VB error comes back as its record (number 0 when none),
// any other exception is a fault of its own.
template <class F> vb::ErrorRecord Try(F&& body) {
    vb::ResetUnwindChain();
    try {
        body();
    } catch (const vb::Error&) {
        return vb::ErrorFromException(std::current_exception());
    } catch (const std::exception& e) {
        Fail("an exception that is not a VB error", e.what());
    }
    return {};
}

inline std::string Describe(const vb::ErrorRecord& e) {
    return "error " + std::to_string(e.number) + " " + e.description + " from " + e.source;
}

// The failure no well-formed call may end in.
inline void NoError(const vb::ErrorRecord& e, const char* what) {
    if (e.number != 0) Fail(what, Describe(e));
}

} // namespace qzfuzz
