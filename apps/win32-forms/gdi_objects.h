#pragma once
// The GDI objects the windows make, counted by the windows themselves as
// they make and delete them: a leak shows here wherever they run, also
// where the process's own count (GetGuiResources) is not kept, as under
// Wine. An image list counts as one object.
#include "platform/win32_api.h"

namespace winforms {

void NoteGdiMade();
void NoteGdiDeleted();
// The objects made and not yet deleted.
long LiveGdiObjects();

// `object`, counted as made when there is one.
template <class Handle> Handle GdiMade(Handle object) {
    if (object) NoteGdiMade();
    return object;
}
// DeleteObject of an object made through GdiMade.
void GdiDelete(HGDIOBJ object);

} // namespace winforms
