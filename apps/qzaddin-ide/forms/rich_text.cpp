/*
 * Shows a rich text control in a Qt text edit by translating its RTF into simple HTML. RtfToHtml
 * walks the text once, keeps one style per open group on a stack and collects plain characters in
 * a run; before the style changes, the run goes to the HTML writer, which builds paragraphs. Only
 * a small set of control words has an effect, and the others are dropped. The adapter repeats the
 * translation only when the control's RTF or text has changed.
 */
#include "rich_text.h"

#include <QTextEdit>
#include <cctype>
#include <string>
#include <vector>

#include "adapter.h"
#include "adapter_kinds.h"
#include "text.h"
#include "ui/controls/simple_controls.h"

namespace qzforms {
namespace {

struct Style {
    bool bold = false, underline = false, italic = false;
    // RTF gives font sizes in half points, so 24 means 12 pt. Zero means no size was set, and none
    // is written.
    int halfPoints = 0;
    bool skip = false; // inside a destination that is not shown
};

class HtmlWriter {
public:
    void Text(const QString& text, const Style& style) {
        if (text.isEmpty()) return;
        QString css;
        if (style.bold) css += QStringLiteral("font-weight:bold;");
        if (style.underline) css += QStringLiteral("text-decoration:underline;");
        if (style.italic) css += QStringLiteral("font-style:italic;");
        if (style.halfPoints > 0) css += QStringLiteral("font-size:%1pt;").arg(style.halfPoints / 2.0);
        // Escaped so that characters such as < and & in the document show as text. Both strings go
        // into one arg() call, since chained calls would also replace a %1 that occurs in the
        // text.
        const QString escaped = text.toHtmlEscaped();
        m_paragraph +=
            css.isEmpty() ? escaped : QStringLiteral("<span style=\"%1\">%2</span>").arg(css, escaped);
    }
    // The alignment in force when the paragraph ends applies to all of it. An empty paragraph gets
    // a space that does not collapse, so blank lines keep their height.
    void EndParagraph() {
        m_html += QStringLiteral("<p align=\"%1\" style=\"margin:0\">%2</p>")
                      .arg(m_centred ? QStringLiteral("center") : QStringLiteral("left"),
                           m_paragraph.isEmpty() ? QStringLiteral("&nbsp;") : m_paragraph);
        m_paragraph.clear();
    }
    void SetCentred(bool centred) { m_centred = centred; }
    QString Finish() {
        // Writes a last paragraph that no \par closed; when nothing is pending, no blank line is
        // added.
        if (!m_paragraph.isEmpty()) EndParagraph();
        return m_html;
    }

private:
    QString m_html, m_paragraph;
    bool m_centred = false;
};

} // namespace

QString RtfToHtml(std::string_view rtf) {
    HtmlWriter html;
    // The bottom style is never popped, so back() stays valid even with more closing than opening
    // braces.
    std::vector<Style> stack{Style{}};
    std::string run;
    // Writes the collected run in the style now in force, or drops it in a skipped group. It must
    // run before the style or the stack changes, or the text would get the wrong look.
    const auto flush = [&] {
        if (!stack.back().skip) html.Text(ToQt(run), stack.back());
        run.clear();
    };
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            flush();
            // A group starts with a copy of the outer style, skip included, and its closing brace
            // restores the outer one. So bold set inside braces ends with them.
            stack.push_back(stack.back());
        } else if (c == '}') {
            flush();
            if (stack.size() > 1) stack.pop_back();
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char next = rtf[i + 1];
            if (next == '\\' || next == '{' || next == '}') {
                run.push_back(next);
                ++i;
                continue;
            }
            if (next == '\'' && i + 3 < rtf.size()) {
                // Two hex digits give one byte: \'e9 becomes 0xE9. The index moves by 3 here and
                // by 1 in the loop, past all four characters.
                run.push_back(static_cast<char>(std::stoi(std::string(rtf.substr(i + 2, 2)), nullptr, 16)));
                i += 3;
                continue;
            }
            if (next == '*') {
                // \* marks a destination that a reader may ignore, so the rest of the group is not
                // shown.
                stack.back().skip = true;
                ++i;
                continue;
            }
            // Splits a control word into letters, an optional number and one space that belongs to
            // the word. For "\fs24 Hi" the word is "fs", the digits are "24", and the text goes on
            // at "H".
            size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const std::string word(rtf.substr(i + 1, j - i - 1));
            size_t k = j;
            if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) ++k;
            while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
                ++k;
            const std::string digits(rtf.substr(j, k - j));
            // A zero switches a format off: \b0 ends bold, while a plain \b starts it.
            const bool off = digits == "0";
            if (k < rtf.size() && rtf[k] == ' ') ++k;
            // Set to the last character used, as the loop adds one.
            i = k - 1;
            flush();
            Style& style = stack.back();
            if (word == "par" || word == "line")
                html.EndParagraph();
            else if (word == "b")
                style.bold = !off;
            else if (word == "ul")
                style.underline = !off;
            else if (word == "ulnone")
                style.underline = false;
            else if (word == "i")
                style.italic = !off;
            else if (word == "fs" && !digits.empty())
                style.halfPoints = std::stoi(digits);
            else if (word == "qc")
                html.SetCentred(true);
            else if (word == "ql" || word == "pard")
                html.SetCentred(false);
            else if (word == "bullet")
                run += "\x95";
            else if (word == "tab")
                run += "    ";
            else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info")
                style.skip = true;
        } else if (c != '\r' && c != '\n') {
            // Line breaks in the RTF source are not part of the text; only \par and \line end a
            // paragraph.
            run.push_back(c);
        }
    }
    flush();
    return html.Finish();
}

namespace {

// Works in one direction, from the control to the widget: text, read-only state and cursor are set
// from the model, and nothing typed in the widget is sent back here.
class RichTextAdapter : public ControlAdapter {
public:
    RichTextAdapter(FormView& view, ui::RichTextBox& box, QWidget* parent)
        : ControlAdapter(view, box), m_box(box), m_widget(new QTextEdit(parent)) {
        m_widget->setObjectName(QString::fromStdString(box.FullName()));
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    void SyncOwn() override {
        m_widget->setReadOnly(m_box.Locked());
        if (m_box.TextRTF() != m_rtf || m_box.Text() != m_text) {
            m_rtf = m_box.TextRTF();
            m_text = m_box.Text();
            // The RTF is used when there is any, and the plain text only when it is empty.
            if (m_rtf.empty())
                m_widget->setPlainText(ToQt(m_text));
            else
                m_widget->setHtml(RtfToHtml(m_rtf));
            // Replacing the text moves Qt's cursor, so the stored position is made invalid and the
            // step below sets it again.
            m_selStart = -1;
        }
        if (m_box.SelStart() != m_selStart) {
            m_selStart = m_box.SelStart();
            QTextCursor cursor = m_widget->textCursor();
            // Qt's count includes the final paragraph mark, so the last valid position is one
            // less: for "abc" the count is 4 and the limit 3. A start beyond the end lands there.
            cursor.setPosition(std::min<int>(m_selStart, m_widget->document()->characterCount() - 1));
            m_widget->setTextCursor(cursor);
            m_widget->ensureCursorVisible();
        }
    }

private:
    ui::RichTextBox& m_box;
    QTextEdit* m_widget;
    std::string m_rtf, m_text;
    int32_t m_selStart = -1;
};

} // namespace

// Gives null for a control that is not a rich text box.
std::unique_ptr<ControlAdapter> MakeRichTextAdapter(FormView& view, ui::Control& control, QWidget* parent) {
    if (auto* box = dynamic_cast<ui::RichTextBox*>(&control))
        return std::make_unique<RichTextAdapter>(view, *box, parent);
    return nullptr;
}

} // namespace qzforms
