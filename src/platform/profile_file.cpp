/*
 * Keeps a profile as a list of lines, each tagged with the section it stands in, and answers
 * lookups by scanning that list from the top. Load builds the list, Set and the Remove methods
 * change it in memory, and Save writes all of it back. Those methods take no lock themselves;
 * WriteProfileEntry shows the order needed, with the ProfileLock held from before Load until after
 * Save, so that another process's keys are not overwritten.
 */
#include "platform/profile_file.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/atomic_writes.h"
#include "platform/profile_lock.h"

namespace platform {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z ('A' 65 becomes 'a' 97), whatever the locale; bytes of other letters
        // must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Blanks around the brackets are dropped and those inside kept: "  [ Main ] " gives " Main ", and
// "[]" gives an empty name.
std::optional<std::string> HeaderName(std::string_view line) {
    line = TrimBlanks(line);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        return std::string(line.substr(1, line.size() - 2));
    return std::nullopt;
}

// Key and value of a Key=Value line.
std::optional<std::pair<std::string_view, std::string_view>> Entry(std::string_view line) {
    // The first '=' splits, so "Path = a=b" gives the key "Path" and the value " a=b", its leading
    // blank kept. Both views point into `line` and must not outlive it.
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return std::pair{TrimBlanks(line.substr(0, eq)), line.substr(eq + 1)};
}

} // namespace

ProfileFile ProfileFile::Load(const std::filesystem::path& path) {
    ProfileFile file;
    file.m_path = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // Only a file that does not exist may count as empty: taking an unreadable one for empty
        // would let a later Save replace its contents.
        if (std::filesystem::exists(path, ec))
            throw std::filesystem::filesystem_error("cannot read", path,
                                                    std::make_error_code(std::errc::permission_denied));
        return file;
    }
    std::string section, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The section changes before the line is stored, so a header is tagged with its own name.
        // RemoveSection relies on this to take the header along, and Set to find a section without
        // entries.
        if (auto name = HeaderName(line)) section = *name;
        file.m_lines.push_back({line, section});
    }
    return file;
}

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key) const {
    for (const auto& l : m_lines) {
        // Headers are skipped because one like "[a=b]" would otherwise pass as an entry with the
        // key "[a". The first match wins when a key is repeated.
        if (!SameNoCase(l.section, section) || HeaderName(l.text)) continue;
        if (auto e = Entry(l.text); e && SameNoCase(e->first, key)) return std::string(e->second);
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> ProfileFile::Entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& l : m_lines) {
        if (!SameNoCase(l.section, section) || HeaderName(l.text)) continue;
        if (auto e = Entry(l.text)) out.emplace_back(std::string(e->first), std::string(e->second));
    }
    return out;
}

std::vector<ProfileFile::LocatedEntry> ProfileFile::LocatedEntries(std::string_view section) const {
    std::vector<LocatedEntry> out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (!SameNoCase(l.section, section) || HeaderName(l.text)) continue;
        if (auto e = Entry(l.text)) out.push_back({std::string(e->first), std::string(e->second), i + 1});
    }
    return out;
}

// Looks at the headers, not the tags: lines before the first header are tagged "" without having
// one.
bool ProfileFile::HasSection(std::string_view section) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& l) {
        const auto name = HeaderName(l.text);
        return name && SameNoCase(*name, section);
    });
}

void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string text(key);
    text.append(1, '=').append(value);
    // The list's size stands for "section not found", as no line has that index.
    size_t lastOfSection = m_lines.size();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        auto& l = m_lines[i];
        if (!SameNoCase(l.section, section)) continue;
        lastOfSection = i;
        if (HeaderName(l.text)) continue;
        if (auto e = Entry(l.text); e && SameNoCase(e->first, key)) {
            // The whole line is replaced, so the key takes the caller's spelling. With repeated
            // keys this is the first one, which Get also returns.
            l.text = text;
            return;
        }
    }
    if (lastOfSection == m_lines.size()) {
        std::string header(1, '[');
        header.append(section).push_back(']');
        m_lines.push_back({std::move(header), std::string(section)});
        m_lines.push_back({text, std::string(section)});
    } else {
        // With "[A]", "x=1", "[B]" and a new key for A, lastOfSection is 1 and the entry goes in
        // at index 2, just before "[B]".
        m_lines.insert(m_lines.begin() + static_cast<long>(lastOfSection) + 1, {text, std::string(section)});
    }
}

bool ProfileFile::RemoveKey(std::string_view section, std::string_view key) {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto& l = m_lines[i];
        if (!SameNoCase(l.section, section) || HeaderName(l.text)) continue;
        if (auto e = Entry(l.text); e && SameNoCase(e->first, key)) {
            m_lines.erase(m_lines.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

bool ProfileFile::RemoveSection(std::string_view section) {
    auto before = m_lines.size();
    // Takes every block of that name, with the comments and blank lines tagged to it.
    std::erase_if(m_lines, [&](const Line& l) { return SameNoCase(l.section, section); });
    return m_lines.size() != before;
}

void ProfileFile::Save() const {
    std::string data;
    for (const auto& l : m_lines) {
        data += l.text;
        data += '\n';
    }
    std::filesystem::create_directories(m_path.parent_path());
    WriteFileAtomically(m_path, data);
}

std::string ProfileFile::Damage() const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view text = m_lines[i].text;
        std::string_view trimmed = TrimBlanks(text);
        // An entry needs a key, so "=x" counts as damage, as does a NUL byte anywhere, even in a
        // comment. The first such line is reported.
        const bool understood = trimmed.empty() || trimmed.front() == ';' || HeaderName(text) ||
                                (Entry(text) && !Entry(text)->first.empty());
        if (!understood || text.find('\0') != std::string_view::npos)
            return m_path.string() + ":" + std::to_string(i + 1) +
                   ": not a [section] header or a key=value entry";
    }
    return {};
}

bool WriteProfileEntry(const std::filesystem::path& path, std::string_view section, std::string_view key,
                       std::string_view value) {
    try {
        ProfileLock lock(path);
        auto file = ProfileFile::Load(path);
        // A missing key gives nullopt, which differs from an empty string, so setting an absent
        // key to "" still writes it.
        if (file.Get(section, key) == std::optional<std::string>(std::string(value))) return true;
        file.Set(section, key, value);
        file.Save();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace platform
