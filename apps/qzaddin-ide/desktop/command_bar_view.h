#pragma once
// Menus, toolbars and pop-up menus drawn from the IDE's CommandBars model:
// captions with their access keys, face images, group separators, visible
// and enabled states. A click goes back to the model as the control's Click.
#include <functional>
#include <string>

#include <QObject>

#include "vbide/commandbars.h"

class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace desktop {

class CommandBarView : public QObject {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(vbide::CommandBarControl& control)>;
    CommandBarView(vbide::CommandBars& bars, ClickHandler onClick, QObject* parent = nullptr);

    // Fills the menu bar from "Menu Bar" and the toolbar from "Standard" when
    // the model changed since the last fill.
    void Sync(QMenuBar& menuBar, QToolBar& toolBar);
    // A new pop-up menu of a bar's controls ("Code Window", "Project Window ..."); the caller owns it.
    QMenu* PopupOf(const std::string& barName, QWidget* parent);

    // The plain caption: access keys gone.
    static QString ToolTipOf(const std::string& caption);

private:
    void FillMenu(QMenu& menu, vbide::CommandBarControls& controls);
    std::string Signature(vbide::CommandBarControls& controls) const;
    void Clicked(vbide::CommandBarControl& control);

    vbide::CommandBars& m_bars;
    ClickHandler m_onClick;
    std::string m_menuSignature, m_toolSignature;
};

// The keys of the IDE's own controls (Save Project is Ctrl+S ...).
QKeySequence ShortcutOf(int32_t controlId);

} // namespace desktop
