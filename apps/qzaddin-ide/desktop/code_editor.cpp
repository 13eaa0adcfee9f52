#include "code_editor.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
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

bool CommentGoesOn(const QTextBlock& block) {
    return block.isValid() && block.userState() >= kColoured && (block.userState() & kGoesOn);
}

} // namespace

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap); // one block per line: the scroll bar counts lines
    setTabChangesFocus(false);
    // A changed line is coloured afresh, and so is the one below it: its comment may go on or stop.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (m_colouring) return;
        QTextBlock block = document()->findBlock(position);
        const QTextBlock last = document()->findBlock(position + added);
        while (block.isValid()) {
            block.setUserState(-1);
            if (block == last) break;
            block = block.next();
        }
        if (last.next().isValid()) last.next().setUserState(-1);
    });
}

QColor CodeEditor::KeywordColor() { return QColor(0, 0, 128); }
QColor CodeEditor::CommentColor() { return QColor(0, 128, 0); }

int CodeEditor::VisibleLines() const {
    const int lineHeight = std::max(1, fontMetrics().lineSpacing());
    return std::max(1, viewport()->height() / lineHeight);
}

bool CodeEditor::Colour(QTextBlock block) {
    if (block.userState() >= kColoured) return false;
    const QTextBlock previous = block.previous();
    bool inComment = false;
    if (previous.isValid()) {
        if (previous.userState() < 0) Colour(previous); // a comment above may reach down here
        inComment = CommentGoesOn(previous);
    }
    const QString text = block.text();
    const LineSyntax syntax = ClassifyLine(text, inComment);
    QList<QTextLayout::FormatRange> formats;
    for (const SyntaxSpan& span : syntax.spans) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(span.start);
        range.length = static_cast<int>(span.length);
        range.format.setForeground(span.kind == SyntaxKind::Keyword ? KeywordColor() : CommentColor());
        formats.append(range);
    }
    block.layout()->setFormats(formats);
    // As a syntax highlighter does: the layout learns of the change. No text
    // changed, so the code window sends nothing to the module.
    m_colouring = true;
    document()->markContentsDirty(block.position(), block.length());
    m_colouring = false;
    block.setUserState((syntax.commentGoesOn ? kGoesOn : kColoured) | (inComment ? kContinued : 0));
    // The line below changes colour when this line's comment starts or stops going on.
    QTextBlock next = block.next();
    if (next.isValid() && next.userState() >= kColoured && ((next.userState() & kContinued) != 0) != syntax.commentGoesOn)
        next.setUserState(-1);
    return true;
}

void CodeEditor::ColourVisibleLines() {
    QTextBlock block = firstVisibleBlock();
    const int bottom = viewport()->height();
    for (int y = 0; block.isValid() && y <= bottom; block = block.next()) {
        Colour(block);
        y += static_cast<int>(blockBoundingRect(block).height());
    }
}

void CodeEditor::paintEvent(QPaintEvent* event) {
    ColourVisibleLines();
    QPlainTextEdit::paintEvent(event);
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
