/*
 * Provides in-memory services that leave the machine untouched: settings live in nested maps,
 * while boxes, profile writes and shell opens are recorded in public members for a test to
 * inspect. Results are prepared beforehand by filling the answer queue and the attribute table.
 * Reading an absent setting gives nullopt, but deleting one, or asking for the attributes of an
 * unlisted path, throws no_such_file_or_directory.
 */
#include "platform/scripted.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "qz_version.h"

namespace platform {
namespace {

// Folds A to Z only, whatever the locale, so accented letters that differ in case remain
// different.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

[[noreturn]] void NotThere() { throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory)); }

} // namespace

// The maps treat two names as one when neither sorts before the other: "Title" and "TITLE" share
// an entry.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

std::optional<std::string> MemorySettingsStore::Get(std::string_view app, std::string_view section,
                                                    std::string_view key) {
    // Uses find at each level, because operator[] would add empty applications and sections on a
    // mere read.
    auto a = m_data.find(std::string(app));
    if (a == m_data.end()) return std::nullopt;
    auto s = a->second.find(std::string(section));
    if (s == a->second.end()) return std::nullopt;
    auto k = s->second.find(std::string(key));
    if (k == s->second.end()) return std::nullopt;
    return k->second;
}

void MemorySettingsStore::Save(std::string_view app, std::string_view section, std::string_view key,
                               std::string_view value) {
    // Creates missing levels on the way. An existing entry gets the new value but keeps the
    // spelling of its first save.
    m_data[std::string(app)][std::string(section)][std::string(key)] = std::string(value);
}

void MemorySettingsStore::DeleteKey(std::string_view app, std::string_view section, std::string_view key) {
    auto a = m_data.find(std::string(app));
    if (a == m_data.end()) NotThere();
    auto s = a->second.find(std::string(section));
    // A section that loses its last key stays in the map, so DeleteSection still finds it.
    if (s == a->second.end() || s->second.erase(std::string(key)) == 0) NotThere();
}

void MemorySettingsStore::DeleteSection(std::string_view app, std::string_view section) {
    auto a = m_data.find(std::string(app));
    if (a == m_data.end() || a->second.erase(std::string(section)) == 0) NotThere();
}

MemorySettingsStore::Section MemorySettingsStore::Entries(std::string_view app, std::string_view section) const {
    auto a = m_data.find(std::string(app));
    if (a == m_data.end()) return {};
    auto s = a->second.find(std::string(section));
    return s == a->second.end() ? Section{} : s->second;
}

int32_t ScriptedMessageBox::Show(std::string_view text, int32_t style, std::string_view title) {
    shown.push_back({std::string(text), style, std::string(title)});
    // Queued answers are used up in order, one a box. With only 7 queued, the first box returns 7
    // and a second one of style 4 returns 6, its default.
    if (answers.empty()) return DefaultAnswer(style);
    int32_t answer = answers.front();
    answers.pop_front();
    return answer;
}

int32_t ScriptedSystem::FileAttributes(const std::string& path) {
    // The path must match the table exactly, letter case and separators included.
    auto it = attributes.find(path);
    if (it == attributes.end())
        throw std::filesystem::filesystem_error("file not found", path,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    return it->second;
}

bool ScriptedSystem::WritePrivateProfileString(std::string_view section, std::string_view key,
                                               std::string_view value, std::string_view fileName) {
    profileWrites.push_back({std::string(section), std::string(key), std::string(value), std::string(fileName)});
    return true;
}

bool ScriptedSystem::ShellOpen(std::string_view address) {
    opened.emplace_back(address);
    return true;
}

Application ScriptedPlatform::TestApplication() {
    Application app;
    app.title = "qzAddIn2";
    app.exeName = "qzAddIn2";
    app.major = QZ_VERSION_MAJOR;
    app.minor = QZ_VERSION_MINOR;
    app.revision = QZ_VERSION_PATCH;
    app.startMode = 1;
    return app;
}

} // namespace platform
