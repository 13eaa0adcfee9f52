#pragma once
// One run of the tool: the platform services of a terminal, our IDE with the
// projects and modules named on the command line, and the add-in started and
// connected as the IDE starts it.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_message_box.h"
#include "host/error_handle.h"
#include "ide/ide.h"
#include "platform/native.h"
#include "progress.h"
#include "terminal.h"

namespace cli {

// The platform's services, with the add-in's progress reports going to the progress line.
class CliSystem : public platform::NativeSystem {
public:
    CliSystem(std::filesystem::path profileFolder, Progress& progress)
        : platform::NativeSystem(std::move(profileFolder)), m_progress(progress) {}
    void DoEvents() override { m_progress.Tick(); }
    // Asked for every handler written; the user does not change during a run.
    std::optional<std::string> UserName() override {
        if (!m_userName) m_userName = platform::NativeSystem::UserName();
        return *m_userName;
    }

    // Asked at every module click and toolbar press: each file is looked at once
    // a run. Writing looks at the file afresh, so a change since is still refused.
    int32_t FileAttributes(const std::string& path) override;
    // What the loader saw of a file already.
    void Know(const std::string& path, int32_t attributes) { m_attributes.emplace(path, attributes); }

private:
    Progress& m_progress;
    std::optional<std::optional<std::string>> m_userName;
    std::map<std::string, int32_t> m_attributes;
};

// The tool has no clipboard: what the add-in copies there is dropped.
class NoClipboard : public platform::Clipboard {
public:
    void Clear() override {}
    void SetText(std::string_view) override {}
};

// The running program as the add-in sees it; `startMode` 0 is "started on its own".
platform::Application ToolApplication(int startMode);

class Session {
public:
    Session(const Terminal& terminal, bool assumeYes, int startMode = 1);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the projects (.vbp, .vbg) and module files; module files form one
    // project "Project1". The first project named becomes the active one.
    // Fails with exit code 3, naming the file, when one cannot be loaded.
    void Load(const std::vector<std::string>& paths);
    // AddIn::Main, the connection object and its OnConnection, as the IDE does it.
    void Connect();

    ide::Ide& Ide() { return *m_ide; }
    ErrorHandle& Connection() { return *m_handle; }
    CliMessageBox& Box() { return m_box; }
    cli::Progress& Progress() { return m_progress; }
    const Terminal& Term() const { return m_terminal; }

    // Every component with code of every project, in the IDE's order.
    std::vector<ide::ComponentImpl*> CodeComponents();
    // The path of the component's file as the user named it, with "/" between folders on every
    // platform (as diffs and JSON take it); "" when it has none.
    static std::string FileLabel(const ide::ComponentImpl& component);
    // The process ends right after its session: the loaded projects are then
    // left to the system, which takes their memory back at once, instead of
    // being freed line by line.
    static void EndProcessWithSession() { s_endsProcess = true; }

private:
    Terminal m_terminal;
    cli::Progress m_progress;
    CliMessageBox m_box;
    platform::NativeSettingsStore m_store;
    NoClipboard m_clipboard;
    CliSystem m_system;
    std::optional<platform::ScopedServices> m_services;
    std::unique_ptr<ide::Ide> m_ide = std::make_unique<ide::Ide>();
    std::optional<ErrorHandle> m_handle;
    bool m_connected = false;
    static inline bool s_endsProcess = false;
};

} // namespace cli
