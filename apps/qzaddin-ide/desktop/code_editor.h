#pragma once
// The text part of a code window: a plain-text editor in the IDE's fixed
// font, coloured as VB colours code. Lines are coloured when they come into
// view, so a module of any length opens at once.
#include <QPlainTextEdit>

namespace desktop {

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);

    // Colours of what the VB editor shows: keywords dark blue, comments green.
    static QColor KeywordColor();
    static QColor CommentColor();
    int TabWidth() const { return m_tabWidth; }
    void SetTabWidth(int width) { m_tabWidth = width; }
    // Lines in view at the current size.
    int VisibleLines() const;
    // Colours the lines now in view (painting does it too).
    void ColourVisibleLines();
    // True while the colouring tells the layout of new formats: no text changes.
    bool Colouring() const { return m_colouring; }

signals:
    // Right click: the code window shows its command bar there.
    void contextMenuAsked(const QPoint& globalPos);
    void undoAsked();
    void redoAsked();
    void resized();
    void focused();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // False when the block was coloured already.
    bool Colour(QTextBlock block);
    int m_tabWidth = 4;
    bool m_colouring = false;
};

} // namespace desktop
