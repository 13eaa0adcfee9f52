/*
 * Sets up the services the add-in runs on, opens the given paths into one Ide, connects the add-in
 * to it and takes it all down again. Load fills m_ide and sets the boundary that the clean-up of
 * old temporary files consults; Connect then hands the same Ide to the add-in. A project's
 * settings go in as a layer over the user's store. Errors from the opener and the add-in are
 * turned into a CliError with an exit code, and a module from stdin is told by its given name.
 */
#include "session.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "application.h"
#include "cli_error.h"
#include "errors/vb_error.h"
#include "machine_failure.h"
#include "platform/config_folder.h"
#include "platform/profile_file.h"
#include "platform/stale_temporaries.h"
#include "platform/utf8_path.h"
#include "project_opener.h"
#include "settings/registration.h"
#include "settings/settings.h"
#include "text_encoding.h"

namespace cli {
namespace fs = std::filesystem;
namespace {

// The IDE's connect mode of an add-in loaded after the IDE started.
constexpr int32_t kConnectAfterStartup = 0;

} // namespace

// Turns the opener's exception into the tool's own error, so that an unreadable path ends the run
// with the exit code for bad input.
void CheckReadable(const std::string& name, const std::string& what) {
    try {
        apps::CheckReadable(name, what);
    } catch (const apps::OpenError& e) {
        Fail(exitcode::BadInput, e.what());
    }
}

platform::Application ToolApplication(int startMode) {
    return apps::AddInApplication(startMode);
}

// The system is asked about a path once and the answer is kept, so a change on disk after that
// goes unseen here.
int32_t CliSystem::FileAttributes(const std::string& path) {
    if (auto known = m_attributes.find(path); known != m_attributes.end()) return known->second;
    const int32_t attributes = platform::NativeSystem::FileAttributes(path);
    m_attributes.emplace(path, attributes);
    return attributes;
}

// The message box gets a callback that takes the progress line away, and m_system gets the
// progress object itself. The service set holds the addresses of this session's members, so they
// must stay in place while m_services is in use.
Session::Session(const Terminal& terminal, bool assumeYes, int startMode, bool quiet, bool writesNothing)
    : m_terminal(terminal), m_progress(terminal.stderrTty && !quiet, terminal.stderrEscapes),
      m_box({assumeYes, terminal.stdinTty, terminal.stderrColor, quiet, writesNothing},
            [this] { m_progress.Clear(); }),
      m_layers(m_store, "the user's settings " + platform::SettingsLocation(platform::App().exeName)),
      m_system(platform::ConfigHome(), m_progress) {
    m_store.warn = Warner();
    platform::ServiceSet set;
    set.settings = &m_layers;
    set.messageBox = &m_box;
    set.clipboard = &m_clipboard;
    set.system = &m_system;
    set.app = ToolApplication(startMode);
    m_services.emplace(set);
}

namespace {
// Still reachable through this, so leak checkers keep quiet about them (a run may load twice).
std::vector<ide::Ide*>* g_leftToTheSystem = new std::vector<ide::Ide*>;
} // namespace

// The order matters: the add-in is disconnected and its handle dropped while m_ide still exists.
Session::~Session() {
    if (m_connected) m_handle->OnDisconnection();
    m_handle.reset();
    m_progress.Clear();
    // Giving up ownership keeps the Ide from being destroyed when the process is to end anyway;
    // otherwise it goes with the session.
    if (s_endsProcess) g_leftToTheSystem->push_back(m_ide.release());
}

// A module from stdin is told by the name the user gave it, not its temporary file's.
std::string Session::StdinNamed(std::string message) {
    const std::string temporary = s_stdinFile.string();
    // This test must come first: an empty search text matches at every position, so the loop below
    // would not end.
    if (temporary.empty()) return message;
    for (size_t at = message.find(temporary); at != std::string::npos; at = message.find(temporary, at))
        message.replace(at, temporary.size(), s_stdinName);
    return message;
}

void Session::Load(const std::vector<std::string>& paths, bool strict) {
    std::string named;
    for (const std::string& path : paths)
        named += (named.empty() ? "" : ", ") + (path == s_stdinFile.string() ? s_stdinName : path);
    SetWorkingOn(named);
    try {
        LoadNamed(paths, strict);
        // Reached only when the load succeeded; after a failure the name set above stays in place.
        SetWorkingOn({});
    } catch (const CliError& e) {
        // The opener's message may hold the temporary file's path, so the error is raised again
        // with the same exit code and the name put right. With no module from stdin it passes on
        // untouched.
        if (s_stdinFile.empty()) throw;
        Fail(e.Code(), StdinNamed(e.what()));
    }
}

void Session::LoadNamed(const std::vector<std::string>& paths, bool strict) {
    try {
        apps::OpenPaths(*m_ide, paths);
    } catch (const apps::OpenError& e) {
        Fail(exitcode::BadInput, e.what());
    }
    // With strict, the first file left out ends the run; without it, each one gets a warning and
    // the load goes on with the rest.
    for (const ide::LeftOutFile& missing : m_ide->LeftOutFiles()) {
        const std::string problem = DisplayText(missing.Message());
        if (strict)
            Fail(exitcode::BadInput, problem + "; with --strict nothing is left out, so nothing is written");
        m_progress.Clear();
        std::fprintf(stderr, "qzaddin: warning: %s; left out\n", problem.c_str());
    }
    // Having no boundary means the run may write anywhere. It has to be set before
    // RemoveLeftTemporaries, which takes a missing boundary as leave to clean beside every module.
    if (!m_writesAnywhere) m_boundary.emplace(paths);
    for (const std::string& warning : m_ide->LoadWarnings()) {
        m_progress.Clear();
        std::fprintf(stderr, "qzaddin: warning: %s\n", DisplayText(StdinNamed(warning)).c_str());
    }
    // A group whose projects are all missing, or that names none, leaves the window nothing to list.
    if (m_ide->ProjectCount() == 0) {
        std::string named;
        for (const std::string& path : paths)
            named += (named.empty() ? "" : ", ") + path;
        Fail(exitcode::BadInput,
             named +
                 (LeftOutFiles() ? ": none of the projects named could be loaded" : ": names no project") +
                 "; nothing to work on");
    }
    // Comes after the checks above, so a load that they end has removed nothing.
    RemoveLeftTemporaries();
    for (ide::ComponentImpl* component : CodeComponents())
        if (component->File())
            m_system.Know(component->SourcePath().string(),
                          component->ReadOnly() ? platform::AttrReadOnly : 0);
}

void Session::RemoveLeftTemporaries() {
    std::vector<fs::path> files;
    // Outside what the run may write, a folder is not ours to tidy either.
    for (ide::ComponentImpl* component : CodeComponents())
        if (component->File() && (!m_boundary || m_boundary->OutsideOf(component->SourcePath()).empty()))
            files.push_back(component->SourcePath());
    // Grouping by folder gives one message for each folder. Two names are both shown; of five, the
    // first is shown, followed by "and 4 more".
    std::map<fs::path, std::vector<std::string>> byFolder;
    for (const fs::path& removed : platform::RemoveStaleTemporaries(files))
        byFolder[removed.parent_path()].push_back(removed.filename().string());
    for (const auto& [folder, names] : byFolder) {
        std::string shown = names.front();
        if (names.size() == 2)
            shown += " and " + names[1];
        else if (names.size() > 2)
            shown += " and " + std::to_string(names.size() - 1) + " more";
        std::fprintf(
            stderr,
            "qzaddin: %s: removed %zu temporary file%s that an earlier run left when it was killed (%s)\n",
            folder.empty() ? "." : folder.generic_string().c_str(), names.size(),
            names.size() == 1 ? "" : "s", DisplayText(shown).c_str());
    }
}

// Works on the components Load has opened, so it must run after it. It gives 0 for the modules
// that Load made known as read-only.
void Session::WorkOnReadOnlyModules() {
    for (ide::ComponentImpl* component : CodeComponents())
        if (component->File() && component->ReadOnly()) m_system.Know(component->SourcePath().string(), 0);
}

void Session::Connect() {
    AddIn::Main();
    try {
        // A failure here is told as bad input and points to the settings; a failed connection
        // further down is a refusal instead.
        m_handle.emplace();
    } catch (const vb::Error& e) {
        Fail(exitcode::BadInput, "the add-in cannot start: " + DisplayText(e.Description()) + " (" +
                                     DisplayText(e.Source()) + "); check the settings in " +
                                     platform::SettingsLocation(platform::App().exeName) +
                                     " or run: qzaddin settings reset");
    }
    try {
        m_handle->OnConnection(*m_ide, kConnectAfterStartup);
    } catch (const vb::Error& e) {
        Fail(exitcode::Refused, "the add-in cannot connect: " + DisplayText(e.Description()) + " (" +
                                    DisplayText(e.Source()) + ")");
    }
    // Set only once OnConnection has returned, so the destructor does not disconnect an add-in
    // that never connected.
    m_connected = true;
}

std::vector<ide::ComponentImpl*> Session::CodeComponents() {
    return apps::CodeComponents(*m_ide);
}

std::string Session::FileLabel(const ide::ComponentImpl& component) {
    const fs::path path = component.SourcePath();
    // Without the test for empty, a component with no path would match whenever nothing came from
    // stdin.
    if (!s_stdinFile.empty() && path == s_stdinFile) return s_stdinName;
    return path.generic_string();
}

// The file is loaded, tested for damage and checked before it becomes a layer, so a Fail on the
// way leaves the layers as they were.
void Session::UseProjectSettings(const fs::path& file) {
    platform::ProfileFile profile;
    try {
        profile = platform::ProfileFile::Load(file);
    } catch (const std::exception& e) {
        Fail(exitcode::BadInput, file.string() + ": cannot be read (" + e.what() + ")");
    }
    if (const std::string damage = profile.Damage(); !damage.empty())
        Fail(exitcode::BadInput, "the project settings are damaged (" + damage + "); nothing written");
    // Has to come before AddLayer, since the profile is moved from there.
    CheckProjectSettings(profile, file.string(), Warner());
    // The version stamp belongs to the user's store: a project's, however often given, must not make the
    // add-in wipe it.
    m_layers.AddLayer(std::make_unique<platform::ProfileSettingsLayer>(
                          std::move(profile), std::vector<std::string>{AddIn::kVersionKey}),
                      "the project settings " + file.string());
    m_projectSettings = file;
}

// The project's file comes first because it lies over the user's store; SettingsInForceText relies
// on this order when it joins the entries with "over".
std::vector<Session::SettingsFile> Session::SettingsInForce() const {
    std::vector<SettingsFile> files;
    if (!m_projectSettings.empty()) files.push_back({m_projectSettings.string(), true});
    files.push_back({platform::SettingsLocation(platform::App().exeName), false});
    return files;
}

std::string Session::SettingsInForceText() const {
    std::string text;
    for (const SettingsFile& f : SettingsInForce())
        text += (text.empty() ? "" : " over ") +
                std::string(f.project ? "the project settings " : "the user's settings ") + f.file;
    return DisplayText(text);
}

void Session::TellSettingsInForce() {
    m_progress.Clear();
    std::fprintf(stderr, "qzaddin: settings in force: %s\n", SettingsInForceText().c_str());
}

void Session::Warn(const std::string& text) {
    m_progress.Clear();
    std::fprintf(stderr, "qzaddin: warning: %s\n", DisplayText(text).c_str());
}

} // namespace cli
