#pragma once
// An IDE with one project, the add-in connected to it by hand (root kept,
// settings and keyword tables read), and helpers to put the cursor in a pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ide/ide.h"
#include "settings/globals.h"
#include "settings/settings.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "util/common32.h"

namespace qztest {

class CodeWindowTest : public AddInTest {
protected:
    CodeWindowTest() : project(ide.AddProject("Project1")) {
        g_VBInst = &ide;
        AddIn::GetSettings(g_connection);
        Tidy::ReadInTidy(g_keywordTables);
    }
    ~CodeWindowTest() override {
        std::error_code ignored;
        for (const auto& dir : m_tempDirs)
            std::filesystem::remove_all(dir, ignored);
    }

    vbide::CodeModule& Module(const std::string& name, const std::vector<std::string>& lines,
                              int32_t type = vbide::ct::StdModule) {
        return *ide.AddComponent(project, name, type, Common32::JoinLines(lines)).CodeModule();
    }

    // A module loaded from a .bas file; the scripted system gives that file `attributes`.
    vbide::CodeModule& FileModule(const std::string& name, const std::vector<std::string>& lines,
                                  int32_t attributes) {
        static int serial = 0;
        const auto dir = std::filesystem::temp_directory_path() /
                         ("qz-code-window-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(dir);
        m_tempDirs.push_back(dir);
        const auto file = dir / (name + ".bas");
        std::ofstream(file, std::ios::binary) << "Attribute VB_Name = \"" << name << "\"\r\n"
                                              << Common32::JoinLines(lines) << "\r\n";
        vbide::VBComponent& component = ide.LoadFiles({file}).VBComponents().Item(name);
        platform.system.attributes[component.FileNames(1)] = attributes;
        return *component.CodeModule();
    }

    // The module's pane becomes the active one, with the caret (or a selection) at `line`.
    void Cursor(vbide::CodeModule& module, int32_t line, int32_t column = 1, int32_t endLine = 0,
                int32_t endColumn = 0) {
        ide.SetActiveCodePane(&module);
        module.CodePane().SetSelection(line, column, endLine ? endLine : line,
                                       endColumn ? endColumn : column);
    }

    static std::string Line(vbide::CodeModule& module, int32_t line) { return module.Lines(line, 1); }

    ide::Ide ide;
    vbide::VBProject& project;

private:
    std::vector<std::filesystem::path> m_tempDirs;
};

} // namespace qztest
