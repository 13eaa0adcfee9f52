// Members: what the IDE lists, in which order, with which type and scope.
#include "ide_fixture.h"

namespace {

using idetest::IdeTest;
using qztest::ErrorOf;
using namespace vbide;

// What one Member must report; line is compared with CodeLocation, and the rows stand in the order
// of the Members collection.
struct Expected {
    const char* name;
    int32_t type, scope;
    bool isStatic;
    int32_t line;
};

TEST_F(IdeTest, MembersListDeclarationsThenProceduresInCodeOrder) {
    CodeModule& m = Module({
        "Option Explicit",                                           // 1
        "Private a As Long, b(1 To 3, 2) As String, c",              // 2
        "Public Const X As Long = 1, Y = \"a,b\"",                   // 3
        "Private WithEvents m_btn As CommandBarButton",              // 4
        "Public Event Changed(ByVal v As Long)",                     // 5
        "Private Type TPoint",                                       // 6
        "    x As Long",                                             // 7
        "End Type",                                                  // 8
        "Declare Function GetTickCount Lib \"kernel32\" () As Long", // 9
        "Dim d As New Collection: Global e As Integer",              // 10
        "Const K = 2",                                               // 11
        "Enum Colors",                                               // 12
        "    Red",                                                   // 13
        "End Enum",                                                  // 14
        "Dim f As _",                                                // 15
        "    Long",                                                  // 16
        "",                                                          // 17
        "Public Property Get Item() As Variant",                     // 18
        "End Property",                                              // 19
        "Private Static Sub Tally()",                                // 20
        "End Sub",                                                   // 21
        "Friend Property Let Item(ByVal v As Variant)",              // 22
        "End Property",                                              // 23
        "Function Calc()",                                           // 24
        "End Function",                                              // 25
    });
    const std::vector<Expected> expected = {
        {"a", mt::Variable, scope::Private, false, 2},
        {"b", mt::Variable, scope::Private, false, 2},
        {"c", mt::Variable, scope::Private, false, 2},
        {"X", mt::Const, scope::Public, false, 3},
        {"Y", mt::Const, scope::Public, false, 3},
        {"m_btn", mt::Variable, scope::Private, false, 4},
        {"Changed", mt::Event, scope::Public, false, 5},
        {"GetTickCount", mt::Method, scope::Public, false, 9},
        {"d", mt::Variable, scope::Private, false, 10},
        {"e", mt::Variable, scope::Public, false, 10},
        {"K", mt::Const, scope::Private, false, 11},
        {"f", mt::Variable, scope::Private, false, 15},
        {"Item", mt::Property, scope::Public, false, 18},
        {"Tally", mt::Method, scope::Private, true, 20},
        {"Calc", mt::Method, scope::Public, false, 24},
    };
    Members& members = m.Members();
    ASSERT_EQ(members.Count(), static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        Member& member = members.Item(static_cast<int32_t>(i) + 1);
        EXPECT_EQ(member.Name(), expected[i].name);
        EXPECT_EQ(member.Type(), expected[i].type) << expected[i].name;
        EXPECT_EQ(member.Scope(), expected[i].scope) << expected[i].name;
        EXPECT_EQ(member.Static(), expected[i].isStatic) << expected[i].name;
        EXPECT_EQ(member.CodeLocation(), expected[i].line) << expected[i].name;
        EXPECT_EQ(&member.Collection(), &members);
    }
    EXPECT_EQ(&members.Parent(), &m);
    EXPECT_EQ(members.Item("M_BTN").CodeLocation(), 4);
    // Type and enum names, and an enum's value, fail with the same error 9 as a name that is
    // nowhere in the code.
    for (auto bad : {"TPoint", "Red", "Colors", "nothing"})
        EXPECT_EQ(ErrorOf([&] { members.Item(bad); }).number, 9) << bad;
    EXPECT_EQ(ErrorOf([&] { members.Item(0); }).number, 9);
    // Fifteen members exist, so 16 is the first index past the end.
    EXPECT_EQ(ErrorOf([&] { members.Item(16); }).number, 9);
}

TEST_F(IdeTest, MembersFollowEdits) {
    CodeModule& m = Module({"Dim v", "", "Sub A()", "End Sub", "", "Sub B()", "End Sub"});
    Members& members = m.Members();
    EXPECT_EQ(members.Count(), 3);
    m.InsertLines(3, "' A does nothing\r\n");
    EXPECT_EQ(members.Item("B").CodeLocation(), 8);
    // Without a trailing break only one line is added, above both procedures, so w becomes the
    // second member, after v.
    m.InsertLines(2, "Private WithEvents w As Foo");
    EXPECT_EQ(members.Count(), 4);
    EXPECT_EQ(members.Item(2).Name(), "w");
    m.DeleteLines(5, 3);
    EXPECT_EQ(members.Count(), 3);
    EXPECT_EQ(ErrorOf([&] { members.Item("A"); }).number, 9);
}

} // namespace
