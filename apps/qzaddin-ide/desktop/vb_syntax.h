#pragma once
// The colours of a code line as a VB programmer knows them: keywords, comments
// and everything else. A comment that ends in " _" goes on over the next line.
#include <vector>

#include <QStringView>

namespace desktop {

enum class SyntaxKind { Keyword, Comment };

struct SyntaxSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    SyntaxKind kind = SyntaxKind::Keyword;
};

struct LineSyntax {
    std::vector<SyntaxSpan> spans;
    bool commentGoesOn = false; // the next line is part of this line's comment
};

// `inComment`: the line above was a comment that goes on over this one.
LineSyntax ClassifyLine(QStringView line, bool inComment);

} // namespace desktop
