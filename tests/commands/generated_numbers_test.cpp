/*
 * Runs tidying, numbering and stripping over the routines of generated projects and compares the
 * module line by line after each step. Tidying comes first for the whole module, since the tidied
 * text is the reference for the later comparisons. Each routine is then numbered twice and
 * stripped, and the seed picks both the code and the settings.
 */
#include <gtest/gtest.h>

#include "codemodel/routine.h"
#include "commands/routine_numbers.h"
#include "settings/globals.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "tidy/generated_routines.h"
#include "tidy/routine_tidy.h"

namespace {

class GeneratedNumbersTest : public qztest::AddInTest, public ::testing::WithParamInterface<int> {};

// On tidied routines: numbering twice gives the text of numbering once,
// numbering touches nothing outside the routine's body, and stripping the
// numbers gives the tidied text back, but for the leading comment block,
// which is not read and keeps its filler.
TEST_P(GeneratedNumbersTest, NumberingIsStableAndStrippingUndoesIt) {
    const int seed = GetParam();
    ide::Ide ide;
    ASSERT_TRUE(qztest::LoadGenerated(ide, seed, 3000));
    Tidy::ReadInTidy(g_keywordTables);
    g_iComment = static_cast<int16_t>(seed % 4);
    g_iSelect = static_cast<int16_t>(seed % 2);
    int routines = 0, numbered = 0;
    for (auto& [module, list] : qztest::AllRoutines(ide)) {
        // This is a loop of its own so that the line positions and snapshots taken below are not
        // shifted by tidying a later routine.
        for (const auto& routine : list)
            Tidy::Tidy_Routine(module->Members().Item(routine.Name), routine.Kind, g_keywordTables,
                               AddIn::CurrentFormatStyle());
        for (const auto& routine : list) {
            SCOPED_TRACE(module->Name() + "." + routine.Name + " kind " + std::to_string(routine.Kind));
            vbide::Member& member = module->Members().Item(routine.Name);
            int32_t first = 0, last = 0, body = 0;
            AddIn::FirstAndLast(*module, routine.Name, routine.Kind, first, last, body);
            const auto tidied = qztest::NumberedLines(*module);

            AddIn::AddLineNumbers_Mem(member, routine.Kind, g_keywordTables, AddIn::CurrentFormatStyle());
            const auto once = qztest::NumberedLines(*module);
            // Equal line counts are what lets body, first and last, read before the numbering,
            // serve for all the comparisons below.
            ASSERT_EQ(once.size(), tidied.size());
            for (size_t i = 1; i < tidied.size(); ++i) {
                if (i < static_cast<size_t>(body) || i >= static_cast<size_t>(last)) {
                    ASSERT_EQ(once[i], tidied[i]) << "line " << i;
                }
            }
            numbered += once != tidied;
            AddIn::AddLineNumbers_Mem(member, routine.Kind, g_keywordTables, AddIn::CurrentFormatStyle());
            ASSERT_EQ(qztest::NumberedLines(*module), once);

            AddIn::RemoveLineNumbers_Member(member, routine.Kind);
            const auto stripped = qztest::NumberedLines(*module);
            ASSERT_EQ(stripped.size(), tidied.size());
            for (size_t i = 1; i < tidied.size(); ++i) {
                const bool commentBlock = i >= static_cast<size_t>(body) && i < static_cast<size_t>(first);
                ASSERT_EQ(stripped[i], commentBlock ? once[i] : tidied[i]) << "line " << i;
            }
            ++routines;
        }
    }
    EXPECT_GT(routines, 50);
    // A routine may have nothing to number, so only more than half must change: 26 of 51, for
    // example.
    EXPECT_GT(numbered, routines / 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedNumbersTest, ::testing::Values(1, 2, 3, 4));

} // namespace
