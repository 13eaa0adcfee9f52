#pragma once
// A private profile (INI) file: [Section] headers and Key=Value lines.
// Sections and keys compare without regard to ASCII letter case; lines the
// reader does not understand are kept, so rewriting a file loses nothing.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class ProfileFile {
public:
    // Reads the file; a missing file is an empty profile. Fails on other I/O errors.
    static ProfileFile Load(const std::filesystem::path& path);

    // "" when every line is a header, an entry, a ";" comment or blank;
    // otherwise what is wrong and where, naming the file.
    std::string Damage() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
    // Every entry of `section`, repeated keys too, with its line (from 1), in the file's order.
    struct LocatedEntry {
        std::string key, value;
        size_t line;
    };
    std::vector<LocatedEntry> LocatedEntries(std::string_view section) const;
    // The file has a [section] header of that name.
    bool HasSection(std::string_view section) const;

    // Writes atomically (temporary file in the same folder, then rename),
    // creating the folder when needed.
    void Save() const;

private:
    struct Line {
        std::string text;
        std::string section; // the section it stands in ("" before any header)
    };
    std::filesystem::path m_path;
    std::vector<Line> m_lines;
};

// Key=Value in [section] of the profile file at `path`, under its lock, written
// only when it changes; false on failure (as the platform's profile call reports).
bool WriteProfileEntry(const std::filesystem::path& path, std::string_view section, std::string_view key,
                       std::string_view value);

} // namespace platform
