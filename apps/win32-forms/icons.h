#pragma once
// The add-in's icons (icon_pixels.h) as DIB sections and image lists.
#include "platform/win32_api.h"

#include <commctrl.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "icon_pixels.h"

namespace winforms {

// Whether we draw an image for the key ("good", "add", ...).
bool HasIcon(std::string_view key);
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
