#pragma once
// The name of the temporary file an atomic write makes beside its target:
// ".<name>.qztmp-<pid>-<random>", hidden, telling whose it is (the process
// that writes it) and unpredictable, so that nobody can plant a file where the
// next one will go. The name of the target is cut short where the whole would
// pass the folder's limit on a name; the cut is the same for every writer, so
// that the clean-up of a killed writer's file knows it by its target.
// On both platforms: names in bytes (UTF-8) on POSIX, in UTF-16 on Windows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace platform {

template <class Char> constexpr const Char* kTemporaryMark = nullptr;
template <> inline constexpr const char* kTemporaryMark<char> = ".qztmp-";
template <> inline constexpr const wchar_t* kTemporaryMark<wchar_t> = L".qztmp-";

// The widest process id, and the random part's length, that a name leaves room for.
constexpr size_t kTemporaryPidDigits = 10;
constexpr size_t kTemporaryRandomDigits = 16;

// What stands before the process id: "." + the target's name (cut short) + the mark.
// A UTF-16 name is measured as its UTF-8 takes (never fewer units than UTF-16's), as
// the name stands on a Linux file system under Wine.
template <class Char>
std::basic_string<Char> TemporaryStem(const std::basic_string<Char>& target, size_t nameLimit) {
    const std::basic_string<Char> mark = kTemporaryMark<Char>;
    const size_t rest = 1 + mark.size() + kTemporaryPidDigits + 1 + kTemporaryRandomDigits;
    const size_t room = nameLimit > rest ? nameLimit - rest : 0;
    // As much of the name as fits the room, never half a character.
    size_t keep = 0;
    if constexpr (sizeof(Char) == 1) {
        keep = std::min(target.size(), room);
        while (keep > 0 && keep < target.size() && (static_cast<unsigned char>(target[keep]) & 0xC0) == 0x80) --keep;
    } else {
        for (size_t used = 0; keep < target.size();) {
            const unsigned c = static_cast<unsigned>(target[keep]);
            const bool pair = c >= 0xD800 && c <= 0xDBFF && keep + 1 < target.size();
            const size_t bytes = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
            if (used + bytes > room) break;
            used += bytes;
            keep += pair ? 2 : 1;
        }
    }
    return static_cast<Char>('.') + target.substr(0, keep) + mark;
}

// A random part no other process can foretell.
inline uint64_t UnforeseeableNumber() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// The whole name: the stem, then the process id and the random part.
template <class Char>
std::basic_string<Char> TemporaryName(const std::basic_string<Char>& stem, unsigned long pid, uint64_t random) {
    std::basic_string<Char> name = stem;
    for (char c : std::to_string(pid)) name += static_cast<Char>(c);
    name += static_cast<Char>('-');
    constexpr char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < kTemporaryRandomDigits; ++i)
        name += static_cast<Char>(kHex[(random >> (4 * (kTemporaryRandomDigits - 1 - i))) & 0xF]);
    return name;
}

// The writer's process id when `name` is a temporary of the target whose stem
// is `stem` (earlier writers named theirs with no random part); else nullopt.
template <class Char>
std::optional<unsigned long> TemporaryWriter(const std::basic_string<Char>& name,
                                             const std::basic_string<Char>& stem) {
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) return std::nullopt;
    auto digit = [](Char c) { return c >= '0' && c <= '9'; };
    auto hex = [&](Char c) { return digit(c) || (c >= 'a' && c <= 'f'); };
    size_t at = stem.size();
    unsigned long pid = 0;
    for (; at < name.size() && digit(name[at]); ++at) {
        if (at - stem.size() >= kTemporaryPidDigits) return std::nullopt;
        pid = pid * 10 + static_cast<unsigned long>(name[at] - '0');
    }
    if (at == stem.size() || pid == 0) return std::nullopt;
    if (at < name.size()) {
        if (name[at] != '-' || at + 1 == name.size()) return std::nullopt;
        for (++at; at < name.size(); ++at)
            if (!hex(name[at])) return std::nullopt;
    }
    return pid;
}

} // namespace platform
