/*
 * Turns the top lines of a module into a flat list of its declared members. ReadDeclarations joins
 * continued lines into one statement, cuts it at colons and hands the pieces in order to a single
 * Reader. The Reader picks the kind from the leading words and appends to the list; whether it is
 * inside a Type or Enum block carries over from one piece to the next, so order matters.
 */
#include "ide/declarations.h"

#include "ide/line_syntax.h"
#include "ide/word_cursor.h"

namespace ide {
namespace {

// Moves past the rest of one list item: up to the next comma outside brackets.
bool NextItem(WordCursor& c) {
    // Commas in brackets belong to array bounds: in "a(1, 2) As Long, b" the first is met at depth
    // 1 and passed over, the second ends the item.
    int depth = 0;
    while (!c.AtEnd()) {
        const char ch = c.Peek();
        c.Advance();
        if (ch == '(')
            ++depth;
        else if (ch == ')')
            --depth;
        else if (ch == ',' && depth <= 0)
            return true;
    }
    return false;
}

class Reader {
public:
    explicit Reader(std::vector<DeclaredMember>& out) : m_out(out) {}

    void Statement(std::string_view text, int32_t line) {
        WordCursor c(text);
        c.SkipBlanks();
        // Directives are skipped, not evaluated, so declarations in both branches of an #If are
        // listed.
        if (c.AtEnd() || c.Peek() == '#') return;
        if (m_inBlock) {
            if (c.TryWord("End")) {
                c.SkipBlanks();
                if (c.TryWord("Type") || c.TryWord("Enum")) m_inBlock = false;
            }
            return;
        }
        // 0 means no scope word was read; constants then fall back to 1, Declare and Event to 2.
        int32_t scope = 0;
        bool dim = false;
        if (c.TryWord("Public") || c.TryWord("Global"))
            scope = 2;
        else if (c.TryWord("Private"))
            scope = 1;
        else if (c.TryWord("Friend"))
            scope = 3;
        else if (c.TryWord("Dim"))
            scope = 1, dim = true;
        c.SkipBlanks();
        // After Dim these words are taken as names, not keywords.
        if (!dim && c.TryWord("Const")) {
            List(c, 5, scope ? scope : 1, line, false);
        } else if (!dim && c.TryWord("Declare")) {
            c.SkipBlanks();
            if (c.TryWord("PtrSafe")) c.SkipBlanks();
            if (!(c.TryWord("Sub") || c.TryWord("Function"))) return;
            c.SkipBlanks();
            Add(c.Word(), 1, scope ? scope : 2, line, true);
        } else if (!dim && c.TryWord("Event")) {
            c.SkipBlanks();
            Add(c.Word(), 4, scope ? scope : 2, line, false);
        } else if (!dim && (c.TryWord("Type") || c.TryWord("Enum"))) {
            c.SkipBlanks();
            if (!c.Word().empty()) m_inBlock = true;
        } else if (scope != 0) {
            // Without a scope word a statement such as Option Explicit declares nothing and is
            // left out.
            List(c, 3, scope, line, true);
        }
    }

private:
    void List(WordCursor& c, int32_t type, int32_t scope, int32_t line, bool variables) {
        do {
            c.SkipBlanks();
            if (variables && c.TryWord("WithEvents")) c.SkipBlanks();
            Add(c.Word(), type, scope, line, false);
        } while (NextItem(c));
    }
    void Add(std::string_view name, int32_t type, int32_t scope, int32_t line, bool isDeclare) {
        if (name.empty()) return;
        m_out.push_back({std::string(name), type, scope, line, isDeclare});
    }

    std::vector<DeclaredMember>& m_out;
    bool m_inBlock = false;
};

} // namespace

std::vector<DeclaredMember> ReadDeclarations(const LineStore& lines, int32_t lastLine) {
    std::vector<DeclaredMember> out;
    Reader reader(out);
    std::string statement;
    int32_t statementLine = 0;
    bool comment = false;
    for (int32_t i = 1; i <= lastLine; ++i) {
        const std::string_view text = lines.Text(static_cast<size_t>(i - 1));
        const bool continues = syntax::Continues(text);
        if (statement.empty() && statementLine == 0) {
            statementLine = i;
            // The first line settles it: lines that continue a comment are comment too, even if
            // they read like code.
            comment = syntax::IsCommentStart(text);
        }
        if (!comment) {
            std::string_view part = text;
            if (continues) part = part.substr(0, part.find_last_of('_'));
            syntax::AppendCodePart(part, statement);
            statement.push_back(' ');
        }
        if (continues) continue;
        if (!comment) {
            // Statements joined by colons are read one by one.
            size_t begin = 0;
            // p runs up to the size itself, so the last piece is delivered as well: "Dim a: Dim b
            // " gives two, both with the line the statement began on.
            for (size_t p = 0; p <= statement.size(); ++p) {
                if (p == statement.size() || statement[p] == ':') {
                    reader.Statement(std::string_view(statement).substr(begin, p - begin), statementLine);
                    begin = p + 1;
                }
            }
        }
        statement.clear();
        statementLine = 0;
    }
    return out;
}

} // namespace ide
