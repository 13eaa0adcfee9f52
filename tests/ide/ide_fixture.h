#pragma once
// A fresh in-memory IDE and a one-module helper for the IDE's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/ide.h"
#include "test_support.h"

namespace idetest {

// Lines joined by CR LF, as the object model passes text.
inline std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

class IdeTest : public ::testing::Test {
protected:
    vbide::CodeModule& Module(const std::vector<std::string>& lines, int32_t type = vbide::ct::StdModule) {
        if (!m_project) m_project = &ide.AddProject("Project1");
        const std::string name = "Module" + std::to_string(++m_count);
        return *ide.AddComponent(*m_project, name, type, Join(lines)).CodeModule();
    }
    ide::Ide ide;

private:
    vbide::VBProject* m_project = nullptr;
    int m_count = 0;
};

} // namespace idetest
