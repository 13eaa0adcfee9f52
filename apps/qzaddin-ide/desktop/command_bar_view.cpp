/*
 * Turns the command bar model into Qt menus and toolbar buttons. Sync sums up each of its two bars
 * as a text signature and rebuilds that bar's widgets when the signature differs from the stored
 * one; there is no partial update. FillMenu does the drawing of menus and calls itself for
 * submenus, and PopupOf uses it for a menu made afresh on request. The actions hold references to
 * the model's controls, so a control has to outlive the actions made for it. Clicks go through the
 * event loop before the handler sees them.
 */
#include "command_bar_view.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "errors/vb_error.h"
#include "icons.h"
#include "qt_text.h"
#include "vbide/fwd.h"

namespace desktop {

using qtservices::FromCp1252;

// Ids without a case give an empty sequence, which leaves the action without a shortcut.
QKeySequence ShortcutOf(int32_t controlId) {
    switch (controlId) {
    case 3:
        return QKeySequence::Save;
    case 23:
        return QKeySequence::Open;
    default:
        return {};
    }
}

CommandBarView::CommandBarView(vbide::CommandBars& bars, ClickHandler onClick, QObject* parent)
    : QObject(parent), m_bars(bars), m_onClick(std::move(onClick)) {}

// A doubled ampersand stands for a literal one, so it is parked as \x01 while the single ones are
// removed: "&Save && Close" becomes "Save & Close". Without that step both characters of the pair
// would go.
QString CommandBarView::ToolTipOf(const std::string& caption) {
    QString text = FromCp1252(caption);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

std::string CommandBarView::Signature(vbide::CommandBarControls& controls) const {
    std::string signature;
    for (int32_t i = 1; i <= controls.Count(); ++i) {
        vbide::CommandBarControl& c = controls.Item(i);
        // The address is included because actions refer to the control object itself: a new
        // control that looks the same still needs new actions. A visible, enabled control with
        // face 3 ends in "|3ve;". Popups add their contents in brackets, so a change deep in a
        // submenu redraws the whole bar. A further property that should trigger a redraw has to be
        // added here.
        signature += std::to_string(reinterpret_cast<uintptr_t>(&c)) + '|' + c.Caption() + '|' +
                     std::to_string(c.FaceId()) + (c.BeginGroup() ? "g" : "") + (c.Visible() ? "v" : "") +
                     (c.Enabled() ? "e" : "");
        if (c.Type() == vbide::cbt::Popup) signature += '[' + Signature(c.Controls()) + ']';
        signature += ';';
    }
    return signature;
}

// The control is held by reference until the queued call runs, so it must still exist then. The
// call is dropped if this view is destroyed first.
void CommandBarView::Clicked(vbide::CommandBarControl& control) {
    // After the menu has closed: the click may change the very menus it came from.
    QMetaObject::invokeMethod(
        this, [this, &control] { m_onClick(control); }, Qt::QueuedConnection);
}

void CommandBarView::FillMenu(QMenu& menu, vbide::CommandBarControls& controls) {
    for (int32_t i = 1; i <= controls.Count(); ++i) {
        vbide::CommandBarControl& control = controls.Item(i);
        if (!control.Visible()) continue;
        // The test for an empty menu avoids a separator at the top, for example when the controls
        // before this one are hidden.
        if (control.BeginGroup() && !menu.isEmpty()) menu.addSeparator();
        if (control.Type() == vbide::cbt::Popup) {
            QMenu* sub = menu.addMenu(FromCp1252(control.Caption()));
            sub->setEnabled(control.Enabled());
            FillMenu(*sub, control.Controls());
            continue;
        }
        QAction* action =
            menu.addAction(FaceIcon(control.FaceId(), control.Id()), FromCp1252(control.Caption()));
        action->setEnabled(control.Enabled());
        action->setShortcut(ShortcutOf(control.Id()));
        action->setData(QString::fromStdString(control.Parameter()));
        connect(action, &QAction::triggered, this, [this, &control] { Clicked(control); });
    }
}

void CommandBarView::Sync(QMenuBar& menuBar, QToolBar& toolBar) {
    vbide::CommandBarControls& menuControls = m_bars.Item("Menu Bar").Controls();
    if (std::string signature = Signature(menuControls); signature != m_menuSignature) {
        m_menuSignature = std::move(signature);
        menuBar.clear();
        // Clearing the bar removes the actions but not the menus, which are its children and would
        // pile up with each rebuild. Deletion is deferred, since one of them may still be handling
        // an event. Submenus are children of their menus and go with them.
        for (QMenu* old : menuBar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            old->deleteLater();
        for (int32_t i = 1; i <= menuControls.Count(); ++i) {
            vbide::CommandBarControl& control = menuControls.Item(i);
            if (!control.Visible()) continue;
            if (control.Type() == vbide::cbt::Popup) {
                QMenu* menu = menuBar.addMenu(FromCp1252(control.Caption()));
                menu->setEnabled(control.Enabled());
                FillMenu(*menu, control.Controls());
            } else {
                QAction* action = menuBar.addAction(FromCp1252(control.Caption()));
                action->setEnabled(control.Enabled());
                connect(action, &QAction::triggered, this, [this, &control] { Clicked(control); });
            }
        }
    }
    vbide::CommandBarControls& toolControls = m_bars.Item("Standard").Controls();
    // Kept apart from the menu signature, so a toolbar change leaves the menus alone.
    if (std::string signature = Signature(toolControls); signature != m_toolSignature) {
        m_toolSignature = std::move(signature);
        toolBar.clear();
        for (QMenu* old : toolBar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            old->deleteLater();
        for (int32_t i = 1; i <= toolControls.Count(); ++i) {
            vbide::CommandBarControl& control = toolControls.Item(i);
            if (!control.Visible()) continue;
            if (control.BeginGroup() && i > 1) toolBar.addSeparator();
            const QIcon icon = FaceIcon(control.FaceId(), control.Id());
            QAction* action = toolBar.addAction(icon, FromCp1252(control.Caption()));
            action->setToolTip(ToolTipOf(control.Caption()));
            action->setEnabled(control.Enabled());
            action->setData(QString::fromStdString(control.Parameter()));
            if (control.Type() == vbide::cbt::Popup) {
                // setMenu does not take ownership, so the toolbar is made the parent; the clean-up
                // above finds the menu there at the next rebuild.
                auto* menu = new QMenu(&toolBar);
                FillMenu(*menu, control.Controls());
                action->setMenu(menu);
            } else {
                connect(action, &QAction::triggered, this, [this, &control] { Clicked(control); });
            }
        }
    }
}

QMenu* CommandBarView::PopupOf(const std::string& barName, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // Filled from the model at the moment of the call, so no signature is needed.
    FillMenu(*menu, m_bars.Item(barName).Controls());
    return menu;
}

} // namespace desktop
