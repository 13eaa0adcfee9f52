// The structure check passes over statements without parsing them only where
// parsing them would find nothing that opens or closes.
#include <gtest/gtest.h>

#include <string_view>

#include "ide/line_syntax.h"
#include "structure.h"
#include "util/vbstring.h"

namespace {

namespace syntax = ide::syntax;

// What the full parse makes of the statement: true when it can open or close something.
bool ParsedOpensOrCloses(std::string_view statement) {
    if (syntax::IsBlank(statement) || syntax::IsCommentStart(statement)) return false;
    const std::string_view text = vb::TrimView(statement);
    return vb::StartsWith(text, "#If ", vb::Compare::Text) ||
           vb::StartsWith(text, "#End If", vb::Compare::Text) ||
           syntax::ParseProcHeader(statement).has_value() || syntax::IsProcEnd(statement) ||
           syntax::OpensMemberBlock(statement) || syntax::ClosesMemberBlock(statement);
}

TEST(MayOpenOrClose, PassesOverOnlyWhatParsingWouldIgnore) {
    struct Case {
        std::string_view statement;
        bool mayMatter;
    };
    const Case cases[] = {
        {"", false},
        {" \t ", false},
        {"' Sub A()", false},
        {"  Rem Sub A()", false},
        {"x = 1", false},
        {"Set x = y", false},
        {"Select Case x", false},
        {"Exit Sub", false},
        {"Subtotal = 1", false},
        {"EndSub", false},
        {"10  x = 1", false},
        {"10 Rem End Sub", false},
        {"10 Public Sub A()", false},
        {"End If", true}, // an End, though not a procedure's
        {"end  sub ' done", true},
        {"End Sub: x = 1", true},
        {"10 End Sub", true},
        {"10End Sub", true},
        {"\t20\tEnd Function", true},
        {"Public Sub A()", true},
        {"public  static function B() As Long", true},
        {"Friend Property Let C(v)", true},
        {"Private Const X = 1", true}, // a declaration's first word
        {"Static Sub D()", true},
        {"Sub E(): End Sub", true},
        {"\tProperty Get G()", true},
        {"#If X Then", true},
        {"  #End If", true},
        {"Type T", true},
        {"Global Enum E", true},
        {"Enum E", true},
        {"Typed = 1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::MayOpenOrClose(c.statement), c.mayMatter) << c.statement;
        // Never false where the parsers see something.
        EXPECT_TRUE(cli::MayOpenOrClose(c.statement) || !ParsedOpensOrCloses(c.statement)) << c.statement;
    }
}

} // namespace
