/*
 * Draws an icon as 32-bit pixels of a given size, from shapes laid out on a fixed grid. IconPixels
 * takes the shapes of a key in order; Paint turns each into a Shape, a function that tells whether
 * a grid point is inside, and the Canvas samples that function and blends the colour in. Strokes
 * are unions of bands, joins and caps, and arcs are rings cut by angle. Later shapes cover earlier
 * ones, and Canvas::Pixels rounds only once, at the end.
 */
#include "icon_pixels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "ui/icon_shapes.h"

namespace winforms {
namespace {

// Whether a point of the grid is inside a shape.
using Shape = std::function<bool(double x, double y)>;

// Premultiplied colour channels, painted shape by shape with 4 x 4 samples a pixel.
class Canvas {
public:
    // The zeros make the canvas fully transparent at the start. size * size is computed as an int,
    // so it must fit one.
    explicit Canvas(int size) : m_size(size), m_pixels(static_cast<size_t>(size * size) * 4, 0.0) {}

    void Paint(const Shape& inside, ui::IconColor color) {
        // Grid units per pixel. Samples sit at 1/8, 3/8, 5/8 and 7/8 of a pixel, so none falls on
        // its edge.
        const double scale = ui::kIconGrid / m_size;
        for (int py = 0; py < m_size; ++py)
            for (int px = 0; px < m_size; ++px) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside((px + (sx + 0.5) / 4) * scale, (py + (sy + 0.5) / 4) * scale)) ++hits;
                if (hits == 0) continue;
                // Coverage serves as opacity: with 4 of 16 hits, a channel of 200 over 100 becomes
                // 200 * 0.25 + 100 * 0.75 = 125. Multiplying the colour by it keeps the channels
                // premultiplied.
                const double a = hits / 16.0;
                double* p = &m_pixels[static_cast<size_t>(py * m_size + px) * 4];
                p[0] = color.b * a + p[0] * (1 - a);
                p[1] = color.g * a + p[1] * (1 - a);
                p[2] = color.r * a + p[2] * (1 - a);
                p[3] = 255 * a + p[3] * (1 - a);
            }
    }

    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> out(static_cast<size_t>(m_size * m_size));
        for (size_t i = 0; i < out.size(); ++i) {
            const auto channel = [&](int c) {
                return static_cast<uint32_t>(std::clamp(std::lround(m_pixels[i * 4 + c]), 0L, 255L));
            };
            // Blue is the lowest byte and alpha the highest, so opaque red comes out as
            // 0xFFFF0000.
            out[i] = channel(0) | channel(1) << 8 | channel(2) << 16 | channel(3) << 24;
        }
        return out;
    }

private:
    int m_size;
    std::vector<double> m_pixels;
};

// --- the shapes' insides and strokes on the grid

double Hypot(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// A sample counts once however many parts hold it, so overlapping bands and joins are not blended
// twice. No parts means an empty shape.
Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](double x, double y) {
        return std::ranges::any_of(parts, [&](const Shape& part) { return part(x, y); });
    };
}

// The distance of a point from an ellipse's outline, in grid units (close to the outline).
double EllipseOffset(double x, double y, double cx, double cy, double rx, double ry) {
    // Scales the ellipse to a unit circle, then the excess back by the shorter radius. This is
    // exact for circles; with radii 4 and 2, a point 1 beyond the long end gives (1.25 - 1) * 2 =
    // 0.5 instead of 1.
    const double nx = (x - cx) / rx, ny = (y - cy) / ry;
    const double n = Hypot(nx, ny);
    return (n - 1) * std::min(rx, ry);
}

Shape Ellipse(double left, double top, double width, double height) {
    const double rx = width / 2, ry = height / 2, cx = left + rx, cy = top + ry;
    return [=](double x, double y) { return EllipseOffset(x, y, cx, cy, rx, ry) <= 0; };
}
Shape EllipseRing(double left, double top, double width, double height, double pen) {
    const double rx = width / 2, ry = height / 2, cx = left + rx, cy = top + ry;
    return [=](double x, double y) { return std::abs(EllipseOffset(x, y, cx, cy, rx, ry)) <= pen / 2; };
}
Shape Rect(double left, double top, double width, double height) {
    return
        [=](double x, double y) { return x >= left && x <= left + width && y >= top && y <= top + height; };
}
// The outline centred on the rectangle's edges; a bevelled corner is cut straight across its tip.
Shape RectFrame(double left, double top, double width, double height, double pen, ui::LineJoin join) {
    const double half = pen / 2, right = left + width, bottom = top + height;
    const Shape inner = Rect(left + half, top + half, width - pen, height - pen);
    return [=](double x, double y) {
        // How far the point lies outside the rectangle on each axis. With a pen of 2, a point 0.7
        // beyond a corner both ways is inside a round join (0.99 <= 1) but outside a bevelled one
        // (1.4 > 1).
        const double dx = std::max({left - x, x - right, 0.0}), dy = std::max({top - y, y - bottom, 0.0});
        const bool outside =
            join == ui::LineJoin::Round ? Hypot(dx, dy) > half : std::max(dx, dy) > half || dx + dy > half;
        return !outside && !inner(x, y);
    };
}
Shape RoundedRect(double left, double top, double width, double height, double radius) {
    return [=](double x, double y) {
        // Distances beyond the centres of the corner circles, 0 between them. In a 10 x 10 square
        // at the origin with radius 2, (9.5, 9.5) gives 1.5 both ways, 2.12 in all, and is cut
        // off; (9.5, 5) gives 1.5 and 0 and stays.
        const double qx = std::max(std::abs(x - (left + width / 2)) - (width / 2 - radius), 0.0);
        const double qy = std::max(std::abs(y - (top + height / 2)) - (height / 2 - radius), 0.0);
        return x >= left && x <= left + width && y >= top && y <= top + height && Hypot(qx, qy) <= radius;
    };
}
Shape RoundedFrame(double left, double top, double width, double height, double radius, double pen) {
    // Changing the radius along with the edges keeps the corners of both outlines around the same
    // centres.
    const Shape outer =
        RoundedRect(left - pen / 2, top - pen / 2, width + pen, height + pen, radius + pen / 2);
    const Shape inner =
        RoundedRect(left + pen / 2, top + pen / 2, width - pen, height - pen, radius - pen / 2);
    return [=](double x, double y) { return outer(x, y) && !inner(x, y); };
}
// The pen's band along a segment, cut square at both end points.
Shape Band(ui::IconPoint from, ui::IconPoint to, double pen) {
    return [=](double x, double y) {
        const double dx = to.x - from.x, dy = to.y - from.y, length = Hypot(dx, dy);
        // A segment without length has no direction and would divide by zero, so it covers
        // nothing. Otherwise along is the point's projection on the segment and across its
        // distance from the line.
        if (length == 0) return false;
        const double along = ((x - from.x) * dx + (y - from.y) * dy) / length;
        const double across = std::abs((x - from.x) * dy - (y - from.y) * dx) / length;
        return along >= 0 && along <= length && across <= pen / 2;
    };
}
Shape Disc(ui::IconPoint centre, double pen) {
    return [=](double x, double y) { return Hypot(x - centre.x, y - centre.y) <= pen / 2; };
}
// The end of a stroke at `end`, which runs in the direction (dx, dy) there.
Shape Cap(ui::IconPoint end, double dx, double dy, const ui::IconPen& pen) {
    if (pen.cap == ui::LineCap::Round) return Disc(end, pen.width);
    const double length = Hypot(dx, dy);
    if (length == 0) return [](double, double) { return false; };
    // A cap other than Round extends the stroke by half the pen's width: a pen of 2 ending at (10,
    // 5) and running right adds a band up to (11, 5).
    const double ux = dx / length * pen.width / 2, uy = dy / length * pen.width / 2;
    return Band(end, {end.x + ux, end.y + uy}, pen.width);
}
// The bevel between two bands meeting at `corner`: the triangle of the corner and the bands' outer ends.
Shape Bevel(ui::IconPoint before, ui::IconPoint corner, ui::IconPoint after, double pen) {
    const auto normal = [&](ui::IconPoint a, ui::IconPoint b) {
        const double length = std::max(Hypot(b.x - a.x, b.y - a.y), 1e-12);
        return ui::IconPoint{-(b.y - a.y) / length * pen / 2, (b.x - a.x) / length * pen / 2};
    };
    ui::IconPoint n1 = normal(before, corner), n2 = normal(corner, after);
    // The outer side is the one the stroke turns away from.
    const double turn =
        (corner.x - before.x) * (after.y - corner.y) - (corner.y - before.y) * (after.x - corner.x);
    // For (0, 0), (10, 0), (10, 10) and a pen of 2, turn is 100 and the normals flip to (0, -1)
    // and (1, 0), which puts the bevel at the corner's upper right.
    if (turn > 0) n1 = {-n1.x, -n1.y}, n2 = {-n2.x, -n2.y};
    const ui::IconPoint a = corner, b{corner.x + n1.x, corner.y + n1.y}, c{corner.x + n2.x, corner.y + n2.y};
    return [=](double x, double y) {
        const auto side = [&](ui::IconPoint p, ui::IconPoint q) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        // Equal signs on all three sides mean inside, whichever way round the triangle runs.
        const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    };
}
// A stroke through the points: bands, the pen's joins at the inner points, its caps at the ends.
Shape Polyline(const std::vector<ui::IconPoint>& points, const ui::IconPen& pen) {
    std::vector<Shape> parts;
    // Three points give two bands, one join and two caps; fewer than two points give an empty
    // shape.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        parts.push_back(Band(points[i], points[i + 1], pen.width));
    for (size_t i = 1; i + 1 < points.size(); ++i)
        parts.push_back(pen.join == ui::LineJoin::Round
                            ? Disc(points[i], pen.width)
                            : Bevel(points[i - 1], points[i], points[i + 1], pen.width));
    if (points.size() >= 2) {
        const ui::IconPoint first = points[0], second = points[1];
        const ui::IconPoint last = points.back(), beforeLast = points[points.size() - 2];
        parts.push_back(Cap(first, first.x - second.x, first.y - second.y, pen));
        parts.push_back(Cap(last, last.x - beforeLast.x, last.y - beforeLast.y, pen));
    }
    return Union(std::move(parts));
}
// Part of an ellipse's outline from `start` degrees (counter-clockwise from three o'clock) over
// `span` degrees, with the pen's caps.
Shape Arc(const ui::IconShape& arc, const ui::IconPen& pen) {
    const double rx = arc.width / 2, ry = arc.height / 2, cx = arc.left + rx, cy = arc.top + ry;
    const Shape ring = EllipseRing(arc.left, arc.top, arc.width, arc.height, pen.width);
    const double start = arc.startDegrees, span = arc.spanDegrees;
    const Shape part = [=](double x, double y) {
        if (!ring(x, y)) return false;
        // It is cy - y because y grows downward while the angles run counter-clockwise. With start
        // 270 and span 180, a point at 45 degrees gives -225, then 135, and is in; one at 180
        // gives 270 and is out.
        double angle = std::atan2(cy - y, x - cx) * 180 / std::numbers::pi - start;
        while (angle < 0)
            angle += 360;
        return angle <= span;
    };
    // An end of the arc and the direction the outline runs there, away from the arc.
    const auto end = [&](double degrees, double away) {
        const double t = degrees * std::numbers::pi / 180;
        const ui::IconPoint at{cx + rx * std::cos(t), cy - ry * std::sin(t)};
        // The outline runs along (-rx sin t, -ry cos t) as the angle grows; away reverses this at
        // the start, so both caps point out of the arc.
        return Cap(at, away * -rx * std::sin(t), away * -ry * std::cos(t), pen);
    };
    return Union({part, end(start, -1), end(start + span, 1)});
}

void Paint(Canvas& c, const ui::IconShape& shape) {
    using Kind = ui::IconShape::Kind;
    const double left = shape.left, top = shape.top, width = shape.width, height = shape.height;
    // The fill goes first so that the outline's inner half covers its edge. Arcs, lines, polylines
    // and dots ignore a fill.
    if (shape.fill) {
        if (shape.kind == Kind::Rectangle) c.Paint(Rect(left, top, width, height), *shape.fill);
        if (shape.kind == Kind::RoundedRectangle)
            c.Paint(RoundedRect(left, top, width, height, shape.radius), *shape.fill);
        if (shape.kind == Kind::Ellipse) c.Paint(Ellipse(left, top, width, height), *shape.fill);
    }
    if (!shape.pen) return;
    const ui::IconPen& pen = *shape.pen;
    switch (shape.kind) {
    case Kind::Rectangle:
        c.Paint(RectFrame(left, top, width, height, pen.width, pen.join), pen.color);
        break;
    case Kind::RoundedRectangle:
        c.Paint(RoundedFrame(left, top, width, height, shape.radius, pen.width), pen.color);
        break;
    case Kind::Ellipse:
        c.Paint(EllipseRing(left, top, width, height, pen.width), pen.color);
        break;
    case Kind::Arc:
        c.Paint(Arc(shape, pen), pen.color);
        break;
    case Kind::Line:
    case Kind::Polyline:
        c.Paint(Polyline(shape.points, pen), pen.color);
        break;
    case Kind::Dot: {
        const ui::IconPoint at = shape.points.at(0);
        const double half = pen.width / 2;
        c.Paint(pen.cap == ui::LineCap::Round ? Disc(at, pen.width)
                                              : Rect(at.x - half, at.y - half, pen.width, pen.width),
                pen.color);
        break;
    }
    }
}

} // namespace

// Rows run from the top, size pixels each; a key that yields no shapes gives fully transparent
// pixels.
std::vector<uint32_t> IconPixels(std::string_view key, int size) {
    Canvas canvas(size);
    for (const ui::IconShape& shape : ui::IconShapes(key))
        Paint(canvas, shape);
    return canvas.Pixels();
}

} // namespace winforms
