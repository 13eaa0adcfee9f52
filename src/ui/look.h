#pragma once
// The look of the model's controls as every renderer reads it: places in
// twips turned into the screen's pixels (the screen object's twips per pixel),
// OLE colours, and the kind of face a font names. Each renderer makes its
// toolkit's rectangles, colours and fonts of these.
#include <cstdint>

namespace ui {

class Control;
struct Font;

int PixelsX(int32_t twips);
int PixelsY(int32_t twips);
int32_t TwipsX(int pixels);
int32_t TwipsY(int pixels);

// A control's place and size in pixels.
struct PixelBox {
    int left, top, width, height;
};
PixelBox PixelBoxOf(const Control& control);

// An OLE colour is 0x00BBGGRR, or a system colour (its index in the low byte) with the high bit.
bool IsSystemColor(int32_t ole);
int SystemColorIndex(int32_t ole);
struct RgbColor {
    uint8_t r, g, b;
};
// The red, green and blue of a colour that is not a system colour.
RgbColor RgbOf(int32_t ole);

// The kinds of face the windows name: the old toolkit's dialog face ("MS Sans
// Serif"), a fixed-pitch face ("Fixedsys", "Courier New"), or any other by its name.
enum class FontFace { Dialog, Fixed, Named };
FontFace FaceOf(const Font& font);
// The font's size in points; a font without one has the dialogs' 8.25.
double PointSizeOf(const Font& font);

} // namespace ui
