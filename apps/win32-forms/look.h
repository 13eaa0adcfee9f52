#pragma once
// Places, fonts, colours and texts of the model as Win32 draws them, from
// the renderers' shared look (ui/look.h). The screen's twips per pixel come
// from the system dpi (TakeScreenMetrics), so a window keeps its size in
// inches at 150 % too.
#include "platform/win32_api.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "ui/controls/control.h"
#include "ui/look.h"

namespace winforms {

using ui::IsSystemColor;
using ui::PixelsX;
using ui::PixelsY;
using ui::TwipsX;
using ui::TwipsY;

RECT PixelRect(const ui::Control& control);

// The system dpi and the work area as the model's screen object.
void TakeScreenMetrics();

// The model's texts are in the ANSI code page.
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);
// The text of a window, as the model holds it.
std::string WindowText(HWND window);

// An OLE colour, a system colour as the system's colour of that index.
COLORREF ColorOf(int32_t ole);

// The fonts of the model, made once per name, size and style and deleted with the cache.
// "MS Sans Serif" is the system's dialog font; "Fixedsys" a fixed-pitch face.
class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    HFONT Get(const ui::Font& font);

private:
    std::map<std::tuple<std::string, int, bool, bool>, HFONT> m_fonts;
};

// Solid brushes by colour, deleted with the cache.
class BrushCache {
public:
    BrushCache() = default;
    ~BrushCache();
    BrushCache(const BrushCache&) = delete;
    BrushCache& operator=(const BrushCache&) = delete;
    HBRUSH Get(COLORREF color);

private:
    std::map<COLORREF, HBRUSH> m_brushes;
};

} // namespace winforms
