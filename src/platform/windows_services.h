#pragma once
// The real services on Windows: the registry where VB keeps an application's
// settings, the add-in list under %APPDATA%, file attributes, the clipboard.
#include <filesystem>
#include <functional>

#include "platform/services.h"

namespace platform {

// The settings as VB's SaveSetting keeps them: string values of the key
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section>.
// Each value is written on its own, so processes saving at once keep each
// other's keys. The add-in's texts (Windows-1252) are stored as Unicode.
// A value that is not a string is damaged: reads give the default (and
// `warn` is told once); saving the key replaces it.
class RegistrySettingsStore : public SettingsStore {
public:
    std::function<void(const std::string&)> warn;

    std::optional<std::string> Get(std::string_view app, std::string_view section, std::string_view key) override;
    void Save(std::string_view app, std::string_view section, std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view app, std::string_view section, std::string_view key) override;
    void DeleteSection(std::string_view app, std::string_view section) override;

    // "HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>", as messages name it.
    static std::string KeyOf(std::string_view app);

private:
    bool m_warned = false;
};

class WindowsSystem : public System {
public:
    // `profileFolder`: where a profile file named without a folder goes.
    explicit WindowsSystem(std::filesystem::path profileFolder) : m_profileFolder(std::move(profileFolder)) {}
    DateTime Now() override;
    // In the ANSI code page, as the add-in's texts take it.
    std::optional<std::string> UserName() override;
    // `path` in UTF-8; the attribute bits as GetAttr gives them.
    int32_t FileAttributes(const std::string& path) override;
    bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                   std::string_view fileName) override;
    bool ShellOpen(std::string_view address) override;
    void DoEvents() override {}

private:
    std::filesystem::path m_profileFolder;
};

// The Windows clipboard: the add-in's text (Windows-1252) as CF_TEXT in the ANSI code page.
class WindowsClipboard : public Clipboard {
public:
    void Clear() override;
    void SetText(std::string_view text) override;
    // The clipboard's CF_TEXT, converted back; nullopt when it holds none.
    static std::optional<std::string> Text();
};

} // namespace platform
