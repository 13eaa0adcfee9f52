/*
 * Implements text editing, check and option buttons, clicks and the conversion between plain text
 * and RTF. User actions check CanInteract first and, except on labels, take the focus before
 * changing anything; most then go through the same setters or press routine that code uses. State
 * is updated before the events are raised, so handlers read the new values. The text controls keep
 * their selection inside the text by clamping or resetting it whenever either changes. The
 * rich-text box stores the document and its plain text side by side, and each setter derives one
 * from the other.
 */
#include "ui/controls/simple_controls.h"

#include <algorithm>

#include "errors/vb_error.h"
#include "ui/controls/form.h"
#include "ui/controls/screen.h"

namespace ui {
namespace {

int32_t Length(const std::string& s) {
    return static_cast<int32_t>(s.size());
}

} // namespace

// --- TextBox

void TextBox::SetText(std::string text) {
    // Setting the same text returns early: no Change, and the selection stays where it was.
    if (text == m_text) return;
    m_text = std::move(text);
    // The old selection may lie beyond the new text, so it is reset before a handler can call
    // SelText.
    m_selStart = 0;
    m_selLength = 0;
    Raise(OnChange);
}

std::string TextBox::SelText() const {
    return m_text.substr(static_cast<size_t>(m_selStart), static_cast<size_t>(m_selLength));
}

void TextBox::SetSelStart(int32_t start) {
    if (start < 0) vb::Raise(uierr::InvalidPropertyValue);
    m_selStart = std::min(start, Length(m_text));
    // Moving the start always collapses the selection, so the start must be set before the length.
    m_selLength = 0;
}

void TextBox::SetSelLength(int32_t length) {
    if (length < 0) vb::Raise(uierr::InvalidPropertyValue);
    // In "hello" with the start at 3, a length of 10 is cut to 2. SelText and the editing methods
    // rely on start plus length never passing the end.
    m_selLength = std::min(length, Length(m_text) - m_selStart);
}

// Typing "a" over the three characters after the "h" of "hello" gives "hao" with the caret at 2.
// Replacing a selection with identical text still moves the caret but raises no Change.
bool TextBox::Type(std::string_view text) {
    if (!CanInteract() || m_locked) return false;
    TakeUserFocus();
    std::string next = m_text;
    next.replace(static_cast<size_t>(m_selStart), static_cast<size_t>(m_selLength), text);
    const int32_t caret = m_selStart + static_cast<int32_t>(text.size());
    const bool changed = next != m_text;
    m_text = std::move(next);
    m_selStart = caret;
    m_selLength = 0;
    if (changed) Raise(OnChange);
    return true;
}

bool TextBox::Backspace() {
    if (!CanInteract() || m_locked) return false;
    TakeUserFocus();
    if (m_selLength == 0) {
        // Nothing to delete at the start of the text: the key counts as handled, without a Change.
        if (m_selStart == 0) return true;
        // Turns the empty selection into the one character before the caret, so both cases share
        // the erase below.
        --m_selStart;
        m_selLength = 1;
    }
    m_text.erase(static_cast<size_t>(m_selStart), static_cast<size_t>(m_selLength));
    m_selLength = 0;
    Raise(OnChange);
    return true;
}

// --- CheckBox, OptionButton, CommandButton, Label

void CheckBox::SetValue(int16_t value) {
    if (value < 0 || value > 2) vb::Raise(uierr::InvalidPropertyValue);
    if (value == m_value) return;
    m_value = value;
    Raise(OnClick);
}

bool CheckBox::Click() {
    if (!CanInteract()) return false;
    TakeUserFocus();
    // A grayed box (2) becomes checked, not unchecked. SetValue raises the Click event.
    SetValue(m_value == 1 ? 0 : 1);
    return true;
}

// Only the button being chosen raises Click. The others in the same container are cleared by
// writing m_value directly, since they should change silently; clearing a button from code raises
// nothing either. Clicking one already chosen therefore takes the focus but raises no event.
void OptionButton::SetValue(bool value) {
    if (value == m_value) return;
    m_value = value;
    if (!value) return;
    for (Control* c : Parent().Controls())
        if (auto* other = dynamic_cast<OptionButton*>(c);
            other && other != this && other->Container() == Container())
            other->m_value = false;
    Raise(OnClick);
}

bool OptionButton::Click() {
    if (!CanInteract()) return false;
    TakeUserFocus();
    SetValue(true);
    return true;
}

bool CommandButton::Click() {
    if (!CanInteract()) return false;
    TakeUserFocus();
    Press();
    return true;
}

Label::Label(Form& form, std::string name, int32_t index, Control* container)
    : Control(form, std::move(name), index, container) {
    // A label is skipped by the Tab key, and its Click leaves the focus where it is.
    SetTabStop(false);
}

bool Label::Click() {
    if (!CanInteract()) return false;
    Raise(OnClick);
    return true;
}

const std::string& ImageList::ImageKey(int32_t index) const {
    if (index < 1 || index > ImageCount()) vb::Raise(uierr::IndexOutOfBounds, "Index out of bounds");
    return m_keys[static_cast<size_t>(index - 1)];
}

// --- RichTextBox

namespace {

// Backslashes and braces are RTF syntax and get a backslash in front: "a{b" becomes "a\{b". A CR
// LF pair becomes one \par.
std::string RtfEscape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\\par\r\n";
            ++i;
        } else if (c == '\t') {
            // The trailing space ends the control word and is not text. Without it a tab followed
            // by "b" would read as the unknown word \tabb.
            out += "\\tab ";
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Reads the document in one pass, with a stack of flags telling whether the text of each open
// group is shown. Control words are consumed whole, and unknown ones leave no trace in the output.
std::string PlainTextOfRtf(std::string_view rtf) {
    std::string out;
    // Per group: whether its text is shown (destinations such as the font table are not).
    std::vector<bool> shown{true};
    bool groupStart = false;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            // A nested group inherits the flag, so everything inside a hidden destination stays
            // hidden.
            shown.push_back(shown.back());
            groupStart = true;
            continue;
        }
        if (c == '}') {
            // The bottom entry is never popped, so a surplus closing brace cannot empty the stack
            // that shown.back() reads.
            if (shown.size() > 1) shown.pop_back();
            groupStart = false;
            continue;
        }
        // Only the token right after an opening brace sees this as true; the destination names
        // below count only in that place.
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (c == '\\' && i + 1 < rtf.size()) {
            const char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                if (shown.back()) out += n;
                ++i;
            } else if (n == '\'' && i + 3 < rtf.size() && HexDigit(rtf[i + 2]) >= 0 &&
                       HexDigit(rtf[i + 3]) >= 0) {
                // Two hex digits make one byte: \'41 gives 4 * 16 + 1 = 65, "A". The byte is
                // copied without any code-page conversion.
                if (shown.back()) out += static_cast<char>(HexDigit(rtf[i + 2]) * 16 + HexDigit(rtf[i + 3]));
                i += 3;
            } else if (n == '*') {
                // \* marks a destination that readers may ignore, so the rest of the group is
                // hidden.
                shown.back() = false;
                ++i;
            } else if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
                size_t j = i + 1;
                while (j < rtf.size() &&
                       ((rtf[j] >= 'a' && rtf[j] <= 'z') || (rtf[j] >= 'A' && rtf[j] <= 'Z')))
                    ++j;
                const std::string_view word = rtf.substr(i + 1, j - i - 1);
                // Skips the numeric parameter, possibly negative, as in \fs17 or \li-360, so its
                // digits do not leak into the text.
                if (j < rtf.size() && (rtf[j] == '-' || (rtf[j] >= '0' && rtf[j] <= '9'))) {
                    ++j;
                    while (j < rtf.size() && rtf[j] >= '0' && rtf[j] <= '9')
                        ++j;
                }
                if (j < rtf.size() && rtf[j] == ' ') ++j; // the delimiter belongs to the word
                // Steps back by one because the loop's own increment moves on to the next
                // character.
                i = j - 1;
                if (atGroupStart && (word == "fonttbl" || word == "colortbl" || word == "stylesheet" ||
                                     word == "info" || word == "pict"))
                    shown.back() = false;
                else if (shown.back() && (word == "par" || word == "line"))
                    out += "\r\n";
                else if (shown.back() && word == "tab")
                    out += '\t';
            } else {
                ++i; // a control symbol such as \~ or \-
            }
            continue;
        }
        // Raw line breaks in RTF source only lay out the file; real ones come from \par and \line.
        if (c == '\r' || c == '\n') continue;
        if (shown.back()) out += c;
    }
    // The document's closing paragraph mark ends it; it adds no line.
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
    return out;
}

// The document is rebuilt even when the text is unchanged, which discards formatting set through
// SetTextRTF. Its final \par is the one PlainTextOfRtf drops, so reading it back adds no extra
// line.
void RichTextBox::SetText(std::string text) {
    m_rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 MS Sans Serif;}}\\f0\\fs17 " + RtfEscape(text) + "\\par\r\n}";
    const bool changed = text != m_text;
    m_text = std::move(text);
    m_selStart = 0;
    if (changed) Raise(OnChange);
}

void RichTextBox::SetTextRTF(std::string rtf) {
    std::string text = PlainTextOfRtf(rtf);
    m_rtf = std::move(rtf);
    // Change follows the plain text alone: a document that differs only in formatting is stored
    // without raising it. The caret returns to the start in either case.
    const bool changed = text != m_text;
    m_text = std::move(text);
    m_selStart = 0;
    if (changed) Raise(OnChange);
}

void RichTextBox::SetSelStart(int32_t start) {
    if (start < 0) vb::Raise(uierr::InvalidPropertyValue);
    m_selStart = std::min(start, Length(m_text));
}

} // namespace ui
