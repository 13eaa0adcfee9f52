/*
 * Checks how stored settings reach the add-in's global variables. A test puts text into the fake
 * platform's store, calls GetSettings, which converts and copies the values into the g_s and g_i
 * globals, and then compares those globals. Storing has to come before GetSettings, since a test
 * sees only what that call read. The later tests walk SettingTable instead of naming keys, so a
 * new row there is covered by them without a change here.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "settings/setting_table.h"
#include "settings/settings.h"
#include "test_support.h"

namespace {

class SettingsTest : public qztest::AddInTest {
protected:
    // Values go in as text, numbers too, and the key keeps the spelling given, which lets a test
    // try other letter case.
    void Store(const char* key, const char* value) {
        platform.settings.Save("qzAddIn2", "ErrorHandling", key, value);
    }
};

TEST_F(SettingsTest, EmptyStoreGivesTheEffectiveDefaults) {
    AddIn::GetSettings(g_connection);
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
    // Sixteen flags, of which the seventh and the sixteenth are off.
    EXPECT_EQ(g_sForms, "1111110111111110");
}

TEST_F(SettingsTest, StoredValuesOverrideAndKeysIgnoreCase) {
    Store("Routine", "LogIt");
    Store("insert", "");
    Store("print", "1");
    Store("forms", "0000000000000000");
    AddIn::GetSettings(g_connection);
    EXPECT_EQ(g_sRoutine, "LogIt");
    EXPECT_EQ(g_sInsert, ""); // an empty text is a value, not a missing key
    EXPECT_EQ(g_iPrint, 1);
    EXPECT_EQ(g_sForms, "0000000000000000");
}

TEST_F(SettingsTest, OverrideFlagIsCachedOnFirstUse) {
    // Set ahead of any read, so the calls below find the flag already decided. With it false the
    // stored "LogIt" is passed over for the default, whether one key is asked for or all are
    // loaded.
    m_vOverride = false; // as if entry 1 were not "1"
    Store("routine", "LogIt");
    // One character where the default has sixteen: it comes back as stored, not padded.
    Store("forms", "1");
    EXPECT_EQ(AddIn::GetMySetting(g_connection, "routine", 2), "ErrorLog");
    AddIn::GetSettings(g_connection);
    EXPECT_EQ(g_sRoutine, "ErrorLog");
    EXPECT_EQ(g_sForms, "1"); // the mask is always the user's
}

TEST_F(SettingsTest, NonNumericIntegerSettingFailsWithTheChain) {
    // The step tells which value failed: the values are read in a fixed order.
    for (const auto& [key, source] : {std::pair{"line", "AddIn.GetSettings(7):"},
                                      {"after", "AddIn.GetSettings(3):"},
                                      {"comment", "AddIn.GetSettings(13):"}}) {
        Store(key, "yes");
        auto err = qztest::ErrorOf([] { AddIn::GetSettings(g_connection); });
        // 13 is Visual Basic's type mismatch; the number in the source is the step, so the 13
        // there for "comment" is unrelated.
        EXPECT_EQ(err.number, 13) << key;
        EXPECT_EQ(err.source, source) << key;
        // A bad value left behind could stop a later pass at its own step: "after" fails at 3,
        // before "comment" is reached at 13.
        platform.settings.DeleteKey("qzAddIn2", "ErrorHandling", key);
    }
}

TEST_F(SettingsTest, EveryKeyFillsItsOwnValue) {
    // A value unlike any default for each key, so that two rows filling one value show.
    std::map<std::string, std::string> stored;
    int n = 0;
    for (const AddIn::SettingSpec& s : AddIn::SettingTable()) {
        // n grows only for numeric rows, giving 100, 101 and so on, well away from the defaults 0
        // and 1.
        std::string value =
            AddIn::IsNumeric(s.kind) ? std::to_string(100 + n++) : "value of " + std::string(s.key);
        Store(s.writtenKey, value.c_str());
        stored[s.key] = value;
    }
    AddIn::GetSettings(g_connection);
    for (const AddIn::SettingSpec& s : AddIn::SettingTable())
        EXPECT_EQ(AddIn::ValueOf(s, g_connection), stored[s.key]) << s.key;
    // ... and each row fills the value the add-in reads for that key.
    using std::to_string;
    // ValueOf alone would still agree if two rows had swapped their variables, so the globals are
    // also compared by name.
    const std::pair<const char*, std::string> named[] = {{"routine", g_sRoutine},
                                                         {"error", g_sError},
                                                         {"add", g_sAdd},
                                                         {"include", to_string(g_iInclude)},
                                                         {"line", to_string(g_iLine)},
                                                         {"debug", to_string(g_iDebug)},
                                                         {"print", to_string(g_iPrint)},
                                                         {"menu", to_string(g_iMenu)},
                                                         {"select", to_string(g_iSelect)},
                                                         {"insert", g_sInsert},
                                                         {"comment", to_string(g_iComment)},
                                                         {"after", to_string(g_iAfter)},
                                                         {"forms", g_sForms}};
    for (const auto& [key, value] : named)
        EXPECT_EQ(value, stored[key]) << key;
}

TEST_F(SettingsTest, TheHelpOfEverySettingNamesItsDefault) {
    for (const AddIn::SettingSpec& s : AddIn::SettingTable()) {
        const std::string value = AddIn::DefaultOf(s);
        // The brackets keep a default of 1 from matching inside 10; an empty default must read
        // "(none)".
        EXPECT_NE(std::string(s.help).find("(" + (value.empty() ? "none" : value) + ")"), std::string::npos)
            << s.key;
    }
}

TEST_F(SettingsTest, LoadResTrimsAndFailsForUnknownIds) {
    EXPECT_EQ(AddIn::LoadRes(11), "' %d %u:");
    // An empty text is a valid result, unlike id 14 below, which raises an error.
    EXPECT_EQ(AddIn::LoadRes(4), "");
    EXPECT_EQ(AddIn::LoadRes(113).substr(0, 3), "13:");
    EXPECT_EQ(qztest::ErrorOf([] { AddIn::LoadRes(14); }).source, "AddIn.LoadRes(1):");
}

} // namespace
