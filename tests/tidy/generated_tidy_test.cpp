/*
 * Tidies generated projects routine by routine and checks properties instead of fixed texts, with
 * one project for each seed. In a module the declarations are tidied twice first, then the
 * routines in turn, so a later routine is tidied among changed ones. Numbered listings from before
 * and after show which lines moved.
 */
#include <gtest/gtest.h>

#include "codemodel/routine.h"
#include "settings/globals.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "tidy/generated_routines.h"
#include "tidy/routine_tidy.h"

namespace {

class GeneratedTidyTest : public qztest::AddInTest, public ::testing::WithParamInterface<int> {};

// Tidying a routine twice gives the text of tidying it once, and touches
// nothing outside the routine's body and closing line.
TEST_P(GeneratedTidyTest, TidyIsStableAndStaysInsideTheRoutine) {
    const int seed = GetParam();
    ide::Ide ide;
    ASSERT_TRUE(qztest::LoadGenerated(ide, seed, 3000));
    Tidy::ReadInTidy(g_keywordTables);
    // Seeds 1 to 4 give comment settings 1, 2, 3 and 0, with the Select rule on, off, on and off.
    g_iComment = static_cast<int16_t>(seed % 4);
    g_iSelect = static_cast<int16_t>(seed % 2);
    int routines = 0, changed = 0;
    for (auto& [module, list] : qztest::AllRoutines(ide)) {
        Tidy::Tidy_Declarations(*module, g_keywordTables, AddIn::CurrentFormatStyle());
        const std::string declarations = module->Lines(1, module->CountOfLines());
        Tidy::Tidy_Declarations(*module, g_keywordTables, AddIn::CurrentFormatStyle());
        EXPECT_EQ(module->Lines(1, module->CountOfLines()), declarations) << module->Name();
        for (const auto& routine : list) {
            SCOPED_TRACE(module->Name() + "." + routine.Name + " kind " + std::to_string(routine.Kind));
            vbide::Member& member = module->Members().Item(routine.Name);
            int32_t first = 0, last = 0, body = 0;
            // Has to come before the tidy, because `last` and `body` are used as line numbers of
            // `before`.
            AddIn::FirstAndLast(*module, routine.Name, routine.Kind, first, last, body);
            const auto before = qztest::NumberedLines(*module);
            Tidy::Tidy_Routine(member, routine.Kind, g_keywordTables, AddIn::CurrentFormatStyle());
            const auto once = qztest::NumberedLines(*module);
            changed += once != before;
            // Only the body may shrink; what lies around it stays.
            const size_t shrunk = before.size() - once.size();
            for (int32_t i = 1; i < body; ++i)
                ASSERT_EQ(once[i], before[i]) << "line " << i;
            for (size_t i = static_cast<size_t>(last) + 1; i < before.size(); ++i)
                ASSERT_EQ(once[i - shrunk], before[i]) << "line " << i;
            Tidy::Tidy_Routine(member, routine.Kind, g_keywordTables, AddIn::CurrentFormatStyle());
            ASSERT_EQ(qztest::NumberedLines(*module), once);
            ++routines;
        }
    }
    // A project with few routines, or one that is tidy already, would prove little, so both counts
    // have a floor.
    EXPECT_GT(routines, 50);
    EXPECT_GT(changed, routines / 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedTidyTest, ::testing::Values(1, 2, 3, 4));

} // namespace
