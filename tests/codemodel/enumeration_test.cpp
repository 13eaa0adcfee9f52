// Routine enumeration: the routine list and ProcExists.
#include <gtest/gtest.h>

#include "codemodel/enumeration.h"
#include "codemodel/ide_fixture.h"

namespace {

using AddIn::RoutineEntry;
using qztest::Code;

class EnumerationTest : public qztest::IdeTest {
protected:
    std::vector<RoutineEntry> List(const char* component, bool progress = false) {
        // The list starts with an entry no module has, so a test can tell a list that was rebuilt
        // from one that was left alone.
        std::vector<RoutineEntry> list{{"stale", 9}};
        AddIn::GetRoutineNames(ide, "Project1", component, list, progress);
        return list;
    }
};

// Keeps maxima and values apart, in order of arrival, so a test can check that one was reported
// without the other.
struct Recorder : AddIn::ProgressSink {
    void Progress2Max(int32_t max) override { maxima.push_back(max); }
    void Progress2Value(int32_t value) override { values.push_back(value); }
    std::vector<int32_t> maxima, values;
};

TEST_F(EnumerationTest, ListsRoutinesAndEachExistingAccessorOnce) {
    Module("clsItem", vbide::ct::ClassModule,
           Code({
               "Option Explicit",
               "Private m_value As Long, m_name As String",
               "Private Const MAX_ITEMS As Long = 10",
               "Public Event Changed()",
               "Private Declare Function GetTickCount Lib \"kernel32\" () As Long",
               "",
               "Public Property Get Value() As Long",
               "End Property",
               "",
               "Public Sub Clear()",
               "End Sub",
               "",
               "Public Property Let Value(ByVal v As Long)",
               "End Property",
               "",
               "Public Property Set Target(ByVal o As Object)",
               "End Property",
               "",
               "Public Property Get Target() As Object",
               "End Property",
               "",
               "Public Property Let Target(ByVal o As Object)",
               "End Property",
               "",
               "Private Function Total() As Long",
               "End Function",
           }));
    // Variables, the constant, the event and the Declare get no entries. A property stands where
    // its first accessor does, but its accessors come in the order Let, Set, Get whatever their
    // order in the source: Target is written Set, Get, Let. Value has no Set, so it gets two
    // entries.
    const std::vector<RoutineEntry> expected{
        {"(Declarations)", 0},      {"Value", vbide::pk::Let},  {"Value", vbide::pk::Get},  {"Clear", 0},
        {"Target", vbide::pk::Let}, {"Target", vbide::pk::Set}, {"Target", vbide::pk::Get}, {"Total", 0},
    };
    EXPECT_EQ(List("clsItem"), expected);
}

TEST_F(EnumerationTest, ModuleWithoutRoutinesAndComponentWithoutCode) {
    Module("modEmpty", vbide::ct::StdModule, Code({"Option Explicit", "Public g_n As Long"}));
    // Even without a routine the stale entry has to go and the declarations entry has to be there.
    EXPECT_EQ(List("modEmpty"), (std::vector<RoutineEntry>{{"(Declarations)", 0}}));

    ide.AddComponent(project, "Res", vbide::ct::ResFile, "");
    // A resource file has no code module, and the caller's list must then stay as it was.
    EXPECT_EQ(List("Res"), (std::vector<RoutineEntry>{{"stale", 9}}));
}

TEST_F(EnumerationTest, ProgressMaximumAlwaysValuesOnlyWhenAsked) {
    Module("modTwo", vbide::ct::StdModule,
           Code({"Private m_n As Long", "", "Sub A()", "End Sub", "", "Sub B()", "End Sub"}));
    Recorder recorder;
    AddIn::SetProgressSink(&recorder);
    List("modTwo", false);
    // The maximum arrives although progress is off; the values are what the flag controls.
    EXPECT_EQ(recorder.maxima, std::vector<int32_t>{6});
    EXPECT_TRUE(recorder.values.empty());
    List("modTwo", true);
    // One step for each of the three members, the variable included, so the values end below the
    // maximum of 6.
    EXPECT_EQ(recorder.values, (std::vector<int32_t>{1, 2, 3}));
    // The sink is a pointer to a local object, so it must be taken back before the recorder goes
    // out of scope. EXPECT checks carry on after a failure and still reach this line.
    AddIn::SetProgressSink(nullptr);
}

TEST_F(EnumerationTest, UnknownProjectOrComponentFailsWithTheChain) {
    std::vector<RoutineEntry> list;
    const auto err = qztest::ErrorOf([&] { AddIn::GetRoutineNames(ide, "Project1", "nope", list, false); });
    EXPECT_EQ(err.number, 9);
    // Only the start of the source is fixed: the routine with 1 in brackets. What follows the
    // colon is left open and printed on failure.
    EXPECT_TRUE(err.source.starts_with("AddIn.GetRoutineNames(1):")) << err.source;
}

TEST_F(EnumerationTest, ProcExistsAnswersWithoutFailing) {
    auto& module =
        Module("clsP", vbide::ct::ClassModule, Code({"Public Property Get P() As Long", "End Property"}));
    auto& member = module.Members().Item("P");
    EXPECT_TRUE(AddIn::ProcExists(member, vbide::pk::Get));
    EXPECT_FALSE(AddIn::ProcExists(member, vbide::pk::Let));
    // The module raises error 35 for an accessor it lacks, so the question about Let must be
    // answered false without leaving a number behind in Err.
    EXPECT_EQ(vb::Err().Number(), 0);
}

} // namespace
