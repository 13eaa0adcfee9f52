#include "session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include <unistd.h>

#include "cli_error.h"
#include "errors/vb_error.h"
#include "host/registration.h"
#include "platform/profile_file.h"
#include "qz_version.h"
#include "settings/settings.h"
#include "text_encoding.h"
#include "util/vbstring.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// The IDE's connect mode of an add-in loaded after the IDE started.
constexpr int32_t kConnectAfterStartup = 0;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsProjectFile(const std::string& ext) { return ext == ".vbp" || ext == ".vbg"; }
bool IsModuleFile(const std::string& ext) {
    static const std::set<std::string> kinds = {".bas", ".cls", ".frm", ".ctl", ".pag", ".dob"};
    return kinds.count(ext) != 0;
}

} // namespace

void CheckReadable(const std::string& name, const std::string& what) {
    std::error_code ec;
    const fs::file_status status = fs::status(name, ec);
    if (!fs::exists(status)) Fail(exitcode::BadInput, name + ": no such file");
    if (fs::is_directory(status)) Fail(exitcode::BadInput, name + ": is a folder, not " + what);
    // Opening a pipe would wait for a writer for ever.
    if (!fs::is_regular_file(status))
        Fail(exitcode::BadInput, name + ": is not a regular file (a pipe, device or socket), not " + what);
    if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
        std::fclose(f);
    } else {
        Fail(exitcode::BadInput, name + ": cannot be read (" + std::strerror(errno) + ")");
    }
}

platform::Application ToolApplication(int startMode) {
    platform::Application app;
    app.title = "qzAddIn2";
    app.exeName = "qzAddIn2";
    app.description = "Standard error handling, line numbers and tidy code for Visual Basic 6";
    app.major = QZ_VERSION_MAJOR;
    app.minor = QZ_VERSION_MINOR;
    app.revision = QZ_VERSION_PATCH;
    app.startMode = startMode;
    return app;
}

int32_t CliSystem::FileAttributes(const std::string& path) {
    if (auto known = m_attributes.find(path); known != m_attributes.end()) return known->second;
    const int32_t attributes = platform::PosixSystem::FileAttributes(path);
    m_attributes.emplace(path, attributes);
    return attributes;
}

Session::Session(const Terminal& terminal, bool assumeYes, int startMode, bool quiet, bool writesNothing)
    : m_terminal(terminal), m_progress(terminal.stderrTty && !quiet, terminal.stderrEscapes),
      m_box({assumeYes, terminal.stdinTty, terminal.stderrColor, quiet, writesNothing},
            [this] { m_progress.Clear(); }),
      m_layers(m_store, "the user's settings " +
                            platform::FileSettingsStore::FileOf(platform::App().exeName).string()),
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
// Still reachable through this, so leak checkers keep quiet about it.
ide::Ide* g_leftToTheSystem = nullptr;
} // namespace

Session::~Session() {
    if (m_connected) m_handle->OnDisconnection();
    m_handle.reset();
    m_progress.Clear();
    if (s_endsProcess) g_leftToTheSystem = m_ide.release();
}

void Session::Load(const std::vector<std::string>& paths) {
    try {
        LoadNamed(paths);
    } catch (const CliError& e) {
        // A module from stdin is told by the name the user gave it, not its temporary file's.
        std::string message = e.what();
        const std::string temporary = s_stdinFile.string();
        if (temporary.empty()) throw;
        for (size_t at = message.find(temporary); at != std::string::npos; at = message.find(temporary, at))
            message.replace(at, temporary.size(), s_stdinName);
        Fail(e.Code(), message);
    }
}

void Session::LoadNamed(const std::vector<std::string>& paths) {
    std::vector<fs::path> modules;
    std::set<fs::path> seen;
    std::string firstModuleFile;
    vbide::VBProject* firstProject = nullptr;
    bool modulesFirst = false;
    for (const std::string& name : paths) {
        CheckReadable(name);
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(name, ec);
        if (!seen.insert(ec ? fs::path(name) : canonical).second) continue; // named twice
        const std::string ext = Lower(fs::path(name).extension().string());
        if (IsProjectFile(ext)) {
            const int32_t before = m_ide->ProjectCount();
            try {
                m_ide->Load(name);
            } catch (const vb::Error& e) {
                Fail(exitcode::BadInput, DisplayText(e.Description()));
            }
            if (!firstProject && m_ide->ProjectCount() > before) firstProject = &m_ide->Project(static_cast<size_t>(before));
        } else if (IsModuleFile(ext)) {
            if (modules.empty() && !firstProject) modulesFirst = true;
            modules.push_back(name);
        } else {
            Fail(exitcode::BadInput, name + ": not a VB6 project (.vbp .vbg) or module file (.bas .cls .frm .ctl .pag .dob)");
        }
    }
    // A module file that a project named already is that project's module, not a second copy.
    if (!modules.empty()) {
        std::set<fs::path> inProjects;
        for (ide::ComponentImpl* component : CodeComponents()) {
            std::error_code ec;
            inProjects.insert(fs::weakly_canonical(component->SourcePath(), ec));
        }
        std::erase_if(modules, [&](const fs::path& module) {
            std::error_code ec;
            return inProjects.count(fs::weakly_canonical(module, ec)) != 0;
        });
    }
    if (!modules.empty()) {
        try {
            vbide::VBProject& loose = m_ide->LoadFiles(modules);
            if (modulesFirst || !firstProject) firstProject = &loose;
        } catch (const vb::Error& e) {
            Fail(exitcode::BadInput, DisplayText(e.Description()));
        }
    }
    if (firstProject) m_ide->SetActiveProject(firstProject);
    for (ide::ComponentImpl* component : CodeComponents())
        if (component->File())
            m_system.Know(component->SourcePath().string(), component->ReadOnly() ? platform::AttrReadOnly : 0);

    // The add-in finds projects by name, so two of one name cannot be told apart.
    std::map<std::string, std::string> byName;
    for (int32_t p = 0; p < m_ide->ProjectCount(); ++p) {
        ide::ProjectImpl& project = m_ide->Project(static_cast<size_t>(p));
        const std::string file = project.FilePath().empty() ? "the module files" : project.FilePath().string();
        auto [it, fresh] = byName.emplace(vb::UCase(project.Name()), file);
        if (!fresh)
            Fail(exitcode::BadInput, "two projects are named " + DisplayText(project.Name()) + " (" + it->second +
                                         " and " + file + "); open them one at a time");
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
                                     platform::FileSettingsStore::FileOf(platform::App().exeName).string() +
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
    std::vector<ide::ComponentImpl*> all;
    for (int32_t p = 0; p < m_ide->ProjectCount(); ++p) {
        ide::ComponentList& components = m_ide->Project(static_cast<size_t>(p)).Components();
        for (int32_t c = 0; c < components.Count(); ++c) {
            ide::ComponentImpl& component = components.At(static_cast<size_t>(c));
            if (component.Code()) all.push_back(&component);
        }
    }
    return all;
}

std::string Session::FileLabel(const ide::ComponentImpl& component) {
    const fs::path path = component.SourcePath();
    if (!s_stdinFile.empty() && path == s_stdinFile) return s_stdinName;
    return path.string();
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
        return named;
    }
    fs::path found;
    std::string foundFor;
    bool first = true;
    for (const std::string& name : paths) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(name, ec);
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
