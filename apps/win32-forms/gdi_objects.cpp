/*
 * Keeps one atomic count of live GDI objects, which GdiDelete lowers only when DeleteObject
 * succeeds.
 */
#include "gdi_objects.h"

#include <atomic>

namespace winforms {
namespace {

std::atomic<long> g_live{0};

} // namespace

void NoteGdiMade() {
    ++g_live;
}

void NoteGdiDeleted() {
    --g_live;
}

long LiveGdiObjects() {
    return g_live;
}

void GdiDelete(HGDIOBJ object) {
    if (object && ::DeleteObject(object)) NoteGdiDeleted();
}

} // namespace winforms
