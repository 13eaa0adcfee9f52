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

TEST(ServicesTest, GeneralDatesReadAsTheDefaultRegionalSettingsWriteThem) {
    // Month and day unpadded, the year to four digits, the hour on a 12-hour clock.
    const struct {
        platform::DateTime value;
        const char* date;
        const char* dateTime;
    } cases[] = {
        {{2027, 1, 2, 0, 5, 9}, "1/2/2027", "1/2/2027 12:05:09 AM"},
        {{2027, 10, 15, 12, 0, 0}, "10/15/2027", "10/15/2027 12:00:00 PM"},
        {{999, 12, 31, 23, 59, 30}, "12/31/0999", "12/31/0999 11:59:30 PM"},
        {{1899, 12, 30, 11, 10, 0}, "12/30/1899", "12/30/1899 11:10:00 AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::FormatGeneralDate(c.value, false), c.date);
        EXPECT_EQ(platform::FormatGeneralDate(c.value, true), c.dateTime);
    }
}

} // namespace
