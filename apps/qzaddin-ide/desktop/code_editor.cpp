#include "code_editor.h"

#include <cstdlib>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>

#include "vb_syntax.h"

namespace desktop {
namespace {

// A block's user state: -1 until coloured, then flags: its comment goes on
// over the next line; it was coloured as the going-on of the comment above.
constexpr int kColoured = 0;
constexpr int kGoesOn = 1;
constexpr int kContinued = 2;

// Only a line ending in " _" can carry a comment over to the next one.
bool EndsInContinuation(const QTextBlock& block) {
    const QString text = block.text();
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return end >= 2 && text[end - 1] == u'_' && text[end - 2] == u' ';
}

// Whether the comment of the line above `block` goes on over it. Known from
// the line above when that is coloured; else only the run of " _" lines
// above counts, read from its top down (no colouring, no recursion).
bool InComment(const QTextBlock& block) {
    std::vector<QTextBlock> run;
    bool inComment = false;
    for (QTextBlock above = block.previous(); above.isValid(); above = above.previous()) {
        if (above.userState() >= kColoured) {
            inComment = (above.userState() & kGoesOn) != 0;
            break;
        }
        if (!EndsInContinuation(above)) break;
        run.push_back(above);
    }
    for (auto it = run.rbegin(); it != run.rend(); ++it)
        inComment = ClassifyLine(it->text(), inComment).commentGoesOn;
    return inComment;
}

} // namespace

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap); // one block per line: the scroll bar counts lines
    setTabChangesFocus(false);
    // A changed line is coloured afresh, and so are the lines below it that
    // its comment may now reach or leave: the one below, and on while " _" goes on.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        QTextBlock block = document()->findBlock(position);
        const QTextBlock last = document()->findBlock(position + added);
        while (block.isValid()) {
            block.setUserState(-1);
            if (block == last) break;
            block = block.next();
        }
        for (QTextBlock below = last.next(); below.isValid(); below = below.next()) {
            below.setUserState(-1);
            if (!EndsInContinuation(below)) break;
        }
    });
}

QColor CodeEditor::KeywordColor() {
    return QColor(0, 0, 128);
}
QColor CodeEditor::CommentColor() {
    return QColor(0, 128, 0);
}

int CodeEditor::VisibleLines() const {
    const int lineHeight = std::max(1, fontMetrics().lineSpacing());
    return std::max(1, viewport()->height() / lineHeight);
}

bool CodeEditor::Colour(QTextBlock block) {
    if (block.userState() >= kColoured) return false;
    static const QTextCharFormat keyword = [] {
        QTextCharFormat format;
        format.setForeground(KeywordColor());
        return format;
    }();
    static const QTextCharFormat comment = [] {
        QTextCharFormat format;
        format.setForeground(CommentColor());
        return format;
    }();
    const bool inComment = InComment(block);
    const LineSyntax syntax = ClassifyLine(block.text(), inComment);
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(static_cast<qsizetype>(syntax.spans.size()));
    for (const SyntaxSpan& span : syntax.spans)
        formats.append({static_cast<int>(span.start), static_cast<int>(span.length),
                        span.kind == SyntaxKind::Keyword ? keyword : comment});
    block.layout()->setFormats(formats);
    block.setUserState((syntax.commentGoesOn ? kGoesOn : kColoured) | (inComment ? kContinued : 0));
    // The line below changes colour when this line's comment starts or stops going on.
    QTextBlock next = block.next();
    if (next.isValid() && next.userState() >= kColoured &&
        ((next.userState() & kContinued) != 0) != syntax.commentGoesOn)
        next.setUserState(-1);
    return true;
}

void CodeEditor::ColourVisibleLines() {
    // One line a block (no wrapping): counting lines needs no layout.
    ColourLines(firstVisibleBlock().blockNumber(), VisibleLines() + 1);
}

void CodeEditor::ColourLines(int first, int count) {
    // A block's layout that takes new formats tells the document of a change
    // there, which the document holds until an edit ends: the next edit would
    // then lay out every line coloured since. So each run of lines coloured
    // here is told to the document's layout at once; it forgets their lines
    // (laid out again, with the colours, when painted) and asks no repaint,
    // as painting is what colours them.
    int runStart = -1;
    auto tell = [&] {
        if (runStart < 0) return;
        const QSignalBlocker quiet(document()->documentLayout());
        document()->markContentsDirty(runStart, 1); // the run itself the document holds already
        runStart = -1;
    };
    QTextBlock block = document()->findBlockByNumber(std::max(0, first));
    for (int i = 0; block.isValid() && i < count; ++i, block = block.next()) {
        if (!Colour(block))
            tell();
        else if (runStart < 0)
            runStart = block.position();
    }
    tell();
}

void CodeEditor::paintEvent(QPaintEvent* event) {
    ColourVisibleLines();
    QPlainTextEdit::paintEvent(event);
}

// The lines that come into view are coloured before the editor lays them
// out, so each is laid out once, with its colours.
void CodeEditor::scrollContentsBy(int dx, int dy) {
    const int lines = VisibleLines() + 1;
    ColourLines(verticalScrollBar()->value(), lines);
    if (std::abs(dy) < lines) {
        // A short scroll moves what stays in view; for it the editor measures
        // two views on from the old top line.
        if (const QTextBlock top = firstVisibleBlock(); top.isValid())
            ColourLines(top.blockNumber(), 3 * lines);
        QPlainTextEdit::scrollContentsBy(dx, dy);
        return;
    }
    // A jump past the view keeps nothing in view: with updates off the editor
    // only takes its new top line, without laying out lines it would pass.
    viewport()->setUpdatesEnabled(false);
    QPlainTextEdit::scrollContentsBy(dx, dy);
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
}

void CodeEditor::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuAsked(event->globalPos());
    event->accept();
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo)) {
        emit undoAsked();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        emit redoAsked();
        return;
    }
    // Like the VB editor, Tab types spaces to the next tab stop: the IDE keeps no tabs in code.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && !textCursor().hasSelection()) {
        const int column = textCursor().positionInBlock();
        insertPlainText(QString(m_tabWidth - column % m_tabWidth, u' '));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    emit resized();
}

void CodeEditor::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    emit focused();
}

} // namespace desktop
