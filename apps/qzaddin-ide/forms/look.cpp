/*
 * Translates the model's boxes, fonts and OLE colours into Qt's types. The ui helpers work out
 * pixel boxes, faces, point sizes and colour values; the functions here choose the Qt font or
 * palette role that goes with them.
 */
#include "look.h"

#include <QFontDatabase>

namespace qzforms {
namespace {

// The old toolkit's default face is narrow: the windows are laid out for its
// widths. A face of the same widths when the platform has one, else its sans.
QFont DefaultSans() {
    // Looked up once per process; the first installed name in this order wins, whatever its case.
    // Fonts installed later are not noticed.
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

QRect PixelRect(const ui::Control& control) {
    const ui::PixelBox box = ui::PixelBoxOf(control);
    return {box.left, box.top, box.width, box.height};
}

QFont FontOf(const ui::Font& font) {
    QFont qfont;
    switch (ui::FaceOf(font)) {
    case ui::FontFace::Fixed:
        qfont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        break;
    case ui::FontFace::Dialog:
        qfont = DefaultSans();
        break;
    case ui::FontFace::Named:
        qfont = QFont(QString::fromStdString(font.name));
        // Guides Qt to a sans face when the named one is not installed.
        qfont.setStyleHint(QFont::SansSerif);
        break;
    }
    // Size and style come after the switch, because each case replaces the whole font.
    qfont.setPointSizeF(ui::PointSizeOf(font));
    qfont.setBold(font.bold);
    qfont.setUnderline(font.underline);
    return qfont;
}

QColor ColorOf(int32_t ole, const QPalette& palette) {
    if (ui::IsSystemColor(ole)) {
        switch (ui::SystemColorIndex(ole)) {
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 15:
            return palette.color(QPalette::Button);
        case 18:
            return palette.color(QPalette::ButtonText);
        default:
            // System colours without a case of their own take the window background.
            return palette.color(QPalette::Window);
        }
    }
    // An explicit colour ignores the palette, so it stays the same in a dark or light theme.
    const ui::RgbColor rgb = ui::RgbOf(ole);
    return QColor(rgb.r, rgb.g, rgb.b);
}

} // namespace qzforms
