// Error-handling status of a routine, from fresh blocks and edited ones.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "codemodel/ide_fixture.h"
#include "codemodel/routine.h"
#include "codemodel/status.h"
#include "generator/insertion.h"
#include "util/vbstring.h"

namespace {

using qztest::Code;
using qztest::Text;
namespace st = AddIn::status;

class StatusTest : public qztest::IdeTest {
protected:
    // Works out the status twice, from the text of RemoveComments and from the lines of
    // RoutineCode, and returns the first. The style is read from the process-wide settings at the
    // time of the call, so a setting changed after AddHandling counts here.
    static int32_t Status(vbide::CodeModule& module, const char* name, int32_t kind = vbide::pk::Proc) {
        const int32_t fromText = AddIn::GetRoutineStatus(
            module, name, kind, AddIn::RemoveComments(module, name, kind), AddIn::CurrentHandlerStyle());
        // The listing judges from the lines it read; it must come to the same.
        EXPECT_EQ(AddIn::GetRoutineStatus(module, name, kind, AddIn::RoutineCode(module, name, kind),
                                          AddIn::CurrentHandlerStyle()),
                  fromText)
            << name;
        return fromText;
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper; the
    // calling test goes on with the module as it is.
    static void AddHandling(vbide::CodeModule& module, const char* name) {
        std::string message;
        ASSERT_TRUE(AddIn::AddRoutineErrorHandling(module.Members().Item(name), vbide::pk::Proc,
                                                   AddIn::CurrentHandlerStyle(), message))
            << message;
    }
    // The module line whose trimmed text is `text` (0 when none).
    static int32_t LineOf(vbide::CodeModule& module, std::string_view text) {
        // Lines count from 1, which leaves 0 free for "none". The comparison is exact in letter
        // case, and the first match in the module wins.
        for (int32_t i = 1; i <= module.CountOfLines(); ++i)
            if (vb::TrimView(module.Lines(i, 1)) == text) return i;
        return 0;
    }
};

// The same body under two names, since the tests expect different tails: DoWork raises the error
// again, while Main ends with a Resume to the exit label.
const std::string kDoWork = Code({"Public Sub DoWork()", "    x = 1", "End Sub"});
const std::string kMain = Code({"Sub Main()", "    x = 1", "End Sub"});

using Edit = std::function<void(vbide::CodeModule&)>;

struct FreshCase {
    const char* label;
    std::string code;
    const char* routine;
    Edit edit; // applied to the module (or the settings) after the block went in
    int32_t expected;
};

// The edits separate two results. A part of the block that is missing or doubled, such as a second
// `Exit Sub`, gives InError; a foreign statement such as `MsgBox 1`, or a comment added to the
// exit line, gives ExtraCode.
TEST_F(StatusTest, FreshBlocksAndTheirEdits) {
    // The returned lambda runs long after this call has ended, so it copies both pointers, which
    // lead to string literals. The line is looked up when the edit runs, because the block is not
    // in the module before that.
    const auto insertAfter = [](const char* after, const char* text) {
        return [=](vbide::CodeModule& m) { m.InsertLines(LineOf(m, after) + 1, text); };
    };
    const auto deleteLine = [](const char* text) {
        return [=](vbide::CodeModule& m) { m.DeleteLines(LineOf(m, text)); };
    };
    const FreshCase cases[] = {
        {"ordinary routine as written", kDoWork, "DoWork", nullptr, st::Ok},
        {"entry routine as written", kMain, "Main", nullptr, st::Ok},
        {"line setting switched", kDoWork, "DoWork", [](vbide::CodeModule&) { g_iLine = 0; }, st::InError},
        {"print switched on", kDoWork, "DoWork", [](vbide::CodeModule&) { g_iPrint = 1; }, st::Ok},
        {"user statement after the error label", kDoWork, "DoWork",
         insertAfter("Error_Routine:", "    MsgBox 1"), st::ExtraCode},
        {"two user statements, one raising", kDoWork, "DoWork",
         [&](vbide::CodeModule& m) {
             // Both statements go directly below the label, so the later one ends up on top:
             // `MsgBox 1`, then `Err.Raise 5`.
             insertAfter("Error_Routine:", "    Err.Raise 5")(m);
             insertAfter("Error_Routine:", "    MsgBox 1")(m);
         },
         st::ExtraCode},
        {"doubled exit line", kDoWork, "DoWork", insertAfter("Exit Sub", "    Exit Sub"), st::InError},
        {"tail without exit label", kDoWork, "DoWork", deleteLine("Exit_Routine:"), st::InError},
        {"entry routine without resume", kMain, "Main", deleteLine("Resume Exit_Routine"), st::InError},
        {"exit line with a comment", kDoWork, "DoWork",
         [](vbide::CodeModule& m) { m.ReplaceLine(LineOf(m, "Exit Sub"), "    Exit Sub ' done"); },
         st::ExtraCode},
    };
    for (const auto& c : cases) {
        // Set anew for each case, because two of the edits change these process-wide values and
        // the next block would otherwise be written under them.
        g_iLine = 1;
        g_iPrint = 0;
        auto& module = Module(std::string("m") + std::to_string(&c - cases), vbide::ct::StdModule, c.code);
        AddHandling(module, c.routine);
        if (c.edit) c.edit(module);
        EXPECT_EQ(Status(module, c.routine), c.expected) << c.label << "\n" << Text(module);
    }
}

TEST_F(StatusTest, EachStyleJudgesByItsOwnSettings) {
    // Two sets of settings side by side in one process: the same code, read under
    // each in turn, gets each style's own answer, whatever the process-wide values say.
    auto& module = StdModule(kDoWork);
    AddHandling(module, "DoWork");
    // Taken before g_iLine changes, so it holds the settings the block was written with.
    const AddIn::HandlerStyle written = AddIn::CurrentHandlerStyle();
    AddIn::HandlerStyle withoutLine = written;
    withoutLine.line = false;
    g_iLine = 0; // and the process-wide values say otherwise again
    const std::string code = AddIn::RemoveComments(module, "DoWork", vbide::pk::Proc);
    // The second round asks again after the other style has been used, so anything kept from one
    // style and applied to the other would show.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(AddIn::GetRoutineStatus(module, "DoWork", vbide::pk::Proc, code, written), st::Ok);
        EXPECT_EQ(AddIn::GetRoutineStatus(module, "DoWork", vbide::pk::Proc, code, withoutLine), st::InError);
    }
}

// The reverse of "print switched on" above: in both directions a difference in the print setting
// leaves the block Ok, whereas a switched line setting makes it InError.
TEST_F(StatusTest, PrintLineWrittenThenSwitchedOffStillMatches) {
    g_iPrint = 1;
    auto& module = StdModule(kDoWork);
    AddHandling(module, "DoWork");
    g_iPrint = 0;
    EXPECT_EQ(Status(module, "DoWork"), st::Ok);
}

TEST_F(StatusTest, FilledInEmptyArgumentStillMatchesThePattern) {
    // Must be set before the block is written. The %r becomes module and routine name, as the line
    // searched for below shows.
    g_sError = "\"%r\", \"\", True";
    auto& module = StdModule(kMain);
    AddHandling(module, "Main");
    const int32_t call = LineOf(module, "ErrorLog \"Module1.Main\", \"\", True");
    ASSERT_NE(call, 0) << Text(module);
    module.ReplaceLine(call, "    ErrorLog \"Module1.Main\", \"while saving\", True");
    EXPECT_EQ(Status(module, "Main"), st::Ok);
}

struct TextCase {
    const char* label;
    std::string code;
    int32_t expected;
};

// The header statement without a tail is InError, but sharing its line or in lower case it counts
// as Missing. A whole-line comment is gone before the code is judged, while a trailing one stays
// in the text, so handling named there gives Some.
TEST_F(StatusTest, StatusOfWrittenCode) {
    const TextCase cases[] = {
        {"tab-indented block as loaded from a file",
         Code({"Public Sub DoWork()", "\tOn Error GoTo Error_Routine", "", "\tx = 1",
               "Exit_Routine:", "\tExit Sub", "Error_Routine:", "\tDebug.Assert False",
               "\tErr.Raise Err.Number, \"Module1.DoWork(\" & Erl & \"):\" & Err.Source, Err.Description",
               "End Sub"}),
         st::Ok},
        {"header without any tail",
         Code({"Public Sub DoWork()", "    On Error GoTo Error_Routine", "    x = 1", "End Sub"}),
         st::InError},
        {"statement sharing its line",
         Code({"Public Sub DoWork()", "    x = 1: On Error GoTo Error_Routine", "End Sub"}), st::Missing},
        {"statement in another letter case",
         Code({"Public Sub DoWork()", "    on error goto error_routine", "End Sub"}), st::Missing},
        {"other handling", Code({"Public Sub DoWork()", "    On Error Resume Next", "End Sub"}), st::Some},
        {"no handling", Code({"Public Sub DoWork()", "    x = 1", "End Sub"}), st::Missing},
        {"handling only in a comment", Code({"Public Sub DoWork()", "    ' On Error Resume Next", "End Sub"}),
         st::Missing},
        {"handling in a trailing comment",
         Code({"Public Sub DoWork()", "    x = 1 ' On Error Resume Next", "End Sub"}), st::Some},
    };
    // The raise line names Module1, so each fixture is a Module1 of a project of its own.
    for (const auto& c : cases) {
        auto& p = ide.AddProject(std::string("P") + std::to_string(&c - cases));
        auto& module = *ide.AddComponent(p, "Module1", vbide::ct::StdModule, c.code).CodeModule();
        EXPECT_EQ(Status(module, "DoWork"), c.expected) << c.label;
    }
}

// The module's name and the logging routine's name go into the tail's pattern
// as text: characters that a pattern reads otherwise must stand for themselves.
TEST_F(StatusTest, NamesWithPatternCharactersReadAsWritten) {
    const struct {
        const char* module;
        const char* routine; // the logging routine's name
    } cases[] = {
        {"mod[A", "ErrorLog"}, {"mod#A", "ErrorLog"}, {"modA", "Log[1"}, {"modA", "Log#"}, {"m*?A", "Log*?"}};
    for (const auto& c : cases) {
        g_sRoutine = c.routine;
        auto& p = ide.AddProject(std::string("P") + std::to_string(&c - cases));
        auto& module =
            *ide.AddComponent(p, c.module, vbide::ct::StdModule, kDoWork + "\r\n\r\n" + kMain).CodeModule();
        // Two routines, because the names land in different places: the module's name in the raise
        // line of DoWork, the logging routine's name in the call in Main.
        AddHandling(module, "DoWork");
        AddHandling(module, "Main");
        const std::string label = std::string(c.module) + " / " + c.routine;
        EXPECT_EQ(Status(module, "DoWork"), st::Ok) << label << "\n" << Text(module);
        EXPECT_EQ(Status(module, "Main"), st::Ok) << label << "\n" << Text(module);
        // One line of the tail changed: a changed action when it calls the logging routine.
        const int32_t resume = LineOf(module, "Resume Exit_Routine");
        // The new call takes the number `resume` and pushes the Resume line one down. The
        // ReplaceLine below therefore swaps this inserted call for a Beep and leaves the Resume
        // line alone.
        module.InsertLines(resume, std::string("    ") + c.routine + " \"again\"");
        EXPECT_EQ(Status(module, "Main"), st::InError) << label;
        module.ReplaceLine(resume, "    Beep");
        EXPECT_EQ(Status(module, "Main"), st::ExtraCode) << label;
    }
}

TEST_F(StatusTest, RoutineMissingFromTheMembersFails) {
    auto& module = StdModule(kDoWork);
    const auto err = qztest::ErrorOf(
        [&] { AddIn::TestForOldStuff(module, "Nothing", vbide::pk::Proc, AddIn::CurrentHandlerStyle()); });
    EXPECT_NE(err.number, 0);
    EXPECT_TRUE(err.source.starts_with("AddIn.TestForOldStuff(1):")) << err.source;
}

// Some needs no work, since the routine has handling of its own. The number -1 maps to None, with
// an empty text and nothing to do.
TEST(RoutineStatusTest, EachNumberHasItsTextAndOnlyTheFaultsNeedWork) {
    using S = AddIn::RoutineStatus;
    const std::tuple<int32_t, S, const char*, bool> cases[] = {
        {st::Ok, S::Ok, "OK", false},
        {st::Some, S::Some, "SOME", false},
        {st::Missing, S::Missing, "MISSING", true},
        {st::InError, S::InError, "IN ERROR", true},
        {st::ExtraCode, S::ExtraCode, "EXTRA CODE", true},
        {-1, S::None, "", false},
    };
    for (const auto& [number, status, text, work] : cases) {
        EXPECT_EQ(AddIn::StatusOf(number), status) << number;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(AddIn::StatusText(status), text) << number;
        EXPECT_EQ(AddIn::NeedsWork(status), work) << number;
    }
}

} // namespace
