#pragma once
// The plain controls: text boxes, check boxes, option buttons, command
// buttons, labels, frames, picture boxes, image lists and the rich-text box.
// Setters called from code raise the events VB raises for them; the methods
// documented as "a user's ..." act as a user would and do nothing when the
// control cannot be reached (disabled or hidden, itself or its form).
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/control.h"

namespace ui {

class TextBox : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "TextBox"; }
    bool CanFocus() const override { return true; }

    const std::string& Text() const { return m_text; }
    // Raises Change when the text differs; the selection moves to the start.
    void SetText(std::string text);
    int32_t SelStart() const { return m_selStart; }
    int32_t SelLength() const { return m_selLength; }
    std::string SelText() const;
    // Clamped to the text, as VB does; error 380 for a negative value.
    void SetSelStart(int32_t start);
    void SetSelLength(int32_t length);

    bool Locked() const { return m_locked; }
    void SetLocked(bool v) { m_locked = v; }
    bool MultiLine() const { return m_multiLine; }
    void SetMultiLine(bool v) { m_multiLine = v; }
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    int32_t ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(int32_t v) { m_scrollBars = v; }

    // A user's typing: replaces the selection with `text` (unless locked).
    bool Type(std::string_view text);
    // A user's backspace: deletes the selection, or the character before the caret.
    bool Backspace();

    Event<> OnChange;

private:
    std::string m_text;
    int32_t m_selStart = 0, m_selLength = 0;
    bool m_locked = false, m_multiLine = false;
    int32_t m_scrollBars = 0;
};

class CheckBox : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "CheckBox"; }
    bool CanFocus() const override { return true; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string v) { m_caption = std::move(v); }
    // 0 unchecked, 1 checked, 2 grayed; a change raises Click. Error 380 beyond 2.
    int16_t Value() const { return m_value; }
    void SetValue(int16_t value);
    // A user's click: checked becomes unchecked, anything else checked.
    bool Click();

    Event<> OnClick;

private:
    std::string m_caption;
    int16_t m_value = 0;
};

class OptionButton : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "OptionButton"; }
    bool CanFocus() const override { return true; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string v) { m_caption = std::move(v); }
    bool Value() const { return m_value; }
    // Choosing one clears the other option buttons of its container and raises Click.
    void SetValue(bool value);
    bool Click();

    Event<> OnClick;

private:
    std::string m_caption;
    bool m_value = false;
};

class CommandButton : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "CommandButton"; }
    bool CanFocus() const override { return true; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string v) { m_caption = std::move(v); }
    // The button Esc presses.
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool v) { m_cancel = v; }
    // The button Enter presses.
    bool Default() const { return m_default; }
    void SetDefault(bool v) { m_default = v; }

    // Pressing from code (VB's Value = True): raises Click whatever the state.
    void Press() { Raise(OnClick); }
    // A user's click: takes the focus and raises Click.
    bool Click();

    Event<> OnClick;

private:
    std::string m_caption;
    bool m_cancel = false, m_default = false;
};

class Label : public Control {
public:
    Label(Form& form, std::string name, int32_t index, Control* container);
    const char* TypeName() const override { return "Label"; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string v) { m_caption = std::move(v); }
    // 0 left, 1 right, 2 centre.
    int32_t Alignment() const { return m_alignment; }
    void SetAlignment(int32_t v) { m_alignment = v; }
    // 0 transparent, 1 opaque.
    int32_t BackStyle() const { return m_backStyle; }
    void SetBackStyle(int32_t v) { m_backStyle = v; }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool v) { m_autoSize = v; }

    bool Click();
    Event<> OnClick;

private:
    std::string m_caption;
    int32_t m_alignment = 0, m_backStyle = 1;
    bool m_autoSize = false;
};

// Frames and picture boxes hold other controls.
class Frame : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "Frame"; }
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string v) { m_caption = std::move(v); }
    // 0 none, 1 fixed single.
    int32_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int32_t v) { m_borderStyle = v; }

private:
    std::string m_caption;
    int32_t m_borderStyle = 1;
};

class PictureBox : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "PictureBox"; }
    bool CanFocus() const override { return true; }
    int32_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int32_t v) { m_borderStyle = v; }
    // The name of the image it shows ("" none).
    const std::string& Picture() const { return m_picture; }
    void SetPicture(std::string v) { m_picture = std::move(v); }

private:
    int32_t m_borderStyle = 1;
    std::string m_picture;
};

// Images are named only; a renderer maps the keys to pictures.
class ImageList : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "ImageList"; }
    void AddImage(std::string key) { m_keys.push_back(std::move(key)); }
    int32_t ImageCount() const { return static_cast<int32_t>(m_keys.size()); }
    // From 1; error 35600 out of range.
    const std::string& ImageKey(int32_t index) const;

private:
    std::vector<std::string> m_keys;
};

class RichTextBox : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "RichTextBox"; }
    bool CanFocus() const override { return true; }

    // The plain text; setting it makes a plain rich-text document of it.
    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    // The rich-text document; setting it shows its plain text (paragraphs end in CR LF).
    const std::string& TextRTF() const { return m_rtf; }
    void SetTextRTF(std::string rtf);
    int32_t SelStart() const { return m_selStart; }
    void SetSelStart(int32_t start);
    bool Locked() const { return m_locked; }
    void SetLocked(bool v) { m_locked = v; }

    Event<> OnChange;

private:
    std::string m_text;
    std::string m_rtf;
    int32_t m_selStart = 0;
    bool m_locked = false;
};

// The plain text of a rich-text document: control words and destinations
// dropped, \par and \line as CR LF, \tab as a tab, \'hh as that byte.
std::string PlainTextOfRtf(std::string_view rtf);

} // namespace ui
