/*
 * Converts the control model's measures, fonts and colours into Qt's. Lengths are divided or
 * multiplied by the screen object's twips per pixel, separately for each axis. Fonts are mapped by
 * name, with a few old names replaced by platform fonts, and system colours are looked up in the
 * palette the caller passes in.
 */
#include "look.h"

#include <QFontDatabase>
#include <cmath>

#include "ui/controls/screen.h"
#include "util/vbstring.h"

namespace qzforms {
namespace {

// Rounds to the nearest pixel: 100 twips at 15 per pixel are 6.67, so 7. A scale of zero or less
// is replaced by 15, which also avoids a division by zero.
int ToPixels(int32_t twips, int32_t perPixel) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / (perPixel > 0 ? perPixel : 15)));
}

// The old toolkit's default face is narrow: the windows are laid out for its
// widths. A face of the same widths when the platform has one, else its sans.
QFont DefaultSans() {
    // Looked up once, at the first call, and kept for the run. The order of the names is the order
    // of preference, and the system's general font is the last resort. Qt's font database needs
    // the application object, so no call may come before that exists.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* name :
             {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "Helvetica"})
            if (installed.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

int PixelsX(int32_t twips) {
    return ToPixels(twips, ui::Screen().TwipsPerPixelX());
}
int PixelsY(int32_t twips) {
    return ToPixels(twips, ui::Screen().TwipsPerPixelY());
}
int32_t TwipsX(int pixels) {
    return pixels * ui::Screen().TwipsPerPixelX();
}
int32_t TwipsY(int pixels) {
    return pixels * ui::Screen().TwipsPerPixelY();
}

// Each value is rounded by itself, so a right edge can differ by a pixel from the rounded sum:
// left 8 and width 8 give 1 + 1 = 2, while 16 twips are 1 pixel.
QRect PixelRect(const ui::Control& control) {
    return {PixelsX(control.Left()), PixelsY(control.Top()), PixelsX(control.Width()),
            PixelsY(control.Height())};
}

QFont FontOf(const ui::Font& font) {
    QFont qfont;
    if (vb::TextEqual(font.name, "Fixedsys") || vb::TextEqual(font.name, "Courier New") ||
        vb::TextEqual(font.name, "Courier")) {
        qfont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (vb::TextEqual(font.name, "MS Sans Serif") || vb::TextEqual(font.name, "MS Shell Dlg")) {
        qfont = DefaultSans();
    } else {
        qfont = QFont(QString::fromStdString(font.name));
        qfont.setStyleHint(QFont::SansSerif);
    }
    // A size of zero or less falls back to 8.25 points.
    qfont.setPointSizeF(font.size > 0 ? font.size : 8.25);
    qfont.setBold(font.bold);
    qfont.setUnderline(font.underline);
    return qfont;
}

bool IsSystemColor(int32_t ole) {
    // The cast makes the test of the top bit work on an unsigned value; as an int32_t such a
    // colour is negative.
    return (static_cast<uint32_t>(ole) & 0x80000000u) != 0;
}

QColor ColorOf(int32_t ole, const QPalette& palette) {
    const auto value = static_cast<uint32_t>(ole);
    if (IsSystemColor(ole)) {
        // The low byte is the system colour's number: 0x8000000F is 15, the button face. Numbers
        // not listed get the window colour.
        switch (value & 0xFFu) {
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 15:
            return palette.color(QPalette::Button);
        case 18:
            return palette.color(QPalette::ButtonText);
        default:
            return palette.color(QPalette::Window);
        }
    }
    // Red is in the lowest byte, the reverse of the usual RGB order: 0x00FF8000 gives red 0, green
    // 128, blue 255.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

} // namespace qzforms
