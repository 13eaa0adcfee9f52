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
#include "platform/layered_store.h"
#include "platform/native.h"
#include "progress.h"
#include "project_settings.h"
#include "terminal.h"
#include "test_stops.h"
#include "write_boundary.h"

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
    // What the loader saw of a file already (or what the add-in is to see of it).
    void Know(const std::string& path, int32_t attributes) { m_attributes[path] = attributes; }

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

// A file the user named: there, a regular file, readable; exit 3 naming it otherwise.
void CheckReadable(const std::string& name, const std::string& what = "a project or module file");

class Session {
public:
    // `quiet`: the answers --yes gives are not told; `writesNothing`: a dry run, whose questions are answered
    // Yes.
    Session(const Terminal& terminal, bool assumeYes, int startMode = 1, bool quiet = false,
            bool writesNothing = false);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the projects (.vbp, .vbg) and module files; module files form one
    // project "Project1". The first project named becomes the active one.
    // Fails with exit code 3, naming the file, when one cannot be loaded.
    // A module file that a project names but that is missing is left out with
    // a warning; `strict` makes it a failure too.
    void Load(const std::vector<std::string>& paths, bool strict = false);
    // A project named a module (or a group a project) that is not there.
    bool LeftOutFiles() const { return !m_ide->LeftOutFiles().empty(); }
    // AddIn::Main, the connection object and its OnConnection, as the IDE does it.
    void Connect();
    // The add-in is shown read-only modules as writable: a run that writes
    // nothing shows what it would do to them (the files keep their flag).
    void WorkOnReadOnlyModules();

    ide::Ide& Ide() { return *m_ide; }
    ErrorHandle& Connection() { return *m_handle; }
    CliMessageBox& Box() { return m_box; }
    cli::Progress& Progress() { return m_progress; }
    const Terminal& Term() const { return m_terminal; }
    platform::LayeredSettingsStore& Store() { return m_layers; }
    // The run writes nothing: the add-in's writes to its settings stay in memory.
    void KeepSettingsInMemory() { m_layers.KeepWritesInMemory(); }
    // Reads the project settings `file` over the user's store, for the rest of
    // the run; exit 3 when it cannot be read, is damaged or holds a value the
    // add-in does not take (project_settings.h).
    void UseProjectSettings(const std::filesystem::path& file);
    // Both in one: the project settings file of the paths, when there is one.
    void UseProjectSettings(const std::vector<std::string>& paths, const std::string& named) {
        if (auto file = ProjectSettingsFile(paths, named, Warner()); !file.empty()) UseProjectSettings(file);
    }
    // The settings files the run reads, the one that wins first.
    struct SettingsFile {
        std::string file;
        bool project; // false: the user's own store
    };
    std::vector<SettingsFile> SettingsInForce() const;
    // "the project settings X over the user's settings Y", for a line of text.
    std::string SettingsInForceText() const;
    // --verbose: that line on stderr.
    void TellSettingsInForce();

    // "qzaddin: warning: text" on stderr, and the same as a function.
    void Warn(const std::string& text);
    cli::Warn Warner() {
        return [this](const std::string& text) { Warn(text); };
    }

    // Before Load: the run may write every module, wherever it lies (--allow-outside).
    void AllowWritesOutside() { m_writesAnywhere = true; }
    // What the run may write (write_boundary.h); nullptr when it may write anywhere.
    const WriteBoundary* Boundary() const { return m_boundary ? &*m_boundary : nullptr; }

    // Every component with code of every project, in the IDE's order.
    std::vector<ide::ComponentImpl*> CodeComponents();
    // The path of the component's file as the user named it, with "/" between folders on every
    // platform (as diffs and JSON take it); "" when it has none.
    static std::string FileLabel(const ide::ComponentImpl& component);
    // A module read from stdin is told by this name instead of its temporary file's.
    static void LabelStdin(std::filesystem::path temporary, std::string name) {
        s_stdinFile = std::move(temporary);
        s_stdinName = std::move(name);
    }
    // The process ends right after its session: the loaded projects are then
    // left to the system, which takes their memory back at once, instead of
    // being freed line by line.
    static void EndProcessWithSession() { s_endsProcess = true; }
    // TEST HOOK: what the write phase calls at each of its stop points (test_stops.h).
    static void StopAt(StopHook hook) { s_stops = std::move(hook); }
    static void Stop(StopPoint point) {
        if (s_stops) s_stops(point);
    }

private:
    // Removes what writers killed midway left beside the loaded modules, saying so.
    void RemoveLeftTemporaries();
    static std::string StdinNamed(std::string message);
    void LoadNamed(const std::vector<std::string>& paths, bool strict);

    Terminal m_terminal;
    cli::Progress m_progress;
    CliMessageBox m_box;
    platform::NativeSettingsStore m_store;
    platform::LayeredSettingsStore m_layers;
    NoClipboard m_clipboard;
    CliSystem m_system;
    std::optional<platform::ScopedServices> m_services;
    std::unique_ptr<ide::Ide> m_ide = std::make_unique<ide::Ide>();
    std::optional<ErrorHandle> m_handle;
    bool m_connected = false;
    std::filesystem::path m_projectSettings; // "" when none
    bool m_writesAnywhere = false;
    std::optional<WriteBoundary> m_boundary;
    static inline bool s_endsProcess = false;
    static inline StopHook s_stops;
    static inline std::filesystem::path s_stdinFile;
    static inline std::string s_stdinName;
};

} // namespace cli
