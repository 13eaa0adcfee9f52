// A reader of qzaddin's output that goes away early (`| head`) does not stop
// the run halfway through the files it writes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli_harness.h"

namespace {

namespace fs = std::filesystem;

class ClosedOutput : public qzcli::CliTest {};

TEST_F(ClosedOutput, EveryModuleIsStillWritten) {
    // Enough modules that the "written" lines overflow the output buffer while files are still to be written.
    const fs::path in = dir / "in";
    fs::create_directories(in);
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) {
        const std::string name = "modPart" + std::to_string(i);
        qzcli::WriteFile(in / (name + ".bas"),
                         qzcli::BasModule(name, {"Public Sub Work()", "    x = 1", "End Sub"}));
        names.push_back("in/" + name + ".bas");
    }
    std::string command = "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + config.string() + "'";
    for (const std::string& word : qzcli::Launcher())
        command += " '" + word + "'";
    command += " '" + qzcli::Binary() + "' add-error-handling";
    for (const auto& name : names)
        command += " " + name;
    command += " | head -c 1 >/dev/null";
    ASSERT_EQ(std::system(("bash -c \"" + command + "; exit \\${PIPESTATUS[0]}\"").c_str()), 0);
    for (const auto& name : names)
        EXPECT_NE(qzcli::ReadFile(dir / name).find("On Error GoTo Error_Routine"), std::string::npos) << name;
}

} // namespace
