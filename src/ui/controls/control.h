#pragma once
// The base of every control of our own control model: a named place on a
// form (twips), its enabled and visible state, tab order, focus and events.
// The windows' logic is written against this model and runs headless; a
// renderer can later draw it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

class Form;

// An event is a callback; an unset one is not raised.
template <class... Args> using Event = std::function<void(Args...)>;

template <class... Args> void Raise(const Event<Args...>& event, Args... args) {
    if (event) event(args...);
}

// Control-toolkit error numbers raised by the model.
namespace uierr {
inline constexpr int32_t InvalidPropertyValue = 380;
inline constexpr int32_t AlreadyShownModal = 400; // "Form already displayed; can't show modally"
inline constexpr int32_t ControlNotFound = 730;
inline constexpr int32_t IndexOutOfBounds = 35600;
inline constexpr int32_t ElementNotFound = 35601;
inline constexpr int32_t KeyNotUnique = 35602;
} // namespace uierr

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool underline = false;
};

class Control {
public:
    Control(Form& form, std::string name, int32_t index, Control* container);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // VB's TypeName of the control: "ListView", "TextBox", ...
    virtual const char* TypeName() const = 0;
    // Kinds that can hold the focus.
    virtual bool CanFocus() const { return false; }

    const std::string& Name() const { return m_name; }
    int32_t Index() const { return m_index; } // -1 outside a control array
    std::string FullName() const;             // "pic(2)" for a member of an array
    Form& Parent() const { return m_form; }
    Control* Container() const { return m_container; }

    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    void SetLeft(int32_t v) { m_left = v; }
    void SetTop(int32_t v) { m_top = v; }
    void SetWidth(int32_t v) { m_width = v; }
    void SetHeight(int32_t v) { m_height = v; }
    void Move(int32_t left, int32_t top, int32_t width, int32_t height);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Visible() const { return m_visible; }
    // Hiding the control that holds the focus moves the focus to the next one.
    void SetVisible(bool visible);
    // Enabled and visible themselves, inside enabled and visible containers, on
    // an enabled (visible) form: what a user can reach.
    bool EffectivelyEnabled() const;
    bool EffectivelyVisible() const;
    bool CanInteract() const { return EffectivelyEnabled() && EffectivelyVisible(); }

    // Position in the form's tab order, from 0; setting it shifts the others as VB does.
    int32_t TabIndex() const;
    void SetTabIndex(int32_t position);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool v) { m_tabStop = v; }

    // Error 5 when the control cannot take the focus now (hidden, disabled, or its form hidden).
    void SetFocus();
    bool HasFocus() const;

    // Front (0) or back (1) of its container's drawing order.
    void ZOrder(int32_t position = 0);
    int64_t ZPosition() const { return m_z; }

    void Refresh() { ++m_refreshCount; }
    int32_t RefreshCount() const { return m_refreshCount; }

    const std::string& ToolTipText() const { return m_toolTip; }
    void SetToolTipText(std::string v) { m_toolTip = std::move(v); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string v) { m_tag = std::move(v); }
    int32_t MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int32_t v) { m_mousePointer = v; }
    int32_t BackColor() const { return m_backColor; }
    void SetBackColor(int32_t v) { m_backColor = v; }
    int32_t ForeColor() const { return m_foreColor; }
    void SetForeColor(int32_t v) { m_foreColor = v; }
    const ui::Font& Font() const { return m_font; }
    ui::Font& MutableFont() { return m_font; }

    Event<> OnGotFocus;
    Event<> OnLostFocus;

protected:
    // A user's action reaches the control: it takes the focus when it can.
    void TakeUserFocus();

private:
    Form& m_form;
    std::string m_name;
    int32_t m_index;
    Control* m_container;
    int32_t m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_tabStop = true;
    int64_t m_z = 0;
    int32_t m_refreshCount = 0;
    std::string m_toolTip;
    std::string m_tag;
    int32_t m_mousePointer = 0;
    int32_t m_backColor;
    int32_t m_foreColor;
    ui::Font m_font;
};

} // namespace ui
