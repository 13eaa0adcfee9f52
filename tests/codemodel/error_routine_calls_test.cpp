// Whether a project defines the routines its error handling calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codemodel/error_routine_calls.h"
#include "codemodel/ide_fixture.h"

namespace {

using qztest::Code;
using Names = std::vector<std::string>;

// Builds small VB projects in the fixture's IDE, one for each case of a table, and checks which
// routines AddIn::UndefinedErrorRoutines reports as called but not defined. A case gives its
// modules as type and code, the names expected back, and the logging routine the settings name.
// The projects pile up in one IDE, so a definition in an earlier project must not satisfy a later
// one: P1 defines ErrorLog, yet P3 still has it reported.
struct ModuleFixture {
    int32_t type;
    std::string code;
};

class ErrorRoutineCallsTest : public qztest::IdeTest {};

TEST_F(ErrorRoutineCallsTest, CalledButDefinedNowhere) {
    // The one call to report is ErrorLog with its argument; the labels, Exit Sub and Resume around
    // it are not calls.
    const std::string entryTail =
        Code({"Sub Main()", "    On Error GoTo Error_Routine", "Exit_Routine:", "    Exit Sub",
              "Error_Routine:", "    ErrorLog \"modMain.Main\"", "    Resume Exit_Routine", "End Sub"});
    // Calls ErrorSave inside an If block and ErrorRestore as a bare statement, but no logging
    // routine, so only the pair can come back.
    const std::string terminateForm =
        Code({"Private Sub Class_Terminate()", "\tIf Err.Number <> 0 Then", "\t\tErrorSave", "\tEnd If",
              "\tOn Error Resume Next", "\tSet m_x = Nothing", "\tErrorRestore", "End Sub"});
    const std::string logModule = Code({"Public Sub ErrorLog(ByVal s As String)", "End Sub"});
    const struct {
        const char* label;
        std::vector<ModuleFixture> modules;
        // Compared as a vector, so order and spelling count: the logging routine first, then
        // ErrorSave, then ErrorRestore, whatever the order or letter case of the calls.
        Names expected;
        // Takes the place of ErrorLog: with LogIt here, a call of ErrorLog is no longer reported.
        const char* routineSetting = "ErrorLog";
    } cases[] = {
        {"an entry Sub logs, nothing defines the routine", {{vbide::ct::StdModule, entryTail}}, {"ErrorLog"}},
        {"another module defines it",
         {{vbide::ct::StdModule, entryTail}, {vbide::ct::StdModule, logModule}},
         {}},
        {"a Function of the name will do",
         {{vbide::ct::StdModule, entryTail}, {vbide::ct::StdModule, "Function errorlog(s)\r\nEnd Function"}},
         {}},
        {"a property or a variable of the name will not",
         {{vbide::ct::StdModule, entryTail},
          {vbide::ct::ClassModule,
           "Public ErrorLog As Long\r\n\r\nProperty Get ErrorSave()\r\nEnd Property"}},
         {"ErrorLog"}},
        {"the Class_Terminate form calls the pair",
         {{vbide::ct::ClassModule, terminateForm}},
         {"ErrorSave", "ErrorRestore"}},
        {"numbered lines call too",
         {{vbide::ct::ClassModule, Code({"Private Sub Class_Terminate()", "10  ErrorSave", "End Sub"})}},
         {"ErrorSave"}},
        {"tails that raise call nothing",
         {{vbide::ct::StdModule,
           Code({"Sub A()", "    On Error GoTo Error_Routine", "Exit_Routine:", "    Exit Sub",
                 "Error_Routine:", "    Err.Raise Err.Number, \"A:\" & Err.Source, Err.Description",
                 "End Sub"})}},
         {}},
        {"mentions that are no call",
         {{vbide::ct::StdModule,
           Code({"Sub A()", "    ' ErrorLog \"x\"", "    ErrorLog = 1", "    ErrorLog.Show",
                 "    ErrorLogger \"x\"", "    x = \"ErrorSave\"", "End Sub"})}},
         {}},
        {"calls in any letter case, and on a module's last line",
         {{vbide::ct::StdModule, Code({"Sub A()", "    errorsave", "    ERRORRESTORE", "End Sub"})},
          {vbide::ct::StdModule, "Sub C()\r\n    x = 1\r\n10 ErrorLog"}},
         {"ErrorLog", "ErrorSave", "ErrorRestore"}},
        {"the logging routine the settings name",
         {{vbide::ct::StdModule, Code({"Sub A()", "    LogIt \"A\"", "    ErrorLog \"A\"", "End Sub"})}},
         {"LogIt"},
         "LogIt"},
    };
    for (const auto& c : cases) {
        // `c` must stay a reference: its address less the start of the array is the case's index,
        // which names the projects P0, P1 and so on.
        auto& p = ide.AddProject(std::string("P") + std::to_string(&c - cases));
        for (const auto& m : c.modules)
            ide.AddComponent(p, "M" + std::to_string(&m - c.modules.data()), m.type, m.code);
        EXPECT_EQ(AddIn::UndefinedErrorRoutines(p, c.routineSetting), c.expected) << c.label;
    }
}

} // namespace
