#pragma once
// Places, fonts and colours of the model as Qt draws them. Places are in
// twips: 15 to a pixel at 96 dots per inch (the screen object's twips per
// pixel); Qt scales its logical pixels on high-dpi screens itself.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <cstdint>

#include "ui/controls/control.h"

namespace qzforms {

int PixelsX(int32_t twips);
int PixelsY(int32_t twips);
int32_t TwipsX(int pixels);
int32_t TwipsY(int pixels);
QRect PixelRect(const ui::Control& control);

// The model's font: the default sans face of the old toolkit is the
// platform's sans, "Fixedsys" the platform's fixed-pitch font.
QFont FontOf(const ui::Font& font);

// An OLE colour (0x00BBGGRR, or a system colour with the high bit) in `palette`.
QColor ColorOf(int32_t ole, const QPalette& palette);
// System colours follow the platform's theme: a control keeps the theme's
// colours unless the model gives it an explicit one.
bool IsSystemColor(int32_t ole);

} // namespace qzforms
