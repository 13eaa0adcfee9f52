/*
 * Runs insertion, tidying and line numbering on routines that have no closing line and checks that
 * the module's text stays as it was. The operations work on one module in turn, so a change made
 * by any of them shows in the single comparison at the end.
 */
#include <gtest/gtest.h>

#include "codemodel/ide_fixture.h"
#include "commands/routine_numbers.h"
#include "generator/insertion.h"
#include "tidy/engine.h"
#include "tidy/routine_tidy.h"

namespace {

using qztest::Text;

// "Sub A(): End Sub" has no closing line of its own; no operation may reach
// into the routine that follows it.
class OneLineRoutineTest : public qztest::IdeTest {
protected:
    OneLineRoutineTest() { Tidy::ReadInTidy(g_keywordTables); }
    // The lines below A are bait: the spaces or the number 10 could change if an operation ran on
    // past A.
    const std::string code = qztest::Code({
        "Option Explicit",
        "",
        "Public Sub A(): End Sub",
        "    ",
        "Public Sub B()",
        "10      x = 1",
        "End Sub",
    });
};

TEST_F(OneLineRoutineTest, EveryOperationLeavesTheModuleAsItWas) {
    vbide::CodeModule& module = StdModule(code);
    vbide::Member& a = module.Members().Item("A");
    std::string message;
    EXPECT_FALSE(AddIn::AddRoutineErrorHandling(a, 0, AddIn::CurrentHandlerStyle(), message));
    EXPECT_EQ(message, "Standard Error Handling should not be added to A.");
    Tidy::Tidy_Routine(a, 0, g_keywordTables, AddIn::CurrentFormatStyle());
    AddIn::AddLineNumbers_Mem(a, 0, g_keywordTables, AddIn::CurrentFormatStyle());
    AddIn::RemoveLineNumbers_Member(a, 0);
    EXPECT_EQ(Text(module), code);
}

TEST_F(OneLineRoutineTest, AnEndInsideTheDeclarationIsNoClosingLine) {
    // The underscore continues the declaration, so "End (" is its second half and not the end of a
    // routine.
    const std::string broken = qztest::Code({"Public Sub _", "End (", "    x = 1"});
    vbide::CodeModule& module = StdModule(broken);
    std::string message;
    EXPECT_FALSE(
        AddIn::AddRoutineErrorHandling(module.Members().Item(1), 0, AddIn::CurrentHandlerStyle(), message));
    EXPECT_EQ(Text(module), broken);
}

} // namespace
