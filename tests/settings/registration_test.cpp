/*
 * Runs AddIn::Main against the scripted platform and checks what it leaves behind. A run under the
 * platform's usual application settles whether stored settings survive and writes the current
 * version stamp; a run with start mode 0 writes one profile entry and leaves the settings section
 * empty. Both tests read the results back from the fixture's platform object.
 */
#include <gtest/gtest.h>

#include "settings/registration.h"
#include "settings/settings.h"
#include "test_support.h"

namespace {

class RegistrationTest : public qztest::AddInTest {
protected:
    auto Section() { return platform.settings.Entries("qzAddIn2", "ErrorHandling"); }
};

// Age alone doesn't decide: "3.6" has only two parts and is wiped, while the unreadable "a.b.c" is
// kept. "10.0.0" would sort before "3.2.0" as text, yet it is kept.
TEST_F(RegistrationTest, StampDecidesWhetherSettingsAreWiped) {
    struct Case {
        const char* stamp;
        bool wiped;
    } cases[] = {{nullptr, true},  {"3.1.0", true},   {"3.6", true},   {"3.2.0", false},
                 {"3.6.4", false}, {"10.0.0", false}, {"a.b.c", false}};
    for (auto c : cases) {
        // The first round has no section to delete yet, so an error here must not end the test.
        vb::ResumeNext([&] { platform.settings.DeleteSection("qzAddIn2", "ErrorHandling"); });
        platform.settings.Save("qzAddIn2", "ErrorHandling", "routine", "Mine");
        if (c.stamp) platform.settings.Save("qzAddIn2", "ErrorHandling", "Version", c.stamp);
        AddIn::Main();
        EXPECT_EQ(Section().count("routine") == 0, c.wiped) << (c.stamp ? c.stamp : "(none)");
        EXPECT_EQ(Section().at("Version"), AddIn::VersionStamp());
    }
}

TEST_F(RegistrationTest, StartedOnItsOwnOnlyRegisters) {
    platform::Application app = platform::ScriptedPlatform::TestApplication();
    app.startMode = 0;
    // Only the application differs; the other services are the fixture's own objects, so the
    // checks below see what Main wrote.
    platform::ScopedServices own(
        {&platform.settings, &platform.box, &platform.clipboard, &platform.system, app});
    AddIn::Main();
    ASSERT_EQ(platform.system.profileWrites.size(), 1u);
    const auto& w = platform.system.profileWrites[0];
    EXPECT_EQ(w.section, "Add-Ins32");
    EXPECT_EQ(w.key, "qzAddIn2.ErrorHandle");
    EXPECT_EQ(w.value, "0");
    EXPECT_EQ(w.fileName, "vbaddin.ini");
    EXPECT_TRUE(Section().empty());
}

} // namespace
