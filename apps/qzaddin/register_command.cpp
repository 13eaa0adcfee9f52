#include "register_command.h"

#include <cstdio>

#include "cli_error.h"
#include "platform/config_folder.h"
#include "platform/profile_file.h"
#include "session.h"
#include "settings/registration.h"
#include "ui/frm_qzaddin.h"

namespace cli {

int RunRegister(const Terminal& terminal, bool quiet) {
    // Started on its own, the add-in only enters itself in the IDE's add-in list.
    Session session(terminal, false, 0);
    AddIn::Main();
    const std::filesystem::path list = platform::ConfigHome() / AddIn::kAddInListFile;
    std::optional<std::string> entry;
    try {
        entry = platform::ProfileFile::Load(list).Get(AddIn::kAddInListSection, AddIn::kProgId);
    } catch (const std::exception& e) {
        Fail(exitcode::Refused, list.string() + ": cannot be read (" + e.what() + ")");
    }
    if (!entry) Fail(exitcode::Refused, list.string() + ": the add-in could not be entered there");
    if (!quiet)
        std::printf("%s registered in %s [%s]\n", AddIn::kProgId, list.string().c_str(),
                    AddIn::kAddInListSection);
    return exitcode::Done;
}

int RunExampleModule() {
    // A whole module file, ready to be added to a project: its name, then the window's text, in CR LF lines.
    std::string file = std::string("Attribute VB_Name = \"") + kExampleModuleName + "\"\r\n";
    const std::string& text = frmQZAddIn::ExampleModuleText();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) file += '\r';
        file += text[i];
    }
    if (file.back() != '\n') file += "\r\n";
    std::fwrite(file.data(), 1, file.size(), stdout);
    return exitcode::Done;
}

} // namespace cli
