// Adapters of the plain controls: labels, command buttons, check boxes,
// option buttons, text boxes, frames and picture boxes.
#include <cmath>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "adapter.h"
#include "adapter_kinds.h"
#include "icons.h"
#include "look.h"
#include "text.h"
#include "ui/controls/simple_controls.h"

namespace qzforms {
namespace {

// A label that reports a user's click.
class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    // LabelAdapter's constructor sets this. While it is empty, a press goes only to QLabel.
    std::function<void()> clicked;

protected:
    // The callback runs on the press, not on the release, and for the left button only. QLabel
    // gets the event afterwards, so the callback must leave this label alive.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked) clicked();
        QLabel::mousePressEvent(event);
    }
};

// Shows a model label as a QLabel. SyncOwn carries the model's caption and alignment to the
// widget. In the other direction a press becomes the model's Click, run through User.
class LabelAdapter : public ControlAdapter {
public:
    LabelAdapter(FormView& view, ui::Label& label, QWidget* parent)
        : ControlAdapter(view, label), m_label(label), m_widget(new ClickableLabel(parent)) {
        m_widget->setObjectName(QString::fromStdString(label.FullName()));
        // QLabel guesses the format by default and would render a caption that looks like HTML as
        // markup.
        m_widget->setTextFormat(Qt::PlainText);
        m_widget->setWordWrap(true);
        m_widget->clicked = [this] { User([this] { m_label.Click(); }); };
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    bool FillsBackground() const override { return m_label.BackStyle() == 1; }
    // Reads the wrap flag that the last SyncOwn left behind. The constructor turns wrapping on, so
    // the answer is false until a sync has found the label to be one line high. Right-aligned and
    // centred labels never grow.
    bool GrowsToCaption() const override { return m_label.Alignment() == 0 && !m_widget->wordWrap(); }
    void SyncOwn() override {
        const QString caption = WithoutAccessMarks(ToQt(m_label.Caption()));
        if (caption != m_widget->text()) m_widget->setText(caption);
        const Qt::Alignment horizontal = m_label.Alignment() == 1   ? Qt::AlignRight
                                         : m_label.Alignment() == 2 ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
        // A label one line high centres its line, as a caption that fits does.
        const bool oneLine = m_widget->height() < 2 * m_widget->fontMetrics().height();
        // The choice depends on the widget's height at the time of the sync. With a font height of
        // 16, a label 31 pixels high counts as one line and does not wrap, while one of 32 pixels
        // wraps and starts at the top.
        m_widget->setWordWrap(!oneLine);
        m_widget->setAlignment(horizontal | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
    }

private:
    ui::Label& m_label;
    ClickableLabel* m_widget;
};

// Shows a model command button as a QPushButton. Unlike a label's, its caption keeps its access
// marks, which Qt turns into Alt shortcuts.
class ButtonAdapter : public ControlAdapter {
public:
    ButtonAdapter(FormView& view, ui::CommandButton& button, QWidget* parent)
        : ControlAdapter(view, button), m_button(button), m_widget(new QPushButton(parent)) {
        m_widget->setObjectName(QString::fromStdString(button.FullName()));
        // In a dialog Qt would otherwise let whichever button has the focus act as the default
        // one. Here only the model's Default flag decides, through SyncOwn.
        m_widget->setAutoDefault(false);
        // The lambda is bound to no context object, so the connection lasts as long as the button.
        // The adapter has to live as long as clicks can arrive.
        QObject::connect(m_widget, &QPushButton::clicked, [this] { User([this] { m_button.Click(); }); });
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    void SyncOwn() override {
        const QString caption = ToQt(m_button.Caption());
        if (caption != m_widget->text()) m_widget->setText(caption);
        m_widget->setDefault(m_button.Default());
    }

private:
    ui::CommandButton& m_button;
    QPushButton* m_widget;
};

class CheckBoxAdapter : public ControlAdapter {
public:
    CheckBoxAdapter(FormView& view, ui::CheckBox& box, QWidget* parent)
        : ControlAdapter(view, box), m_box(box), m_widget(new QCheckBox(parent)) {
        m_widget->setObjectName(QString::fromStdString(box.FullName()));
        // Qt emits clicked for a user's action but not for setCheckState, so SyncOwn can write the
        // state without causing another model click.
        QObject::connect(m_widget, &QCheckBox::clicked, [this] { User([this] { m_box.Click(); }); });
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    bool GrowsToCaption() const override { return true; }
    void SyncOwn() override {
        const QString caption = ToQt(m_box.Caption());
        if (caption != m_widget->text()) m_widget->setText(caption);
        const Qt::CheckState state = m_box.Value() == 1   ? Qt::Checked
                                     : m_box.Value() == 2 ? Qt::PartiallyChecked
                                                          : Qt::Unchecked;
        // The third state is on only while the model's value is 2. A user's click on a box at 0 or
        // 1 therefore moves between those two and never lands on the grey state.
        m_widget->setTristate(state == Qt::PartiallyChecked);
        if (m_widget->checkState() != state) m_widget->setCheckState(state);
    }

private:
    ui::CheckBox& m_box;
    QCheckBox* m_widget;
};

class OptionAdapter : public ControlAdapter {
public:
    OptionAdapter(FormView& view, ui::OptionButton& option, QWidget* parent)
        : ControlAdapter(view, option), m_option(option), m_widget(new QRadioButton(parent)) {
        m_widget->setObjectName(QString::fromStdString(option.FullName()));
        // The model clears the other options of the container itself.
        m_widget->setAutoExclusive(false);
        QObject::connect(m_widget, &QRadioButton::clicked, [this] { User([this] { m_option.Click(); }); });
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    bool GrowsToCaption() const override { return true; }
    void SyncOwn() override {
        const QString caption = ToQt(m_option.Caption());
        if (caption != m_widget->text()) m_widget->setText(caption);
        // With auto-exclusion off, Qt unmarks a marked button when it is clicked again. If the
        // model still has the option set, this puts the mark back.
        if (m_widget->isChecked() != m_option.Value()) m_widget->setChecked(m_option.Value());
    }

private:
    ui::OptionButton& m_option;
    QRadioButton* m_widget;
};

// Multi-line text keeps CR LF in the model and LF in the editor.
QString EditorText(const std::string& text) {
    // "a\r\nb" becomes "a\nb". A CR without an LF after it stays as it is.
    return ToQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// The reverse of EditorText: "a\nb" becomes "a\r\nb". The input must hold bare LFs, as toPlainText
// gives them, because an existing CR LF would come out as CR CR LF. The text is taken by value
// because replace changes it in place.
std::string ModelText(QString text) {
    return FromQt(text.replace(u'\n', QStringLiteral("\r\n")));
}

// Shows a single-line text box. It remembers the text and selection last exchanged with the model,
// and SyncOwn compares the model with these rather than with the widget, so it leaves the user's
// caret alone until the model itself changes.
class LineEditAdapter : public ControlAdapter {
public:
    LineEditAdapter(FormView& view, ui::TextBox& box, QWidget* parent)
        : ControlAdapter(view, box), m_box(box), m_widget(new QLineEdit(parent)) {
        m_widget->setObjectName(QString::fromStdString(box.FullName()));
        // Qt emits textEdited only for a user's edits, not for setText, so this needs no check of
        // Syncing().
        QObject::connect(m_widget, &QLineEdit::textEdited, [this](const QString& text) {
            User([this, text] {
                m_box.SetText(FromQt(text));
                // The caret follows the text because its position counts in the new text: after
                // typing "abc" it is 3. The remembered values are then read back from the model,
                // so a sync that follows finds nothing to write and does not move the caret.
                m_box.SetSelStart(static_cast<int32_t>(m_widget->cursorPosition()));
                m_text = m_box.Text();
                m_selStart = m_box.SelStart();
                m_selLength = m_box.SelLength();
            });
        });
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    void SyncOwn() override {
        m_widget->setReadOnly(m_box.Locked());
        if (m_box.Text() != m_text) {
            m_text = m_box.Text();
            m_widget->setText(ToQt(m_text));
            // setText moves the caret to the end. Forgetting the remembered selection makes the
            // next block write the model's selection again, even when its numbers have not
            // changed.
            m_selStart = m_selLength = -1;
        }
        if (m_box.SelStart() != m_selStart || m_box.SelLength() != m_selLength) {
            m_selStart = m_box.SelStart();
            m_selLength = m_box.SelLength();
            // Start 0 with length 8 selects the first eight characters. Start 3 with length 0 only
            // places the caret after the third one, which also drops an earlier selection.
            if (m_selLength > 0)
                m_widget->setSelection(m_selStart, m_selLength);
            else
                m_widget->setCursorPosition(m_selStart);
        }
    }

private:
    ui::TextBox& m_box;
    QLineEdit* m_widget;
    std::string m_text;
    // Minus one is no valid position, so the first sync writes the model's selection.
    int32_t m_selStart = -1, m_selLength = -1;
};

// A multi-line box whose text area can stand off its border.
class MultiLineEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    using QPlainTextEdit::setViewportMargins;
};

// Shows a multi-line text box as a plain text editor. The whole text crosses on each change, with
// line ends converted by EditorText and ModelText. Only the text is exchanged, not the caret or
// the selection.
class TextEditAdapter : public ControlAdapter {
public:
    TextEditAdapter(FormView& view, ui::TextBox& box, QWidget* parent)
        : ControlAdapter(view, box), m_box(box), m_widget(new MultiLineEdit(parent)) {
        m_widget->setObjectName(QString::fromStdString(box.FullName()));
        // The text area is a child over the box's border; at a scale that is no
        // whole number it rounds out over the right and bottom lines of the
        // border. A pixel short of them, it leaves them drawn.
        if (parent && parent->devicePixelRatioF() != std::floor(parent->devicePixelRatioF()))
            m_widget->setViewportMargins(0, 0, 1, 1);
        QObject::connect(m_widget, &QPlainTextEdit::textChanged, [this] {
            // Unlike textEdited of a line edit, textChanged also fires for setPlainText. Without
            // this check, text written by SyncOwn would return to the model as if the user had
            // typed it.
            if (Syncing()) return;
            User([this] {
                m_box.SetText(ModelText(m_widget->toPlainText()));
                m_text = m_box.Text();
            });
        });
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    void SyncOwn() override {
        m_widget->setReadOnly(m_box.Locked());
        const int32_t bars = m_box.ScrollBars();
        // Bit 1 stands for the horizontal bar and bit 2 for the vertical one. A value of 2 gives a
        // vertical bar and wrapped lines, and 3 gives both bars and no wrapping.
        m_widget->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_widget->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Without a horizontal bar the lines wrap at the box's width.
        m_widget->setLineWrapMode((bars & 1) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // Tab stops every eight characters, as the old edit control has them.
        m_widget->setTabStopDistance(8 * m_widget->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
        if (m_box.Text() != m_text) {
            m_text = m_box.Text();
            // setPlainText resets the caret and the undo history, so it must run only when the
            // model's text really differs.
            m_widget->setPlainText(EditorText(m_text));
        }
    }

private:
    ui::TextBox& m_box;
    MultiLineEdit* m_widget;
    std::string m_text;
};

// A frame with a border is a group box with its caption; one without is a
// plain area that its children fill edge to edge (the pages, the progress bars).
class FrameAdapter : public ControlAdapter {
public:
    FrameAdapter(FormView& view, ui::Frame& frame, QWidget* parent)
        : ControlAdapter(view, frame), m_frame(frame) {
        // The border style is read once, here. The widget's kind is then fixed for the adapter's
        // life, whatever the model's border becomes later.
        if (frame.BorderStyle() != 0) m_group = new QGroupBox(parent);
        m_widget = m_group ? m_group : new QWidget(parent);
        m_widget->setObjectName(QString::fromStdString(frame.FullName()));
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    bool FillsBackground() const override { return true; }
    void SyncOwn() override {
        if (!m_group) return;
        const QString title = WithoutAccessMarks(ToQt(m_frame.Caption()));
        if (title != m_group->title()) m_group->setTitle(title);
    }

private:
    ui::Frame& m_frame;
    // Stays null for a frame without a border, which has no title to sync. Otherwise it is the
    // same object as m_widget.
    QGroupBox* m_group = nullptr;
    QWidget* m_widget = nullptr;
};

class PictureAdapter : public ControlAdapter {
public:
    PictureAdapter(FormView& view, ui::PictureBox& picture, QWidget* parent)
        : ControlAdapter(view, picture), m_picture(picture), m_widget(new QLabel(parent)) {
        m_widget->setObjectName(QString::fromStdString(picture.FullName()));
        // Both policies let a click give the focus, which a QLabel does not take by default. Only
        // a picture with a tab stop is also reached by Tab.
        m_widget->setFocusPolicy(picture.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
        m_widget->setAlignment(Qt::AlignCenter);
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    void SyncOwn() override {
        m_widget->setFrameStyle(m_picture.BorderStyle() != 0 ? (QFrame::Box | QFrame::Sunken)
                                                             : QFrame::NoFrame);
        // The size counts as well as the picture, because the pixmap is made for the widget's
        // size. A new QSize is invalid, so the first sync always gets here.
        if (m_picture.Picture() != m_shown || m_widget->size() != m_shownSize) {
            m_shown = m_picture.Picture();
            m_shownSize = m_widget->size();
            const QIcon icon = IconFor(m_shown);
            // The icon takes at most four fifths of the widget: 40 by 40 pixels ask for 32 by 32.
            // A null icon clears the picture shown before.
            m_widget->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(m_widget->size() * 0.8));
        }
    }

private:
    ui::PictureBox& m_picture;
    QLabel* m_widget;
    std::string m_shown;
    QSize m_shownSize;
};

} // namespace

// Picks the adapter by the control's run-time type and gives nullptr for a kind not handled here,
// which the caller must expect. The adapter keeps references to the view and the control, so both
// must outlive it. The new widget is a child of the given parent, which deletes it.
std::unique_ptr<ControlAdapter> MakeSimpleAdapter(FormView& view, ui::Control& control, QWidget* parent) {
    if (auto* label = dynamic_cast<ui::Label*>(&control))
        return std::make_unique<LabelAdapter>(view, *label, parent);
    if (auto* button = dynamic_cast<ui::CommandButton*>(&control))
        return std::make_unique<ButtonAdapter>(view, *button, parent);
    if (auto* box = dynamic_cast<ui::CheckBox*>(&control))
        return std::make_unique<CheckBoxAdapter>(view, *box, parent);
    if (auto* option = dynamic_cast<ui::OptionButton*>(&control))
        return std::make_unique<OptionAdapter>(view, *option, parent);
    if (auto* text = dynamic_cast<ui::TextBox*>(&control)) {
        // Decided once: the two editors are different widget classes, so a later change of
        // MultiLine does not swap them.
        if (text->MultiLine()) return std::make_unique<TextEditAdapter>(view, *text, parent);
        return std::make_unique<LineEditAdapter>(view, *text, parent);
    }
    if (auto* frame = dynamic_cast<ui::Frame*>(&control))
        return std::make_unique<FrameAdapter>(view, *frame, parent);
    if (auto* picture = dynamic_cast<ui::PictureBox*>(&control))
        return std::make_unique<PictureAdapter>(view, *picture, parent);
    return nullptr;
}

} // namespace qzforms
