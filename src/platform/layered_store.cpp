/*
 * Lookups fall through the added layers, newest first, to the user's store as seen through the
 * writes kept in memory. Saves and deletions skip the layers: they go straight to the user's
 * store, or into m_written and m_deletedSections once m_inMemory is set. A lookup ends at the
 * first value found, so a layer's value still shows after the same key is saved or deleted.
 */
#include "platform/layered_store.h"

#include <algorithm>
#include <system_error>

#include "platform/profile_value.h"

namespace platform {
namespace {

[[noreturn]] void NotThere() {
    throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
}
[[noreturn]] void ReadOnly() {
    throw std::system_error(std::make_error_code(std::errc::read_only_file_system));
}

// Folds ASCII letters only; other bytes must match exactly. The sizes are compared first, as
// std::equal would read past the end of a shorter b.
bool SameLetters(std::string_view a, std::string_view b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

std::optional<std::string> ProfileSettingsLayer::Get(std::string_view, std::string_view section,
                                                     std::string_view key) {
    // Checked before the file, so that a lookup of such a key passes on to whatever lies below
    // this layer.
    for (const std::string& own : m_leftToTheUser)
        if (SameLetters(own, key)) return std::nullopt;
    auto value = m_file.Get(section, key);
    return value ? std::optional<std::string>(UnescapeProfileValue(*value)) : std::nullopt;
}
void ProfileSettingsLayer::Save(std::string_view, std::string_view, std::string_view, std::string_view) {
    ReadOnly();
}
void ProfileSettingsLayer::DeleteKey(std::string_view, std::string_view, std::string_view) {
    ReadOnly();
}
void ProfileSettingsLayer::DeleteSection(std::string_view, std::string_view) {
    ReadOnly();
}

std::string LayeredSettingsStore::Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// The NUL keeps the two names apart: "ab" with "c" gives AB, NUL, C, while "a" with "bc" gives A,
// NUL, BC.
std::string LayeredSettingsStore::SectionKey(std::string_view app, std::string_view section) {
    return Upper(app) + '\0' + Upper(section);
}

void LayeredSettingsStore::AddLayer(std::unique_ptr<SettingsStore> layer, std::string name) {
    m_layers.push_back({std::move(layer), std::move(name)});
}

std::optional<std::string> LayeredSettingsStore::UserGet(std::string_view app, std::string_view section,
                                                         std::string_view key) {
    const std::string where = SectionKey(app, section);
    // An entry decides even when it holds nullopt, which hides the user's own value. It is looked
    // up before m_deletedSections so that a key saved after its section was deleted is found.
    if (auto written = m_written.find(where); written != m_written.end())
        if (auto entry = written->second.find(Upper(key)); entry != written->second.end())
            return entry->second;
    if (m_deletedSections.count(where)) return std::nullopt;
    return m_user.Get(app, section, key);
}

std::optional<std::string> LayeredSettingsStore::Get(std::string_view app, std::string_view section,
                                                     std::string_view key) {
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer)
        if (auto value = layer->store->Get(app, section, key)) return value;
    return UserGet(app, section, key);
}

std::optional<std::string> LayeredSettingsStore::SourceOf(std::string_view app, std::string_view section,
                                                          std::string_view key) {
    // Must walk in the same order as Get, or the name would not belong to the value read.
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer)
        if (layer->store->Get(app, section, key)) return layer->name;
    if (UserGet(app, section, key)) return m_userName;
    return std::nullopt;
}

void LayeredSettingsStore::Save(std::string_view app, std::string_view section, std::string_view key,
                                std::string_view value) {
    if (!m_inMemory) return m_user.Save(app, section, key, value);
    m_written[SectionKey(app, section)][Upper(key)] = std::string(value);
}

void LayeredSettingsStore::DeleteKey(std::string_view app, std::string_view section, std::string_view key) {
    if (!m_inMemory) return m_user.DeleteKey(app, section, key);
    // A key that only a layer holds counts as absent here, as does one already deleted in memory.
    if (!UserGet(app, section, key)) NotThere();
    m_written[SectionKey(app, section)][Upper(key)] = std::nullopt;
}

void LayeredSettingsStore::DeleteSection(std::string_view app, std::string_view section) {
    if (!m_inMemory) return m_user.DeleteSection(app, section);
    const std::string where = SectionKey(app, section);
    // Whether the user's store has the section is not known key by key: deleting
    // one it lacks is not worth a failure in a run that writes nothing.
    m_written.erase(where);
    // The mark outlasts later saves: newly saved keys are found in m_written, while the user's old
    // ones stay hidden.
    m_deletedSections.insert(where);
}

} // namespace platform
