#pragma once
// In-memory and scripted services: the quiet defaults, and what tests install.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {

// Key of a store entry, compared without regard to ASCII letter case.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class MemorySettingsStore : public SettingsStore {
public:
    using Section = std::map<std::string, std::string, NoCaseLess>;
    std::optional<std::string> Get(std::string_view app, std::string_view section, std::string_view key) override;
    void Save(std::string_view app, std::string_view section, std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view app, std::string_view section, std::string_view key) override;
    void DeleteSection(std::string_view app, std::string_view section) override;

    // All entries of one section (empty when it does not exist).
    Section Entries(std::string_view app, std::string_view section) const;

protected:
    std::map<std::string, std::map<std::string, Section, NoCaseLess>, NoCaseLess> m_data;
};

// Records every box and answers from a queue, then with the box's default button.
class ScriptedMessageBox : public MessageBox {
public:
    struct Shown {
        std::string text;
        int32_t style;
        std::string title;
    };
    int32_t Show(std::string_view text, int32_t style, std::string_view title) override;
    std::vector<Shown> shown;
    std::deque<int32_t> answers;
};

class MemoryClipboard : public Clipboard {
public:
    void Clear() override { text.clear(); }
    void SetText(std::string_view t) override { text = t; }
    std::string text;
};

// A fixed clock and user, file attributes from a table, profile writes and
// shell opens recorded.
class ScriptedSystem : public System {
public:
    DateTime Now() override { return now; }
    std::optional<std::string> UserName() override { return userName; }
    int32_t FileAttributes(const std::string& path) override;
    bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                   std::string_view fileName) override;
    bool ShellOpen(std::string_view address) override;
    void DoEvents() override { ++doEventsCalls; }

    DateTime now{2026, 12, 22, 14, 5, 9};
    std::optional<std::string> userName = "tester";
    std::map<std::string, int32_t> attributes; // path -> attributes; a missing path fails
    struct ProfileWrite {
        std::string section, key, value, fileName;
    };
    std::vector<ProfileWrite> profileWrites;
    std::vector<std::string> opened;
    int doEventsCalls = 0;
};

// Everything scripted at once, installed for the life of the object.
struct ScriptedPlatform {
    MemorySettingsStore settings;
    ScriptedMessageBox box;
    MemoryClipboard clipboard;
    ScriptedSystem system;
    ScopedServices installed{ServiceSet{&settings, &box, &clipboard, &system, TestApplication()}};

    static Application TestApplication();
};

} // namespace platform
