#pragma once
// A fresh in-memory IDE with default settings, and short helpers for inline
// VB fixtures, shared by the code-model and generator tests.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ide/ide.h"
#include "settings/settings.h"
#include "test_support.h"
#include "util/common32.h"

namespace qztest {

// Lines joined by CR LF, as the object model passes them.
inline std::string Code(std::initializer_list<std::string_view> lines) {
    std::string out;
    bool first = true;
    for (std::string_view line : lines) {
        if (!first) out += "\r\n";
        out += line;
        first = false;
    }
    return out;
}

class IdeTest : public AddInTest {
protected:
    IdeTest() { AddIn::GetSettings(g_connection); }

    vbide::CodeModule& Module(std::string name, int32_t type, std::string_view code) {
        return *ide.AddComponent(project, std::move(name), type, code).CodeModule();
    }
    vbide::CodeModule& StdModule(std::string_view code) {
        return Module("Module1", vbide::ct::StdModule, code);
    }

    static std::vector<std::string> LinesOf(vbide::CodeModule& module) {
        std::vector<std::string> lines;
        for (int32_t i = 1; i <= module.CountOfLines(); ++i)
            lines.push_back(module.Lines(i, 1));
        return lines;
    }

    ide::Ide ide;
    vbide::VBProject& project = ide.AddProject("Project1");
};

} // namespace qztest
