/*
 * Paints the icons in code instead of loading image files. IconFor finds a key's painter in the
 * table, has Render run it once for each size and pixel ratio, and keeps the finished icon in a
 * cache. The painters build on each other: Disc and Page are backgrounds, with signs, a Badge or a
 * Lock drawn over them, so the order of calls is the order of layers. A painter leaves its pen and
 * brush set, and some of the strokes that follow depend on that.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>
#include <string>

namespace qzforms {
namespace {

const QColor kOutline(40, 40, 40);
const QColor kGreen(46, 160, 67);
const QColor kRed(210, 48, 48);
const QColor kBlue(45, 110, 200);
const QColor kAmber(230, 160, 30);
const QColor kGrey(120, 120, 120);

// Draws on a 16 x 16 grid, whatever the pixmap's size.
using Painter = void (*)(QPainter&);

void Disc(QPainter& p, const QColor& fill) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
    // Half steps centre a pen one unit wide on a pixel: the edge at 1.5 covers 1 to 2 and stays
    // sharp at size 16. With its outline the disc reaches from 1 to 15.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

void Tick(QPainter& p) {
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
}

void Cross(QPainter& p) {
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
}

// A small padlock in the lower right corner: the module is read-only.
void Lock(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kAmber);
    p.drawRect(QRectF(9.5, 10.5, 6, 5));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // upper half: the shackle. Its rectangle has its middle at 7.5 + 3 = 10.5, where the ends meet
    // the top of the body.
    p.drawArc(QRectF(10.5, 7.5, 4, 6), 0, 180 * 16);
}

void Good(QPainter& p) {
    Disc(p, kGreen);
    Tick(p);
}
void Bad(QPainter& p) {
    Disc(p, kRed);
    Cross(p);
}
void ReadOnly(QPainter& p) {
    Disc(p, kGrey);
    Lock(p);
}
void GoodReadOnly(QPainter& p) {
    Good(p);
    // Drawn last, so that the padlock covers the edge of the disc.
    Lock(p);
}
void BadReadOnly(QPainter& p) {
    Bad(p);
    Lock(p);
}

// A page of code with lines on it, the base of the toolbar images.
void Page(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(2.5, 1.5, 10, 13));
    p.setPen(QPen(kGrey, 1));
    // y takes the values 4, 7 and 10, which gives three lines at 4.5, 7.5 and 10.5.
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(QPointF(5, y + 0.5), QPointF(11, y + 0.5));
}

// Leaves a white pen with round caps for the sign the caller draws next. The circle's centre is at
// 7.5 + 4 = 11.5 both ways, and the callers centre their signs on it.
void Badge(QPainter& p, const QColor& fill) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(7.5, 7.5, 8, 8));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
}

void Add(QPainter& p) {
    Page(p);
    Badge(p, kGreen);
    p.drawLine(QPointF(11.5, 9.5), QPointF(11.5, 13.5));
    p.drawLine(QPointF(9.5, 11.5), QPointF(13.5, 11.5));
}
void Replace(QPainter& p) {
    Page(p);
    Badge(p, kBlue);
    // Starts at 30 degrees and runs for 300, which leaves a gap of 60 degrees on the right.
    p.drawArc(QRectF(9.5, 9.5, 4, 4), 30 * 16, 300 * 16);
}
void Remove(QPainter& p) {
    Page(p);
    Badge(p, kRed);
    p.drawLine(QPointF(9.5, 11.5), QPointF(13.5, 11.5));
}

// Short strokes at the heights of Page's lines, just left of where those begin. Page has to come
// first, as its fill would cover them.
void Digits(QPainter& p) {
    p.setPen(QPen(kBlue, 1.4));
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(QPointF(3.5, y + 0.5), QPointF(4.8, y + 0.5));
}
void LineNumbers(QPainter& p) {
    Page(p);
    Digits(p);
    Badge(p, kGreen);
    p.drawLine(QPointF(11.5, 9.5), QPointF(11.5, 13.5));
    p.drawLine(QPointF(9.5, 11.5), QPointF(13.5, 11.5));
}
void NoLineNumbers(QPainter& p) {
    Page(p);
    Digits(p);
    Badge(p, kRed);
    p.drawLine(QPointF(9.5, 11.5), QPointF(13.5, 11.5));
}
void Indent(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(kBlue, 1.6));
    p.drawLine(QPointF(4, 4.5), QPointF(12, 4.5));
    p.drawLine(QPointF(7, 7.5), QPointF(12, 7.5));
    p.drawLine(QPointF(7, 10.5), QPointF(12, 10.5));
    p.drawLine(QPointF(4, 13), QPointF(12, 13));
    // Two green strokes meet at (5.5, 9), an arrowhead that points at the two indented lines.
    p.setPen(QPen(kGreen, 1.4));
    p.drawLine(QPointF(3.5, 7.5), QPointF(5.5, 9));
    p.drawLine(QPointF(5.5, 9), QPointF(3.5, 10.5));
}
void Delete(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kRed);
    p.drawRect(QRectF(4.5, 4.5, 7, 10));
    p.drawRect(QRectF(3.5, 2.5, 9, 2));
    p.setPen(QPen(Qt::white, 1.2));
    // The strokes stand at x = 7 and x = 9, evenly about the middle of the bin at 8.
    for (double x : {6.5, 8.5})
        p.drawLine(QPointF(x + 0.5, 6.5), QPointF(x + 0.5, 12.5));
}

void Information(QPainter& p) {
    Disc(p, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7, 3.5, 2, 2));
    p.drawRect(QRectF(7, 6.5, 2, 6));
}
void Options(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kGrey);
    QPainterPath gear;
    gear.addEllipse(QPointF(8, 8), 5.5, 5.5);
    p.drawPath(gear);
    p.setPen(QPen(kGrey, 3));
    // Each tooth is the same stroke, 5 to 7 units above the centre, turned by 45 * a degrees: 0,
    // 45 and so on to 315. Without save and restore the moves and turns would add up from one
    // tooth to the next.
    for (int a = 0; a < 8; ++a) {
        p.save();
        p.translate(8, 8);
        p.rotate(45 * a);
        p.drawLine(QPointF(0, -5), QPointF(0, -7));
        p.restore();
    }
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 2, 2);
}
void View(QPainter& p) {
    Page(p);
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QRectF(6.5, 6.5, 6, 6));
    p.drawLine(QPointF(11.5, 11.5), QPointF(14.5, 14.5));
}
void ErrorLog(QPainter& p) {
    Page(p);
    Badge(p, kAmber);
    p.drawLine(QPointF(11.5, 9), QPointF(11.5, 11.8));
    // The round cap of Badge's pen makes the single point a visible dot.
    p.drawPoint(QPointF(11.5, 13.6));
}
void AddInPicture(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    // The brush is still the blue of the background, so only the ring shows.
    p.drawEllipse(QRectF(4, 4, 6, 6));
    p.drawLine(QPointF(8.8, 8.8), QPointF(12, 12));
}

// std::less<> lets find take a string_view without building a std::string for each search.
const std::map<std::string, Painter, std::less<>>& Painters() {
    static const std::map<std::string, Painter, std::less<>> painters = {{"good", Good},
                                                                         {"bad", Bad},
                                                                         {"readonly", ReadOnly},
                                                                         {"good-readonly", GoodReadOnly},
                                                                         {"bad-readonly", BadReadOnly},
                                                                         {"add", Add},
                                                                         {"replace", Replace},
                                                                         {"remove", Remove},
                                                                         {"linenumbers", LineNumbers},
                                                                         {"nolinenumbers", NoLineNumbers},
                                                                         {"indent", Indent},
                                                                         {"delete", Delete},
                                                                         {"information", Information},
                                                                         {"options", Options},
                                                                         {"view", View},
                                                                         {"errorlog", ErrorLog},
                                                                         {"addin", AddInPicture}};
    return painters;
}

QPixmap Render(Painter painter, int size, qreal ratio) {
    // Size 24 at ratio 1.5 takes 36 device pixels. With the ratio set on the pixmap the painter
    // works in logical units, so the scale below leaves the ratio out: 24 / 16 = 1.5 units for
    // each step of the grid.
    QPixmap pixmap(static_cast<int>(size * ratio), static_cast<int>(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined; this clears them and keeps what the painter leaves
    // free see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    painter(p);
    return pixmap;
}

} // namespace

// An unknown key gives a null icon, which is cached as well. Call this from the GUI thread, where
// QPixmap belongs.
QIcon IconFor(std::string_view key) {
    static std::map<std::string, QIcon, std::less<>> cache;
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    QIcon icon;
    const auto& painters = Painters();
    if (auto painter = painters.find(key); painter != painters.end()) {
        // Nine pixmaps, from 16 up to 32 * 2 = 64 pixels, give QIcon a drawn match for the usual
        // sizes and screen scales, so it seldom has to scale one.
        for (int size : {16, 24, 32})
            for (qreal ratio : {1.0, 1.5, 2.0})
                icon.addPixmap(Render(painter->second, size, ratio));
    }
    cache.emplace(std::string(key), icon);
    return icon;
}

} // namespace qzforms
