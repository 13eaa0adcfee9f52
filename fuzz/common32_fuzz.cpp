// GetList and ReplaceChars on any text and separator. With keep-all the
// pieces joined by the separator give the text back, but for a blank rest
// after the last separator, and no piece holds the separator; without it,
// only the first piece can be empty. ReplaceChars agrees with a plain
// search-and-append loop, letters compared regardless of case in text compare.
//
// Input: a first byte for the separator's length (1 to 3) and the
// replacement's (0 to 3), then the separator, the replacement and the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "util/vbstring.h"

namespace {

std::string Join(const Common32::List& list, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += separator;
        out += list[i];
    }
    return out;
}

std::string ReferenceReplace(std::string_view line, std::string_view find, std::string_view replacement,
                             vb::Compare compare) {
    const std::string haystack = compare == vb::Compare::Text ? vb::LCase(line) : std::string(line);
    const std::string needle = compare == vb::Compare::Text ? vb::LCase(find) : std::string(find);
    std::string out;
    size_t pos = 0;
    for (size_t p; (p = haystack.find(needle, pos)) != std::string::npos; pos = p + needle.size()) {
        out.append(line.substr(pos, p - pos));
        out.append(replacement);
    }
    return out.append(line.substr(pos));
}

void CheckKeepAll(std::string_view text, std::string_view separator) {
    Common32::List list;
    qzfuzz::NoError(qzfuzz::Try([&] { list = Common32::GetList(text, separator, true); }), "GetList failed");
    for (const auto& item : list)
        if (item.find(separator) != std::string::npos) qzfuzz::Fail("a piece holds the separator", item);
    if (list.empty()) {
        if (text.find(separator) != std::string_view::npos || !vb::TrimView(text).empty())
            qzfuzz::Fail("GetList dropped a text that has pieces", std::string(text));
        return;
    }
    const std::string joined = Join(list, separator);
    if (joined == text) return;
    const std::string withSeparator = joined + std::string(separator);
    const bool blankRest = text.starts_with(withSeparator) &&
                           vb::TrimView(text.substr(withSeparator.size())).empty() &&
                           text.find(separator, withSeparator.size()) == std::string_view::npos;
    if (!blankRest) qzfuzz::Fail("the pieces do not give the text back", joined);
}

void CheckCollapsed(std::string_view text, std::string_view separator) {
    Common32::List list;
    qzfuzz::NoError(qzfuzz::Try([&] { list = Common32::GetList(text, separator, false); }), "GetList failed");
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].empty()) qzfuzz::Fail("an inner piece is empty after collapsing", std::to_string(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t sepLen = 1 + data[0] % 3;
    const size_t replLen = (data[0] >> 2) % 4;
    if (size < 1 + sepLen + replLen) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::string_view separator = all.substr(1, sepLen);
    const std::string_view replacement = all.substr(1 + sepLen, replLen);
    const std::string_view text = all.substr(1 + sepLen + replLen);

    CheckKeepAll(text, separator);
    CheckCollapsed(text, separator);
    for (auto compare : {vb::Compare::Binary, vb::Compare::Text}) {
        std::string replaced;
        qzfuzz::NoError(
            qzfuzz::Try([&] { replaced = Common32::ReplaceChars(text, separator, replacement, compare); }),
            "ReplaceChars failed");
        if (replaced != ReferenceReplace(text, separator, replacement, compare))
            qzfuzz::Fail("ReplaceChars differs from a plain search", replaced);
    }
    return 0;
}
