#pragma once
// Generated VB6 projects loaded into our IDE, walked routine by routine, for
// the property tests of the indentation and line-numbering operations.
#include <filesystem>
#include <string>
#include <vector>

#include "codemodel/enumeration.h"
#include "generated_projects.h"
#include "ide/ide.h"

namespace qztest {

// Loads the generated project (seed, lines, options) into `ide`; false (after a reported failure) when it
// cannot be made.
inline bool LoadGenerated(ide::Ide& ide, int seed, int lines, std::string_view options = {}) {
    const auto dir = GeneratedProject(seed, lines, options);
    if (!dir) return false;
    for (const auto& entry : std::filesystem::directory_iterator(*dir)) {
        if (entry.path().extension() != ".vbp") continue;
        ide.Load(entry.path());
        return true;
    }
    return false;
}

struct ModuleRoutines {
    vbide::CodeModule* module;
    std::vector<AddIn::RoutineEntry> routines; // without the declarations entry
};

// Every code module of every project in the IDE, with its routines.
inline std::vector<ModuleRoutines> AllRoutines(ide::Ide& ide) {
    std::vector<ModuleRoutines> out;
    for (int32_t p = 1; p <= ide.VBProjects().Count(); ++p) {
        vbide::VBProject& project = ide.VBProjects().Item(p);
        for (int32_t c = 1; c <= project.VBComponents().Count(); ++c) {
            vbide::VBComponent& component = project.VBComponents().Item(c);
            if (!component.CodeModule()) continue;
            std::vector<AddIn::RoutineEntry> list;
            AddIn::GetRoutineNames(ide, project.Name(), component.Name(), list, false);
            if (!list.empty()) list.erase(list.begin());
            out.push_back({component.CodeModule(), std::move(list)});
        }
    }
    return out;
}

// The module's lines, numbered from 1 (element 0 is unused).
inline std::vector<std::string> NumberedLines(vbide::CodeModule& module) {
    std::vector<std::string> lines(1);
    const std::string text = module.Lines(1, module.CountOfLines());
    size_t pos = 0;
    for (;;) {
        const size_t p = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, p == std::string::npos ? std::string::npos : p - pos));
        if (p == std::string::npos) break;
        pos = p + 2;
    }
    return lines;
}

} // namespace qztest
