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

// Text split at CR LF, the reverse of Join.
inline std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t begin = 0;;) {
        const size_t end = text.find("\r\n", begin);
        lines.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos) return lines;
        begin = end + 2;
    }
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
