#pragma once
// What the add-in needs of the world outside the IDE. The add-in reaches
// these only through Services(); apps install real implementations, tests
// scripted ones (platform/scripted.h).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The per-user settings store: application, section, key, text value. Keys
// and sections compare without regard to letter case.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> Get(std::string_view app, std::string_view section,
                                           std::string_view key) = 0;
    virtual void Save(std::string_view app, std::string_view section, std::string_view key,
                      std::string_view value) = 0;
    // Fails (std::system_error, no_such_file_or_directory) when the key is not there.
    virtual void DeleteKey(std::string_view app, std::string_view section, std::string_view key) = 0;
    // Fails when the section is not there.
    virtual void DeleteSection(std::string_view app, std::string_view section) = 0;
};

// Windows message-box styles and answers, as the add-in passes them.
namespace mb {
inline constexpr int32_t OkOnly = 0;
inline constexpr int32_t YesNo = 4;
inline constexpr int32_t Critical = 16;
inline constexpr int32_t Question = 32;
inline constexpr int32_t Exclamation = 48;
inline constexpr int32_t Information = 64;
inline constexpr int32_t DefaultButton2 = 256;
inline constexpr int32_t SystemModal = 4096;
inline constexpr int32_t AnswerOk = 1;
inline constexpr int32_t AnswerYes = 6;
inline constexpr int32_t AnswerNo = 7;
} // namespace mb

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Shows a modal box and returns the answer code (1 OK, 6 Yes, 7 No).
    virtual int32_t Show(std::string_view text, int32_t style, std::string_view title) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    virtual void SetText(std::string_view text) = 0;
};

struct DateTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

// Everything else of the machine: clock, user, files, shell, messages.
class System {
public:
    virtual ~System() = default;
    virtual DateTime Now() = 0;
    // The logon name of the user running the process; nullopt when it cannot be read.
    virtual std::optional<std::string> UserName() = 0;
    // File attributes as the platform's attribute query gives them (1 = read-only);
    // fails (std::filesystem::filesystem_error) for a file that is not there.
    virtual int32_t FileAttributes(const std::string& path) = 0;
    // Writes Key=Value in [section] of a private profile file; false on failure.
    virtual bool WritePrivateProfileString(std::string_view section, std::string_view key,
                                           std::string_view value, std::string_view fileName) = 0;
    // The shell's "Open" of an address (mail or web); false on failure.
    virtual bool ShellOpen(std::string_view address) = 0;
    // Lets pending window messages run.
    virtual void DoEvents() = 0;
};

inline constexpr int32_t AttrReadOnly = 1;

// The running program: its title, executable name, version, and how it was started.
struct Application {
    std::string title = "qzAddIn2";
    std::string exeName = "qzAddIn2";
    std::string description;
    int major = 0, minor = 0, revision = 0;
    // 0 when started on its own; any other value when started to serve the IDE.
    int startMode = 1;
};

struct ServiceSet {
    SettingsStore* settings = nullptr;
    MessageBox* messageBox = nullptr;
    Clipboard* clipboard = nullptr;
    System* system = nullptr;
    Application app;
};

// The installed services. Asking for one that is not installed ends the
// process with a message naming it: tests install ScriptedPlatform.
ServiceSet& Services();
SettingsStore& Settings();
MessageBox& Box();
Clipboard& Clip();
System& Sys();
const Application& App();

// Installs a set for the life of the object and puts the previous one back.
class ScopedServices {
public:
    explicit ScopedServices(ServiceSet set);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    ServiceSet m_previous;
};

// The answer a box gives when nobody is there to press a button: its default button.
int32_t DefaultAnswer(int32_t style);

// "General date" of VB: short date, and long time when the value has one.
std::string FormatGeneralDate(const DateTime& value, bool withTime);

} // namespace platform
