#pragma once
// Opening the add-in's windows on screen. With a ScreenForms object alive,
// the add-in's own buttons open them: OpenMainWindow clicks the add-in's
// full-screen interface button on the IDE's bars, as a user does, and the
// window opens on its View and Insert page; the Options page is its second
// tab, and the statistics window opens from its "&Details" button. The call
// returns when the window is closed.
#include "ide/ide.h"
#include "vbide/commandbars.h"

namespace qzforms {

class FormView;

// The pages of the main window's tab strip.
enum class MainPage { Information = 1, Options = 2, ViewAndInsert = 3, ExampleErrorLog = 4 };

// The add-in's button that opens its main window; nullptr when the add-in is not connected.
vbide::CommandBarControl* MainWindowButton(ide::Ide& ide);
// False when there is no such button.
bool OpenMainWindow(ide::Ide& ide);

// A user's click on page `page`'s tab of the shown main window.
void ShowPage(FormView& mainWindow, MainPage page);

} // namespace qzforms
