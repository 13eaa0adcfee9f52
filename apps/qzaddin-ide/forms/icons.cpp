/*
 * Turns the vector shapes of an icon key into a QIcon once and keeps it for the life of the
 * process. IconFor renders nine pixmaps, three sizes by three pixel ratios, and Paint draws the
 * shapes in list order, so later ones cover earlier ones. The cache takes no lock and QPixmap
 * belongs to the GUI thread, so call it from there.
 */
#include "icons.h"

#include <QPainter>
#include <QPixmap>
#include <map>
#include <string>

#include "ui/icon_shapes.h"

namespace qzforms {
namespace {

QColor ColorOf(ui::IconColor color) {
    return QColor(color.r, color.g, color.b);
}

QPen PenOf(const std::optional<ui::IconPen>& pen) {
    if (!pen) return QPen(Qt::NoPen);
    return QPen(ColorOf(pen->color), pen->width, Qt::SolidLine,
                pen->cap == ui::LineCap::Round ? Qt::RoundCap : Qt::SquareCap,
                pen->join == ui::LineJoin::Round ? Qt::RoundJoin : Qt::BevelJoin);
}

QPointF PointOf(ui::IconPoint point) {
    return {point.x, point.y};
}

void Paint(QPainter& p, const ui::IconShape& shape) {
    using Kind = ui::IconShape::Kind;
    p.setPen(PenOf(shape.pen));
    p.setBrush(shape.fill ? QBrush(ColorOf(*shape.fill)) : QBrush(Qt::NoBrush));
    const QRectF box(shape.left, shape.top, shape.width, shape.height);
    switch (shape.kind) {
    case Kind::Rectangle:
        p.drawRect(box);
        break;
    case Kind::RoundedRectangle:
        p.drawRoundedRect(box, shape.radius, shape.radius);
        break;
    case Kind::Ellipse:
        p.drawEllipse(box);
        break;
    case Kind::Arc:
        // drawArc counts in sixteenths of a degree: a span of 90 degrees is passed as 1440.
        p.drawArc(box, qRound(shape.startDegrees * 16), qRound(shape.spanDegrees * 16));
        break;
    case Kind::Line:
        p.drawLine(PointOf(shape.points.at(0)), PointOf(shape.points.at(1)));
        break;
    case Kind::Polyline: {
        QPolygonF line;
        for (ui::IconPoint point : shape.points)
            line << PointOf(point);
        p.drawPolyline(line);
        break;
    }
    case Kind::Dot:
        p.drawPoint(PointOf(shape.points.at(0)));
        break;
    }
}

QPixmap Render(const std::vector<ui::IconShape>& shapes, int size, qreal ratio) {
    QPixmap pixmap(static_cast<int>(size * ratio), static_cast<int>(size * ratio));
    // Set before the painter opens, so that drawing is in logical units: size 16 at ratio 1.5 has
    // 24 pixels a side, yet the scale below only has to map the icon grid onto 16.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / ui::kIconGrid, size / ui::kIconGrid);
    for (const ui::IconShape& shape : shapes)
        Paint(p, shape);
    return pixmap;
}

} // namespace

QIcon IconFor(std::string_view key) {
    static std::map<std::string, QIcon, std::less<>> cache;
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    QIcon icon;
    if (ui::HasIcon(key)) {
        for (int size : {16, 24, 32})
            for (qreal ratio : {1.0, 1.5, 2.0})
                icon.addPixmap(Render(ui::IconShapes(key), size, ratio));
    }
    // A key without shapes is cached too, as a null icon.
    cache.emplace(std::string(key), icon);
    return icon;
}

} // namespace qzforms
