#pragma once
// One adapter per control of a shown form: it owns the control's widget,
// brings the widget up to date with the model (Sync), and turns a user's
// actions on the widget into the model's own user actions. The model stays
// the one source of truth: a widget shows what the model holds after every
// event, never the other way round.
#include <QIcon>
#include <QWidget>
#include <memory>
#include <string>

#include "ui/controls/control.h"

namespace qzforms {

class FormView;

class ControlAdapter {
public:
    ControlAdapter(FormView& view, ui::Control& control) : m_view(view), m_control(control) {}
    virtual ~ControlAdapter() = default;
    ControlAdapter(const ControlAdapter&) = delete;
    ControlAdapter& operator=(const ControlAdapter&) = delete;

    ui::Control& Model() const { return m_control; }
    virtual QWidget* Widget() const = 0;
    // The widget that takes the keyboard focus for the control.
    virtual QWidget* FocusWidget() const { return Widget(); }
    // Where the controls this one holds go (frames and picture boxes).
    virtual QWidget* ContentWidget() const { return Widget(); }

    // Place, visibility, enabled state, tool tip, font and colours, then the kind's own state.
    void Sync();

protected:
    virtual void SyncOwn() = 0;
    // A caption on one line that the platform's font draws wider than the
    // model's place: the widget grows to show it whole, within its container.
    virtual bool GrowsToCaption() const { return false; }
    // Whether the model's back colour fills the widget (explicit colours only).
    virtual bool FillsBackground() const { return false; }
    // Runs a user's action on the model, then brings every shown window up to date.
    template <class Action> void User(Action&& action);
    bool Syncing() const;

    FormView& m_view;
    ui::Control& m_control;

private:
    void SyncLook();

    QRect m_rect{0, 0, -1, -1};
    int m_visible = -1, m_enabled = -1;
    std::string m_toolTip;
    bool m_fontSet = false;
    ui::Font m_font;
    int32_t m_back = 0, m_fore = 0;
    int32_t m_pointer = -1;
    bool m_colorsSet = false;
};

// Image `number` (from 1) of the form's image list `listName`; a null icon when there is none.
QIcon ImageOf(const ui::Form& form, const std::string& listName, int32_t number);

// The adapter of a control kind; nullptr for controls without a face (image lists).
std::unique_ptr<ControlAdapter> MakeAdapter(FormView& view, ui::Control& control, QWidget* parent);

} // namespace qzforms

#include "form_view.h"

namespace qzforms {

template <class Action> void ControlAdapter::User(Action&& action) {
    if (!Syncing()) m_view.User(std::forward<Action>(action));
}

} // namespace qzforms
