#pragma once
// Our own small icon set drawn in code, the same shapes and colours as the
// desktop IDE draws: the status icons of the lists, the toolbar images, the
// tab images and the add-in's picture. Drawn antialiased into 32-bit
// premultiplied pixels, so they go into image lists and DIB sections alike.
#include "platform/win32_api.h"

#include <commctrl.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace winforms {

// Whether we draw an image for the key ("good", "add", ...).
bool HasIcon(std::string_view key);
// The image of `key` at `size` pixels square, top row first, premultiplied BGRA; transparent for a key we do
// not draw.
std::vector<uint32_t> IconPixels(std::string_view key, int size);
// A top-down 32-bit DIB section of the image; the caller deletes it.
HBITMAP IconBitmap(std::string_view key, int size);

} // namespace winforms

namespace ui {
class Form;
}

namespace winforms {

// The images of the form's image list `listName` at `size` pixels, for the
// list views, toolbars and tab strips that show them; deleted with the object.
class ImageListOf {
public:
    ImageListOf(const ui::Form& form, const std::string& listName, int size);
    ~ImageListOf();
    ImageListOf(const ImageListOf&) = delete;
    ImageListOf& operator=(const ImageListOf&) = delete;
    HIMAGELIST Handle() const { return m_list; }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    HIMAGELIST m_list = nullptr;
};

} // namespace winforms
