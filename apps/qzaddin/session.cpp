#include "session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "cli_error.h"
#include "errors/vb_error.h"
#include "host/registration.h"
#include "platform/profile_file.h"
#include "platform/utf8_path.h"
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

// A file the user named (`name`, at `path`): there, a file, readable.
void CheckReadable(const std::string& name, const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) Fail(exitcode::BadInput, name + ": no such file");
    if (fs::is_directory(status)) Fail(exitcode::BadInput, name + ": is a folder, not a project or module file");
    // Opening a pipe would wait for a writer for ever.
    if (!fs::is_regular_file(status))
        Fail(exitcode::BadInput, name + ": is not a regular file (a pipe, device or socket), not a project or module file");
    errno = 0;
    if (std::ifstream file(path, std::ios::binary); !file)
        Fail(exitcode::BadInput, name + ": cannot be read (" + std::strerror(errno ? errno : EACCES) + ")");
}

} // namespace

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
    const int32_t attributes = platform::NativeSystem::FileAttributes(path);
    m_attributes.emplace(path, attributes);
    return attributes;
}

Session::Session(const Terminal& terminal, bool assumeYes, int startMode)
    : m_terminal(terminal), m_progress(terminal.stderrTty),
      m_box({assumeYes, terminal.stdinTty, terminal.stderrColor}, [this] { m_progress.Clear(); }),
      m_system(platform::ConfigHome(), m_progress) {
    m_store.warn = [this](const std::string& text) {
        m_progress.Clear();
        std::fprintf(stderr, "qzaddin: warning: %s\n", DisplayText(text).c_str());
    };
    platform::ServiceSet set;
    set.settings = &m_store;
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
    std::vector<fs::path> modules;
    std::set<fs::path> seen;
    std::string firstModuleFile;
    vbide::VBProject* firstProject = nullptr;
    bool modulesFirst = false;
    for (const std::string& name : paths) {
        const fs::path path = platform::PathFromUtf8(name);
        CheckReadable(name, path);
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(path, ec);
        if (!seen.insert(ec ? path : canonical).second) continue; // named twice
        const std::string ext = Lower(path.extension().string());
        if (IsProjectFile(ext)) {
            const int32_t before = m_ide->ProjectCount();
            try {
                m_ide->Load(path);
            } catch (const vb::Error& e) {
                Fail(exitcode::BadInput, DisplayText(e.Description()));
            }
            if (!firstProject && m_ide->ProjectCount() > before) firstProject = &m_ide->Project(static_cast<size_t>(before));
        } else if (IsModuleFile(ext)) {
            if (modules.empty() && !firstProject) modulesFirst = true;
            modules.push_back(path);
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
        const std::string file = project.FilePath().empty() ? "the module files" : project.FilePath().generic_string();
        auto [it, fresh] = byName.emplace(vb::UCase(project.Name()), file);
        if (!fresh)
            Fail(exitcode::BadInput, "two projects are named " + DisplayText(project.Name()) + " (" + it->second +
                                         " and " + file + "); open them one at a time");
    }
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

std::string Session::FileLabel(const ide::ComponentImpl& component) { return component.SourcePath().generic_string(); }

} // namespace cli
