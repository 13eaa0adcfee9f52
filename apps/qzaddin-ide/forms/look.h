#pragma once
// Places, fonts and colours of the model as Qt draws them, from the
// renderers' shared look (ui/look.h). Places are in twips: 15 to a pixel at
// 96 dots per inch; Qt scales its logical pixels on high-dpi screens itself.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <cstdint>

#include "ui/controls/control.h"
#include "ui/look.h"

namespace qzforms {

using ui::PixelsX;
using ui::PixelsY;
using ui::TwipsX;
using ui::TwipsY;

QRect PixelRect(const ui::Control& control);

// The model's font: the default sans face of the old toolkit is the
// platform's sans, "Fixedsys" the platform's fixed-pitch font.
QFont FontOf(const ui::Font& font);

// An OLE colour in `palette`. System colours follow the platform's theme: a
// control keeps the theme's colours unless the model gives it an explicit one.
QColor ColorOf(int32_t ole, const QPalette& palette);
using ui::IsSystemColor;

} // namespace qzforms
