/*
 * Turns icon pixels into GDI objects. IconBitmap copies the output of IconPixels into a fresh DIB
 * section, and ImageListOf calls it for each key of the form's image list, keeping the resulting
 * list until its destructor.
 */
#include "icons.h"

#include <algorithm>

#include "ui/icon_shapes.h"

#include "gdi_objects.h"

namespace winforms {

bool HasIcon(std::string_view key) {
    return ui::HasIcon(key);
}

HBITMAP IconBitmap(std::string_view key, int size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    // A negative height makes the rows run top-down, the order IconPixels delivers, so one
    // straight copy fills the section.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = GdiMade(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return nullptr;
    const std::vector<uint32_t> pixels = IconPixels(key, size);
    std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
    return bitmap;
}

} // namespace winforms

#include "ui/controls/form.h"
#include "ui/controls/simple_controls.h"

namespace winforms {

ImageListOf::ImageListOf(const ui::Form& form, const std::string& listName, int size) : m_name(listName) {
    auto* images = dynamic_cast<ui::ImageList*>(listName.empty() ? nullptr : form.FindControl(listName));
    if (!images) return;
    m_list = GdiMade(::ImageList_Create(size, size, ILC_COLOR32, images->ImageCount(), 0));
    // Keys count from 1 and images from 0: key 1 becomes image 0.
    for (int32_t i = 1; i <= images->ImageCount(); ++i) {
        HBITMAP bitmap = IconBitmap(images->ImageKey(i), size);
        ::ImageList_Add(m_list, bitmap, nullptr);
        // ImageList_Add copies the pixels, so the bitmap can go at once.
        GdiDelete(bitmap);
    }
}

ImageListOf::~ImageListOf() {
    if (m_list && ::ImageList_Destroy(m_list)) NoteGdiDeleted();
}

} // namespace winforms
