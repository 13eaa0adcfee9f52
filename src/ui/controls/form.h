#pragma once
// A form: its controls (in the order they were added, which is the form's
// control list), the active control, caption, size and inner size, and its
// life: load, show (modal or not), hide, unload.
//
// Modal showing is headless: ShowModal makes the form visible, raises its
// activation, gives the focus to the first control of the tab order, and
// then runs the modal driver (the form's own, else the process-wide one):
// that is where a test or the CLI acts while the window is up. When the
// driver returns and the window is still shown, it is closed the way a user
// closes it: Esc presses its cancel button, and a form without one is hidden.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors/vb_error.h"
#include "ui/controls/control.h"

namespace ui {

class CommandButton;

using ModalDriver = std::function<void(Form&)>;

class Form {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return m_name; }

    // Adds a control; a container (frame, picture box) holds it when given.
    template <class T> T& Add(std::string name, int32_t index = -1, Control* container = nullptr) {
        auto control = std::make_unique<T>(*this, std::move(name), index, container);
        T& added = *control;
        Adopt(std::move(control));
        return added;
    }
    const std::vector<Control*>& Controls() const { return m_list; }
    // "name" or "name(i)" for a member of a control array; letter case ignored.
    Control* FindControl(std::string_view name) const;
    // As FindControl; error 730 for a name no control has.
    Control& GetControl(std::string_view name) const;
    // As GetControl; error 13 when the control is of another kind.
    template <class T> T& Get(std::string_view name) const {
        auto* control = dynamic_cast<T*>(&GetControl(name));
        if (!control) vb::Raise(vb::errnum::TypeMismatch);
        return *control;
    }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption) { m_caption = std::move(caption); }

    // Outer place and size in twips; a change of size raises Resize.
    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    void SetLeft(int32_t v) { m_left = v; }
    void SetTop(int32_t v) { m_top = v; }
    void SetWidth(int32_t v) { Move(m_left, m_top, v, m_height); }
    void SetHeight(int32_t v) { Move(m_left, m_top, m_width, v); }
    void Move(int32_t left, int32_t top, int32_t width, int32_t height);
    // Inner size: the outer size less the border and caption bar.
    int32_t ScaleWidth() const { return m_width - m_frameWidth; }
    int32_t ScaleHeight() const { return m_height - m_frameHeight; }
    void SetFrameAllowance(int32_t width, int32_t height) {
        m_frameWidth = width;
        m_frameHeight = height;
    }

    // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog.
    int32_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int32_t v) { m_borderStyle = v; }
    bool ControlBox() const { return m_controlBox; }
    void SetControlBox(bool v) { m_controlBox = v; }
    bool MinButton() const { return m_minButton; }
    void SetMinButton(bool v) { m_minButton = v; }
    bool MaxButton() const { return m_maxButton; }
    void SetMaxButton(bool v) { m_maxButton = v; }
    bool Moveable() const { return m_moveable; }
    void SetMoveable(bool v) { m_moveable = v; }
    bool TopMost() const { return m_topMost; }
    void SetTopMost(bool v) { m_topMost = v; }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v) { m_enabled = v; }
    bool Visible() const { return m_visible; }
    bool Loaded() const { return m_loaded; }
    bool IsModal() const { return m_modalDepth > 0; }

    // Loads the form once (raises Load); Show and ShowModal load it first.
    void Load();
    // Shows the form modelessly: visible, Resize on its first showing, Activate, first focus.
    void Show();
    // Error 400 when the form is already shown.
    void ShowModal();
    // Hides the form; its active control loses the focus.
    void Hide();
    // Raises Unload, hides the form and marks it unloaded; a later Show loads it again.
    void Unload();

    Control* ActiveControl() const { return m_active; }
    // Presses the cancel button (Esc) or the default button (Enter) when it is enabled.
    void PressEscape();
    void PressEnter();

    // The driver for this form's modal showings; overrides the process-wide one.
    void SetModalDriver(ModalDriver driver) { m_driver = std::move(driver); }

    void Refresh() { ++m_refreshCount; }
    int32_t RefreshCount() const { return m_refreshCount; }

    Event<> OnLoad;
    Event<> OnActivate;
    Event<> OnResize;
    Event<> OnUnload;

    // Used by controls.
    void MoveFocusTo(Control* control);
    void ControlHidden(Control& control);
    int32_t TabIndexOf(const Control& control) const;
    void SetTabIndexOf(Control& control, int32_t position);
    int64_t NextZ(bool front) { return front ? ++m_zFront : --m_zBack; }

private:
    void Adopt(std::unique_ptr<Control> control);
    void MakeShown();
    Control* FirstInTabOrder(const Control* after) const;
    CommandButton* ButtonWhere(bool cancel) const;

    std::string m_name;
    std::vector<std::unique_ptr<Control>> m_owned;
    std::vector<Control*> m_list;
    std::vector<Control*> m_tabOrder;
    Control* m_active = nullptr;
    std::string m_caption;
    int32_t m_left = 0, m_top = 0, m_width = 4800, m_height = 3600;
    int32_t m_frameWidth = 120, m_frameHeight = 480;
    int32_t m_borderStyle = 2;
    bool m_controlBox = true, m_minButton = true, m_maxButton = true, m_moveable = true;
    bool m_topMost = false;
    bool m_enabled = true;
    bool m_visible = false;
    bool m_loaded = false;
    bool m_shownOnce = false;
    int32_t m_modalDepth = 0;
    int32_t m_refreshCount = 0;
    int64_t m_zFront = 0, m_zBack = 0;
    ModalDriver m_driver;
};

// The driver of modal showings of every form without one of its own.
void SetModalDriver(ModalDriver driver);
const ModalDriver& CurrentModalDriver();

// Installs a process-wide driver for the life of the object and puts the previous one back.
class ScopedModalDriver {
public:
    explicit ScopedModalDriver(ModalDriver driver);
    ~ScopedModalDriver();
    ScopedModalDriver(const ScopedModalDriver&) = delete;
    ScopedModalDriver& operator=(const ScopedModalDriver&) = delete;

private:
    ModalDriver m_previous;
};

} // namespace ui
