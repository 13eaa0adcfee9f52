#include "look.h"

#include <QFontDatabase>
#include <cmath>

#include "ui/controls/screen.h"
#include "util/vbstring.h"

namespace qzforms {
namespace {

int ToPixels(int32_t twips, int32_t perPixel) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / (perPixel > 0 ? perPixel : 15)));
}

} // namespace

int PixelsX(int32_t twips) { return ToPixels(twips, ui::Screen().TwipsPerPixelX()); }
int PixelsY(int32_t twips) { return ToPixels(twips, ui::Screen().TwipsPerPixelY()); }
int32_t TwipsX(int pixels) { return pixels * ui::Screen().TwipsPerPixelX(); }
int32_t TwipsY(int pixels) { return pixels * ui::Screen().TwipsPerPixelY(); }

QRect PixelRect(const ui::Control& control) {
    return {PixelsX(control.Left()), PixelsY(control.Top()), PixelsX(control.Width()), PixelsY(control.Height())};
}

QFont FontOf(const ui::Font& font) {
    QFont qfont;
    if (vb::TextEqual(font.name, "Fixedsys") || vb::TextEqual(font.name, "Courier New") ||
        vb::TextEqual(font.name, "Courier")) {
        qfont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (vb::TextEqual(font.name, "MS Sans Serif") || vb::TextEqual(font.name, "MS Shell Dlg")) {
        qfont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    } else {
        qfont = QFont(QString::fromStdString(font.name));
        qfont.setStyleHint(QFont::SansSerif);
    }
    qfont.setPointSizeF(font.size > 0 ? font.size : 8.25);
    qfont.setBold(font.bold);
    qfont.setUnderline(font.underline);
    return qfont;
}

bool IsSystemColor(int32_t ole) { return (static_cast<uint32_t>(ole) & 0x80000000u) != 0; }

QColor ColorOf(int32_t ole, const QPalette& palette) {
    const auto value = static_cast<uint32_t>(ole);
    if (IsSystemColor(ole)) {
        switch (value & 0xFFu) {
        case 5: return palette.color(QPalette::Base);
        case 8: return palette.color(QPalette::Text);
        case 15: return palette.color(QPalette::Button);
        case 18: return palette.color(QPalette::ButtonText);
        default: return palette.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

} // namespace qzforms
