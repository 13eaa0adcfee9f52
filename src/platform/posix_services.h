#pragma once
// The real services on Linux: the per-user store and add-in list under the
// config folder, the system clock and user, file modes as attributes.
#include <filesystem>
#include <functional>

#include "platform/profile_file.h"

#include "platform/services.h"

namespace platform {

// The settings store as one profile file per application:
// <config folder of the app>/settings.ini, one [section] per section, one
// line per value (line breaks and backslashes escaped as \r, \n, \\).
// Writes are atomic and serialised by a lock file. A damaged file is left as
// it is: reads fall back to the defaults (and `warn` is told once), writes fail.
class FileSettingsStore : public SettingsStore {
public:
    std::function<void(const std::string&)> warn;

    std::optional<std::string> Get(std::string_view app, std::string_view section, std::string_view key) override;
    void Save(std::string_view app, std::string_view section, std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view app, std::string_view section, std::string_view key) override;
    void DeleteSection(std::string_view app, std::string_view section) override;

    static std::filesystem::path FileOf(std::string_view app);

private:
    // The store's file, or nullopt (after a warning) when it is damaged.
    std::optional<ProfileFile> Read(std::string_view app);
    // Loads under the lock, runs `change`, saves when it reports a change.
    template <class Change>
    void Update(std::string_view app, Change change);
    bool m_warned = false;
};

class PosixSystem : public System {
public:
    // `profileFolder`: where a profile file named without a folder goes.
    explicit PosixSystem(std::filesystem::path profileFolder) : m_profileFolder(std::move(profileFolder)) {}
    DateTime Now() override;
    std::optional<std::string> UserName() override;
    int32_t FileAttributes(const std::string& path) override;
    bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                   std::string_view fileName) override;
    bool ShellOpen(std::string_view address) override;
    void DoEvents() override {}

private:
    std::filesystem::path m_profileFolder;
};

} // namespace platform
