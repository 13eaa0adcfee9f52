#include "register_command.h"

#include <cstdio>

#include "cli_error.h"
#include "host/registration.h"
#include "platform/profile_file.h"
#include "session.h"
#include "ui/frm_qzaddin.h"

namespace cli {

int RunRegister(const Terminal& terminal) {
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
    std::printf("%s registered in %s [%s]\n", AddIn::kProgId, list.string().c_str(), AddIn::kAddInListSection);
    return exitcode::Done;
}

int RunExampleModule() {
    const std::string& text = frmQZAddIn::ExampleModuleText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (text.empty() || text.back() != '\n') std::fputs("\r\n", stdout);
    return exitcode::Done;
}

} // namespace cli
