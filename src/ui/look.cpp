/*
 * Converts the model's twips, OLE colours and font names into the plain values that renderers use.
 * The twips conversions read the scale from Screen on each call and keep nothing.
 */
#include "look.h"

#include <cmath>

#include "ui/controls/control.h"
#include "ui/controls/screen.h"
#include "util/vbstring.h"

namespace ui {
namespace {

int ToPixels(int32_t twips, int32_t perPixel) {
    // A scale of 0 or less falls back to 15 twips per pixel, the value at 96 dpi, which avoids a
    // division by zero. Halves round away from zero: 120 twips at 16 per pixel is 7.5 and gives 8.
    return static_cast<int>(std::lround(static_cast<double>(twips) / (perPixel > 0 ? perPixel : 15)));
}

} // namespace

int PixelsX(int32_t twips) {
    return ToPixels(twips, Screen().TwipsPerPixelX());
}
int PixelsY(int32_t twips) {
    return ToPixels(twips, Screen().TwipsPerPixelY());
}
int32_t TwipsX(int pixels) {
    return pixels * Screen().TwipsPerPixelX();
}
int32_t TwipsY(int pixels) {
    return pixels * Screen().TwipsPerPixelY();
}

PixelBox PixelBoxOf(const Control& control) {
    return {PixelsX(control.Left()), PixelsY(control.Top()), PixelsX(control.Width()),
            PixelsY(control.Height())};
}

bool IsSystemColor(int32_t ole) {
    return (static_cast<uint32_t>(ole) & 0x80000000u) != 0;
}

int SystemColorIndex(int32_t ole) {
    return static_cast<int>(static_cast<uint32_t>(ole) & 0xFFu);
}

RgbColor RgbOf(int32_t ole) {
    const auto value = static_cast<uint32_t>(ole);
    // Red is in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
            static_cast<uint8_t>((value >> 16) & 0xFF)};
}

FontFace FaceOf(const Font& font) {
    if (vb::TextEqual(font.name, "Fixedsys") || vb::TextEqual(font.name, "Courier New") ||
        vb::TextEqual(font.name, "Courier"))
        return FontFace::Fixed;
    if (vb::TextEqual(font.name, "MS Sans Serif") || vb::TextEqual(font.name, "MS Shell Dlg"))
        return FontFace::Dialog;
    return FontFace::Named;
}

double PointSizeOf(const Font& font) {
    return font.size > 0 ? font.size : 8.25;
}

} // namespace ui
