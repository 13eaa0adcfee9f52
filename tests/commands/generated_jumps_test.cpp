// The routine commands on generated projects that hold labels with
// statements and routines numbered for Erl that jump to their own numbers
// (GoTo 20, Resume 10): after every command the code still compiles as far
// as labels go, and each command is stable.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "codemodel/line_class.h"
#include "codemodel/routine.h"
#include "codemodel/routine_rules.h"
#include "codemodel/status.h"
#include "commands/routine_numbers.h"
#include "generator/insertion.h"
#include "generator/removal.h"
#include "linenumbers/jumps.h"
#include "settings/globals.h"
#include "settings/settings.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "tidy/generated_routines.h"
#include "tidy/routine_tidy.h"
#include "util/line_label.h"
#include "util/vbstring.h"

namespace {

constexpr std::string_view kOptions = "--labels-and-jumps --numbered-fraction 0.4";

// One snapshot of a routine. The line index of a jump found in it counts from 0 within this list,
// not from the top of the module.
struct Body {
    Common32::List lines;
    int jumps = 0;
};

// The routine's lines from the one after its declaration to its closing line.
Body ReadBody(vbide::CodeModule& module, const AddIn::RoutineEntry& routine) {
    // The body is read from start rather than first, so that a leading comment block is included.
    // The positions are looked up on each call because the commands may add or remove lines.
    int32_t first = 0, last = 0, start = 0;
    AddIn::FirstAndLast(module, routine.Name, routine.Kind, first, last, start);
    Body body;
    for (int32_t i = start; i <= last; ++i)
        body.lines.push_back(module.Lines(i, 1));
    body.jumps = static_cast<int>(modLine::FindJumps(body.lines).size());
    return body;
}

// The length of the name label (not a line number) that `text` begins with; 0 for none.
size_t NameLabelLength(std::string_view text) {
    // A leading digit marks a line number, so "10  x = 1" gives 0 while "Oops:" gives the length
    // of its label. The test for empty text must come first, as front() needs a character.
    return !text.empty() && (text.front() < '0' || text.front() > '9') ? vb::LineLabelLength(text) : 0;
}

// A line carries one label at most, and every jump to a line number finds its line.
void ExpectLabelsHold(const Body& body, const std::string& after) {
    std::set<int32_t> numbers;
    bool continued = false;
    for (const auto& line : body.lines) {
        const std::string_view t = AddIn::WithoutIndent(line);
        // A line that continues the one before begins in the middle of a statement, so whatever
        // stands there is not taken for a label.
        const size_t end = continued ? 0 : vb::LineLabelLength(t);
        if (end != 0 && NameLabelLength(t) == 0) {
            numbers.insert(std::stoi(std::string(t.substr(0, end))));
            // What follows the number must not begin with a name label: "10 Oops:" would fail
            // here.
            EXPECT_EQ(NameLabelLength(AddIn::WithoutIndent(t.substr(end))), 0u)
                << after << ": a number and a label on one line: " << line;
        }
        // Set at the end of the pass, so that it describes the previous line when the next one is
        // looked at.
        continued = AddIn::ContinuesOnNextLine(vb::TrimView(line));
    }
    // This needs a second pass, because a jump may lead forward to a number that the first pass
    // had not yet collected.
    for (const auto& jump : modLine::FindJumps(body.lines))
        EXPECT_TRUE(numbers.count(jump.target)) << after << ": " << jump.statement << " " << jump.target
                                                << " finds no line: " << body.lines[jump.line];
}

// A label with a statement behind it, whose blanks the indenter takes for the statement's indent.
bool HasLabelWithStatement(const Body& body) {
    for (const auto& line : body.lines) {
        const size_t end = NameLabelLength(line);
        const std::string_view rest = vb::TrimView(std::string_view(line).substr(end));
        // "Oops: x = 1" counts, but "Oops:" alone or with only a comment behind it does not.
        if (end != 0 && !rest.empty() && !rest.starts_with('\'')) return true;
    }
    return false;
}

class GeneratedJumpsTest : public qztest::AddInTest, public ::testing::WithParamInterface<int> {};

TEST_P(GeneratedJumpsTest, EveryCommandKeepsLabelsAndJumpsAndIsStable) {
    const int seed = GetParam();
    ide::Ide ide;
    ASSERT_TRUE(qztest::LoadGenerated(ide, seed, 3000, kOptions));
    // The settings are loaded before the two assignments below, so that loading cannot replace the
    // values chosen for this seed.
    AddIn::GetSettings(g_connection);
    Tidy::ReadInTidy(g_keywordTables);
    // Seeds 1 to 4 give the comment setting 1, 2, 3 and 0, and the select setting 1, 0, 1 and 0,
    // so that the four runs differ in settings as well as in code.
    g_iComment = static_cast<int16_t>(seed % 4);
    g_iSelect = static_cast<int16_t>(seed % 2);
    int routines = 0, jumping = 0, labelled = 0;
    for (auto& [module, list] : qztest::AllRoutines(ide)) {
        const bool classModule = module->Parent().Type() == vbide::ct::ClassModule;
        const auto text = [m = module] { return m->Lines(1, m->CountOfLines()); };
        for (const auto& routine : list) {
            SCOPED_TRACE(module->Name() + "." + routine.Name + " kind " + std::to_string(routine.Kind));
            vbide::Member& member = module->Members().Item(routine.Name);
            const Body original = ReadBody(*module, routine);
            // Checking the input first means that a later failure can be put down to the command
            // named in its message.
            ExpectLabelsHold(original, "as generated");
            jumping += original.jumps > 0;
            labelled += HasLabelWithStatement(original);

            const std::string code = AddIn::RemoveComments(*module, routine.Name, routine.Kind);
            // Error handling is tried only where its status is Missing. Class_Terminate of a class
            // module and the error routine itself are left out.
            if (AddIn::GetRoutineStatus(*module, routine.Name, routine.Kind, code,
                                        AddIn::CurrentHandlerStyle()) == AddIn::status::Missing &&
                !(classModule && vb::TextEqual(routine.Name, "Class_Terminate")) &&
                !AddIn::IsErrorRoutine(routine.Name, routine.Kind, g_sRoutine)) {
                const std::string before = text();
                std::string message;
                ASSERT_TRUE(AddIn::AddRoutineErrorHandling(member, routine.Kind, AddIn::CurrentHandlerStyle(),
                                                           message))
                    << message;
                ExpectLabelsHold(ReadBody(*module, routine), "adding error handling");
                AddIn::RemoveOld(member, routine.Kind);
                // The whole module is compared, so a change left in a neighbouring routine fails
                // too. It also means that the commands below start from the generated text.
                ASSERT_EQ(text(), before) << "adding then removing error handling";
            }

            // The order matters, as each command works on what the one before left: numbering gets
            // tidied code and stripping gets numbered code.
            const struct {
                const char* name;
                std::function<void()> run;
            } commands[] = {
                {"tidy",
                 [&] {
                     Tidy::Tidy_Routine(member, routine.Kind, g_keywordTables, AddIn::CurrentFormatStyle());
                 }},
                {"numbering",
                 [&] {
                     AddIn::AddLineNumbers_Mem(member, routine.Kind, g_keywordTables,
                                               AddIn::CurrentFormatStyle());
                 }},
                {"stripping", [&] { AddIn::RemoveLineNumbers_Member(member, routine.Kind); }},
            };
            for (const auto& command : commands) {
                command.run();
                const std::string once = text();
                const Body body = ReadBody(*module, routine);
                ExpectLabelsHold(body, command.name);
                command.run();
                // Comparing the lists shows which lines differ. The check of the whole module
                // after it uses EXPECT_TRUE, which keeps a failure from printing both texts in
                // full.
                EXPECT_EQ(ReadBody(*module, routine).lines, body.lines) << command.name << " twice";
                EXPECT_TRUE(text() == once) << command.name << " twice";
            }
            ++routines;
        }
    }
    // These totals keep the test from passing on nothing: the seed must have produced enough
    // routines, and some with jumps and some with labelled statements.
    EXPECT_GT(routines, 50);
    EXPECT_GT(jumping, 0);
    EXPECT_GT(labelled, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedJumpsTest, ::testing::Values(1, 2, 3, 4));

} // namespace
