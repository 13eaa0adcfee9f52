#pragma once
// Our own small icon set, described once for every renderer: the status
// icons of the lists, the toolbar images, the tab images and the add-in's
// picture. Each image is a list of shapes on a 16 x 16 grid, painted in order
// as a painter with a pen and a brush paints them: a closed shape's fill
// first, then its outline centred on the edge. Every image is a filled shape
// with a dark outline and light marks, so it reads on light and dark themes.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ui {

// The side of the grid the shapes are placed on, whatever the image's size.
inline constexpr double kIconGrid = 16;

struct IconColor {
    uint8_t r, g, b;
};

struct IconPoint {
    double x, y;
};

// How a stroke's open ends look: square ends reach half the pen past the end point.
enum class LineCap { Square, Round };
// How a stroke turns a corner: cut off straight across, or rounded.
enum class LineJoin { Bevel, Round };

struct IconPen {
    IconColor color;
    double width;
    LineCap cap = LineCap::Square;
    LineJoin join = LineJoin::Bevel;
};

struct IconShape {
    enum class Kind {
        Rectangle,
        RoundedRectangle,
        Ellipse,
        Arc,      // part of the ellipse of the box, stroked
        Line,     // points[0] to points[1], stroked
        Polyline, // through all the points, one stroke
        Dot,      // a point stroked with the pen: a dot of its width
    };
    Kind kind = Kind::Rectangle;
    // The box of a rectangle, an ellipse or an arc's ellipse.
    double left = 0, top = 0, width = 0, height = 0;
    // A rounded rectangle's corner radius.
    double radius = 0;
    // An arc's start and extent, in degrees counter-clockwise from three o'clock.
    double startDegrees = 0, spanDegrees = 0;
    std::vector<IconPoint> points;
    // A closed shape's inside; none for an outline only.
    std::optional<IconColor> fill;
    // The outline or stroke; none for a fill only.
    std::optional<IconPen> pen;
};

// Whether we draw an image for the key ("good", "add", ...).
bool HasIcon(std::string_view key);
// Every key we draw an image for.
std::vector<std::string_view> IconKeys();
// The shapes of `key`'s image in painting order; none for a key we do not draw.
const std::vector<IconShape>& IconShapes(std::string_view key);

} // namespace ui
