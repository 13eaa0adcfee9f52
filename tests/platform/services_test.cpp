#include <gtest/gtest.h>

#include "platform/scripted.h"
#include "platform/services.h"

namespace {

TEST(ServicesDeathTest, AServiceNobodyInstalledEndsTheProcessNamingIt) {
    // With no set installed, each service names itself instead of handing out a stand-in.
    EXPECT_DEATH(platform::Settings(), "no settings store is installed");
    EXPECT_DEATH(platform::Box(), "no message box is installed");
    EXPECT_DEATH(platform::Clip(), "no clipboard is installed");
    EXPECT_DEATH(platform::Sys(), "no system service is installed");
}

TEST(ServicesTest, AnInstalledSetServesUntilItsScopeEnds) {
    {
        platform::ScriptedPlatform installed;
        EXPECT_EQ(&platform::Settings(), &installed.settings);
        EXPECT_EQ(&platform::Sys(), &installed.system);
    }
    EXPECT_EQ(platform::Services().settings, nullptr);
}

} // namespace
