#include "session.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "application.h"
#include "cli_error.h"
#include "errors/vb_error.h"
#include "platform/profile_file.h"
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

int32_t CliSystem::FileAttributes(const std::string& path) {
    if (auto known = m_attributes.find(path); known != m_attributes.end()) return known->second;
    const int32_t attributes = platform::NativeSystem::FileAttributes(path);
    m_attributes.emplace(path, attributes);
    return attributes;
}

Session::Session(const Terminal& terminal, bool assumeYes, int startMode, bool quiet, bool writesNothing)
    : m_terminal(terminal), m_progress(terminal.stderrTty && !quiet, terminal.stderrEscapes),
      m_box({assumeYes, terminal.stdinTty, terminal.stderrColor, quiet, writesNothing},
            [this] { m_progress.Clear(); }),
      m_layers(m_store, "the user's settings " + platform::SettingsLocation(platform::App().exeName)),
      m_system(platform::ConfigHome(), m_progress) {
    m_store.warn = [this](const std::string& text) {
        m_progress.Clear();
        std::fprintf(stderr, "qzaddin: warning: %s\n", DisplayText(text).c_str());
    };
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

Session::~Session() {
    if (m_connected) m_handle->OnDisconnection();
    m_handle.reset();
    m_progress.Clear();
    if (s_endsProcess) g_leftToTheSystem->push_back(m_ide.release());
}

// A module from stdin is told by the name the user gave it, not its temporary file's.
std::string Session::StdinNamed(std::string message) {
    const std::string temporary = s_stdinFile.string();
    if (temporary.empty()) return message;
    for (size_t at = message.find(temporary); at != std::string::npos; at = message.find(temporary, at))
        message.replace(at, temporary.size(), s_stdinName);
    return message;
}

void Session::Load(const std::vector<std::string>& paths, bool strict) {
    try {
        LoadNamed(paths, strict);
    } catch (const CliError& e) {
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
    for (const ide::LeftOutFile& missing : m_ide->LeftOutFiles()) {
        const std::string problem = DisplayText(missing.Message());
        if (strict)
            Fail(exitcode::BadInput, problem + "; with --strict nothing is left out, so nothing is written");
        m_progress.Clear();
        std::fprintf(stderr, "qzaddin: warning: %s; left out\n", problem.c_str());
    }
    for (const std::string& warning : m_ide->LoadWarnings()) {
        m_progress.Clear();
        std::fprintf(stderr, "qzaddin: warning: %s\n", DisplayText(StdinNamed(warning)).c_str());
    }
    RemoveLeftTemporaries();
    for (ide::ComponentImpl* component : CodeComponents())
        if (component->File())
            m_system.Know(component->SourcePath().string(),
                          component->ReadOnly() ? platform::AttrReadOnly : 0);
}

void Session::RemoveLeftTemporaries() {
    std::vector<fs::path> files;
    for (ide::ComponentImpl* component : CodeComponents())
        if (component->File()) files.push_back(component->SourcePath());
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

void Session::WorkOnReadOnlyModules() {
    for (ide::ComponentImpl* component : CodeComponents())
        if (component->File() && component->ReadOnly()) m_system.Know(component->SourcePath().string(), 0);
}

void Session::Connect() {
    AddIn::Main();
    try {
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
    m_connected = true;
}

std::vector<ide::ComponentImpl*> Session::CodeComponents() {
    return apps::CodeComponents(*m_ide);
}

std::string Session::FileLabel(const ide::ComponentImpl& component) {
    const fs::path path = component.SourcePath();
    if (!s_stdinFile.empty() && path == s_stdinFile) return s_stdinName;
    return path.generic_string();
}

namespace {

constexpr const char* kProjectSettingsName = "qzaddin.ini";

bool IsRepositoryRoot(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / ".git", ec) || fs::exists(folder / ".hg", ec);
}

// The project settings file found from `start` upwards; "" when none.
fs::path FindProjectSettings(const fs::path& start) {
    std::error_code ec;
    fs::path root;
    for (fs::path folder = start;; folder = folder.parent_path()) {
        if (IsRepositoryRoot(folder)) {
            root = folder;
            break;
        }
        if (folder == folder.parent_path()) break;
    }
    // Outside a repository only the project's own folder counts: a file further up is nobody's standard.
    for (fs::path folder = start;; folder = folder.parent_path()) {
        if (fs::is_regular_file(folder / kProjectSettingsName, ec)) return folder / kProjectSettingsName;
        if (root.empty() || folder == root || folder == folder.parent_path()) return {};
    }
}

} // namespace

fs::path ProjectSettingsFile(const std::vector<std::string>& paths, const std::string& named) {
    if (!named.empty()) {
        CheckReadable(named, "a settings file");
        return platform::PathFromUtf8(named);
    }
    fs::path found;
    std::string foundFor;
    bool first = true;
    for (const std::string& name : paths) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(platform::PathFromUtf8(name), ec);
        // A folder is looked at itself; a file, from its folder.
        const fs::path file =
            FindProjectSettings(fs::is_directory(absolute, ec) ? absolute : absolute.parent_path());
        if (first) {
            found = file;
            foundFor = name;
            first = false;
        } else if (file != found) {
            auto told = [](const fs::path& f) { return f.empty() ? std::string("none") : f.string(); };
            Fail(exitcode::BadInput, "the paths have different project settings (" + foundFor + ": " +
                                         told(found) + "; " + name + ": " + told(file) +
                                         "); run them one at a time, or name one with --settings");
        }
    }
    return found;
}

void Session::UseProjectSettings(const fs::path& file) {
    platform::ProfileFile profile;
    try {
        profile = platform::ProfileFile::Load(file);
    } catch (const std::exception& e) {
        Fail(exitcode::BadInput, file.string() + ": cannot be read (" + e.what() + ")");
    }
    if (const std::string damage = profile.Damage(); !damage.empty())
        Fail(exitcode::BadInput, "the project settings are damaged (" + damage + "); nothing written");
    // The version stamp belongs to the user's store: a project's must not make the add-in wipe it.
    profile.RemoveKey(AddIn::kSettingsSection, "Version");
    m_layers.AddLayer(std::make_unique<platform::ProfileSettingsLayer>(std::move(profile)),
                      "the project settings " + file.string());
}

} // namespace cli
