/*
 * Splits one line of Visual Basic source into keyword and comment spans for colouring. The scan
 * runs once from left to right and keeps a single piece of state, whether a statement may begin
 * here, which decides if Rem and # are special. Strings, numbers and other names get no span.
 * Lines depend on each other only through comments that go on, so the caller passes each line's
 * commentGoesOn as inComment for the next and must classify again from a line where it changes.
 */
#include "vb_syntax.h"

#include <QSet>
#include <QString>

namespace desktop {
namespace {

// The words must be in lower case, since ClassifyLine lowers each word before the lookup. The set
// is built on the first call and shared afterwards.
const QSet<QString>& Keywords() {
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w :
             {"addressof", "alias",      "and",     "any",      "as",         "boolean", "byref",
              "byte",      "byval",      "call",    "case",     "cbool",      "cbyte",   "ccur",
              "cdate",     "cdbl",       "cint",    "clng",     "close",      "const",   "csng",
              "cstr",      "currency",   "cvar",    "date",     "debug",      "declare", "defbool",
              "defint",    "deflng",     "defstr",  "defvar",   "dim",        "do",      "double",
              "each",      "else",       "elseif",  "empty",    "end",        "enum",    "eqv",
              "erase",     "error",      "event",   "exit",     "explicit",   "false",   "for",
              "friend",    "function",   "get",     "global",   "gosub",      "goto",    "if",
              "imp",       "implements", "in",      "input",    "integer",    "is",      "let",
              "lib",       "like",       "line",    "lock",     "long",       "loop",    "lset",
              "me",        "mod",        "new",     "next",     "not",        "nothing", "null",
              "object",    "on",         "open",    "option",   "optional",   "or",      "paramarray",
              "preserve",  "print",      "private", "property", "public",     "put",     "raiseevent",
              "redim",     "rem",        "resume",  "return",   "rset",       "seek",    "select",
              "set",       "single",     "static",  "step",     "stop",       "string",  "sub",
              "then",      "to",         "true",    "type",     "typeof",     "unlock",  "until",
              "variant",   "wend",       "while",   "with",     "withevents", "write",   "xor",
              "compare",   "binary",     "text",    "base",     "module",     "private", "attribute"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// A comment's text ends in " _": the comment goes on over the next line.
bool GoesOn(QStringView line) {
    QStringView trimmed = line;
    while (!trimmed.isEmpty() && trimmed.back() == u' ')
        trimmed.chop(1);
    return trimmed.size() >= 2 && trimmed.endsWith(u'_') && trimmed[trimmed.size() - 2] == u' ';
}

} // namespace

LineSyntax ClassifyLine(QStringView line, bool inComment) {
    LineSyntax result;
    const qsizetype n = line.size();
    if (inComment) {
        // The whole line is comment, whatever it holds. An empty line ends the comment, as GoesOn
        // is false for it.
        result.spans.push_back({0, n, SyntaxKind::Comment});
        result.commentGoesOn = GoesOn(line);
        return result;
    }
    bool statementStart = true; // Rem is a comment only where a statement begins
    for (qsizetype i = 0; i < n;) {
        const QChar c = line[i];
        if (c == u'"') {
            // Skipping the string keeps an apostrophe or keyword inside it from being marked.
            // Without a closing quote j stops at n, so i becomes n + 1 and the loop ends.
            qsizetype j = i + 1;
            while (j < n && line[j] != u'"')
                ++j;
            i = j + 1; // a doubled quote just starts the next run of the same string
            statementStart = false;
            continue;
        }
        if (c == u'\'') {
            result.spans.push_back({i, n - i, SyntaxKind::Comment});
            result.commentGoesOn = GoesOn(line);
            return result;
        }
        // At the start of a statement # belongs to a directive: "#If" is read as one word, looked
        // up as "if" and marked over all 3 characters. Elsewhere, as in "Print #1", it is plain
        // punctuation.
        if (c.isLetter() || (c == u'#' && statementStart)) {
            qsizetype j = i + 1;
            while (j < n && IsWordChar(line[j]))
                ++j;
            const QString word = line.mid(i, j - i).toString().toLower();
            const bool member = i > 0 && line[i - 1] == u'.'; // obj.Print is no keyword
            // A space or the end of the line must follow, and the whole word is compared, so
            // "Remark = 1" is no comment.
            if (statementStart && word == u"rem" && (j == n || line[j] == u' ')) {
                result.spans.push_back({i, n - i, SyntaxKind::Comment});
                result.commentGoesOn = GoesOn(line);
                return result;
            }
            const QString bare = word.startsWith(u'#') ? word.mid(1) : word;
            if (!member && Keywords().contains(bare)) result.spans.push_back({i, j - i, SyntaxKind::Keyword});
            statementStart = false;
            i = j;
            continue;
        }
        if (c.isDigit()) {
            // A line number or label at the start leaves the statement still to begin.
            qsizetype j = i;
            // Letters joined to the digits are taken along, so the E of 1E5 is not looked up as a
            // word. In "10 Rem old" the flag is still set after 10, and Rem starts a comment.
            while (j < n && (IsWordChar(line[j])))
                ++j;
            i = j;
            continue;
        }
        // A colon separates statements, so "x = 1: Rem note" ends in a comment. In a named
        // argument such as a:=1 the = clears the flag again. Spaces leave it as it is, which lets
        // indented statements begin late.
        if (c == u':')
            statementStart = true;
        else if (c != u' ')
            statementStart = false;
        ++i;
    }
    return result;
}

} // namespace desktop
