/*
 * Keeps each application's settings in one file in its configuration folder. Get goes through
 * Read, which reports damage and carries on as if nothing were stored; the changing methods go
 * through Update, which refuses a damaged file. Values are escaped before they are stored and
 * unescaped when fetched.
 */
#include "platform/posix_services.h"

#include <stdexcept>
#include <system_error>

#include "platform/config_folder.h"
#include "platform/profile_file.h"
#include "platform/profile_lock.h"
#include "platform/profile_value.h"

namespace platform {
namespace {

[[noreturn]] void NotThere() { throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory)); }

} // namespace

std::filesystem::path FileSettingsStore::FileOf(std::string_view app) { return ConfigFolder(app) / "settings.ini"; }

std::optional<ProfileFile> FileSettingsStore::Read(std::string_view app) {
    auto file = ProfileFile::Load(FileOf(app));
    if (std::string damage = file.Damage(); !damage.empty()) {
        if (warn && !m_warned) warn("the settings store is damaged (" + damage + "); using the defaults");
        // One flag serves every app, so a second damaged file raises no further warning.
        m_warned = true;
        return std::nullopt;
    }
    return file;
}

// The lock is taken before loading and held past the save, so two writers that both lock cannot
// overwrite each other's change. `change` returns whether there is anything to save; if it throws,
// Save is skipped.
template <class Change>
void FileSettingsStore::Update(std::string_view app, Change change) {
    ProfileLock lock(FileOf(app));
    auto file = ProfileFile::Load(FileOf(app));
    if (std::string damage = file.Damage(); !damage.empty())
        throw std::runtime_error("the settings store is damaged and was left as it is (" + damage + ")");
    if (change(file)) file.Save();
}

std::optional<std::string> FileSettingsStore::Get(std::string_view app, std::string_view section,
                                                  std::string_view key) {
    auto file = Read(app);
    if (!file) return std::nullopt;
    auto value = file->Get(section, key);
    return value ? std::optional<std::string>(UnescapeProfileValue(*value)) : std::nullopt;
}

void FileSettingsStore::Save(std::string_view app, std::string_view section, std::string_view key,
                             std::string_view value) {
    const std::string stored = EscapeProfileValue(value);
    Update(app, [&](ProfileFile& file) {
        // Compared in escaped form, as the file holds it; an equal value returns false and the
        // file is not rewritten.
        if (file.Get(section, key) == std::optional<std::string>(stored)) return false;
        file.Set(section, key, stored);
        return true;
    });
}

void FileSettingsStore::DeleteKey(std::string_view app, std::string_view section, std::string_view key) {
    Update(app, [&](ProfileFile& file) {
        // The exception leaves Update before Save, so a missing key leaves the file as it was.
        if (!file.RemoveKey(section, key)) NotThere();
        return true;
    });
}

void FileSettingsStore::DeleteSection(std::string_view app, std::string_view section) {
    Update(app, [&](ProfileFile& file) {
        if (!file.RemoveSection(section)) NotThere();
        return true;
    });
}

} // namespace platform
