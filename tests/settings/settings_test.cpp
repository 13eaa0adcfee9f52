/*
 * Checks how AddIn::GetSettings fills the process-wide setting variables from the store, and how
 * defaults, the override flag and resource texts feed into them. Each test stores its values first
 * and calls GetSettings afterwards, because the variables change only when they are read in. The
 * fixture base resets those variables around each test, so no value carries over.
 */
#include <gtest/gtest.h>

#include "settings/settings.h"
#include "test_support.h"

namespace {

class SettingsTest : public qztest::AddInTest {
protected:
    void Store(const char* key, const char* value) {
        platform.settings.Save("qzAddIn2", "ErrorHandling", key, value);
    }
};

TEST_F(SettingsTest, EmptyStoreGivesTheEffectiveDefaults) {
    AddIn::GetSettings();
    EXPECT_EQ(g_sRoutine, "ErrorLog");
    EXPECT_EQ(g_sError, "\"%r\"");
    EXPECT_EQ(g_sAdd, "");
    EXPECT_EQ(g_sInsert, "' %d %u:");
    EXPECT_EQ(g_iInclude, 1);
    EXPECT_EQ(g_iLine, 1);
    EXPECT_EQ(g_iDebug, 1);
    EXPECT_EQ(g_iPrint, 0);
    EXPECT_EQ(g_iMenu, 1);
    EXPECT_EQ(g_iSelect, 1);
    EXPECT_EQ(g_iComment, 1);
    EXPECT_EQ(g_iAfter, 1);
    // Sixteen flags, of which the seventh and the last are off by default.
    EXPECT_EQ(g_sForms, "1111110111111110");
}

TEST_F(SettingsTest, StoredValuesOverrideAndKeysIgnoreCase) {
    Store("Routine", "LogIt");
    Store("insert", "");
    Store("print", "1");
    Store("forms", "0000000000000000");
    AddIn::GetSettings();
    EXPECT_EQ(g_sRoutine, "LogIt");
    EXPECT_EQ(g_sInsert, ""); // an empty text is a value, not a missing key
    EXPECT_EQ(g_iPrint, 1);
    EXPECT_EQ(g_sForms, "0000000000000000");
}

TEST_F(SettingsTest, OverrideFlagIsCachedOnFirstUse) {
    // Set before the first lookup, so the cached value is used: the stored "LogIt" is passed over
    // and the default "ErrorLog" comes back.
    m_vOverride = false; // as if entry 1 were not "1"
    Store("routine", "LogIt");
    Store("forms", "1");
    EXPECT_EQ(AddIn::GetMySetting("routine", 2), "ErrorLog");
    AddIn::GetSettings();
    EXPECT_EQ(g_sRoutine, "ErrorLog");
    EXPECT_EQ(g_sForms, "1"); // the mask is always the user's
}

TEST_F(SettingsTest, NonNumericIntegerSettingFailsWithTheChain) {
    Store("line", "yes");
    auto err = qztest::ErrorOf([] { AddIn::GetSettings(); });
    // 13 is Visual Basic's type mismatch: "yes" can't be turned into a number, and the read fails
    // rather than falling back to the default 1.
    EXPECT_EQ(err.number, 13);
    EXPECT_EQ(err.source, "AddIn.GetSettings(7):");
}

TEST_F(SettingsTest, LoadResTrimsAndFailsForUnknownIds) {
    // The same text as the default of g_sInsert above.
    EXPECT_EQ(AddIn::LoadRes(11), "' %d %u:");
    EXPECT_EQ(AddIn::LoadRes(4), "");
    EXPECT_EQ(AddIn::LoadRes(113).substr(0, 3), "13:");
    EXPECT_EQ(qztest::ErrorOf([] { AddIn::LoadRes(14); }).source, "AddIn.LoadRes(1):");
}

} // namespace
