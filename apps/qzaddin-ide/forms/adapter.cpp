/*
 * Compares the model control's state with the copies cached in the adapter and touches the Qt
 * widget only where they differ, so a pass over an unchanged form does little work. Sync runs the
 * shared steps first, then SyncLook for font, colours and pointer, then the kind's own SyncOwn,
 * and visibility at the end. ImageOf turns a number in one of the form's image lists into an icon.
 */
#include "adapter.h"

#include "icons.h"
#include "look.h"

#include "ui/controls/form.h"
#include "ui/controls/screen.h"
#include "ui/controls/simple_controls.h"
#include <algorithm>

namespace qzforms {

QIcon ImageOf(const ui::Form& form, const std::string& listName, int32_t number) {
    // An empty name skips the search, and the cast of a null pointer stays null, so the one test
    // below covers no name, no such control and a control of another kind.
    auto* list = dynamic_cast<ui::ImageList*>(listName.empty() ? nullptr : form.FindControl(listName));
    if (!list || number < 1 || number > list->ImageCount()) return {};
    return IconFor(list->ImageKey(number));
}

bool ControlAdapter::Syncing() const {
    return m_view.Syncing();
}

void ControlAdapter::Sync() {
    QWidget* widget = Widget();
    QRect rect = PixelRect(m_control);
    if (GrowsToCaption()) {
        const int wanted = widget->sizeHint().width();
        const int room = widget->parentWidget() ? widget->parentWidget()->width() - rect.x() : wanted;
        // A place 80 wide at x = 10 in a container 100 wide leaves room for 90, so a hint of 120
        // gives 90. The outer max keeps the model's width when the room is smaller still.
        if (wanted > rect.width()) rect.setWidth(std::max(rect.width(), std::min(wanted, room)));
    }
    if (rect != m_rect) {
        m_rect = rect;
        widget->setGeometry(rect);
    }
    // The cached value starts at -1, which is neither 0 nor 1, so the first Sync sets the widget
    // whatever the model holds.
    const int enabled = m_control.Enabled() ? 1 : 0;
    if (enabled != m_enabled) {
        m_enabled = enabled;
        widget->setEnabled(enabled != 0);
    }
    if (m_control.ToolTipText() != m_toolTip) {
        m_toolTip = m_control.ToolTipText();
        widget->setToolTip(QString::fromStdString(m_toolTip));
    }
    SyncLook();
    SyncOwn();
    // Last: a widget shown before its state is set would flash the old state.
    const int visible = m_control.Visible() ? 1 : 0;
    if (visible != m_visible) {
        m_visible = visible;
        widget->setVisible(visible != 0);
    }
}

void ControlAdapter::SyncLook() {
    QWidget* widget = Widget();
    const ui::Font& font = m_control.Font();
    if (!m_fontSet || font.name != m_font.name || font.size != m_font.size || font.bold != m_font.bold ||
        font.underline != m_font.underline) {
        m_fontSet = true;
        m_font = font;
        widget->setFont(FontOf(font));
    }
    if (!m_colorsSet || m_control.BackColor() != m_back || m_control.ForeColor() != m_fore) {
        m_colorsSet = true;
        m_back = m_control.BackColor();
        m_fore = m_control.ForeColor();
        // Starting from the parent's palette drops a colour set by an earlier pass once the model
        // returns to a system colour.
        QPalette palette = widget->parentWidget() ? widget->parentWidget()->palette() : widget->palette();
        if (!IsSystemColor(m_fore)) {
            const QColor fore = ColorOf(m_fore, palette);
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(role, fore);
        }
        const bool fill = FillsBackground() && !IsSystemColor(m_back);
        if (fill) palette.setColor(QPalette::Window, ColorOf(m_back, palette));
        widget->setPalette(palette);
        widget->setAutoFillBackground(fill);
    }
    if (m_control.MousePointer() != m_pointer) {
        m_pointer = m_control.MousePointer();
        if (m_pointer == ui::pointer::Custom)
            widget->setCursor(Qt::PointingHandCursor);
        else if (m_pointer == ui::pointer::Hourglass)
            widget->setCursor(Qt::WaitCursor);
        else
            widget->unsetCursor();
    }
}

} // namespace qzforms
