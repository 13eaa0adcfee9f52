#pragma once
// The platform services inside the IDE's process: settings in the registry
// key qzaddin.exe uses, boxes owned by the IDE's main window, a message pump
// for DoEvents, the Windows clipboard. Installed while a connection object
// lives (counted, so two objects share one installation).
#include "com_api.h"

namespace dll {

class ServicesInUse {
public:
    // `startMode` 0 when registering (not serving the IDE), 1 otherwise.
    explicit ServicesInUse(int startMode = 1);
    ~ServicesInUse();
    ServicesInUse(const ServicesInUse&) = delete;
    ServicesInUse& operator=(const ServicesInUse&) = delete;
};

// The window that owns the add-in's boxes (the IDE's main window); null for none.
void SetBoxOwner(HWND owner);

} // namespace dll
