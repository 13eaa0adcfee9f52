/*
 * Builds the icon table that the three lookup functions at the end read. Small makers return one
 * shape each, part functions return short shape lists in grid coordinates with y growing downward,
 * and Join strings the parts into an image. Order is painting order throughout, so a part that
 * must show on top stands later. Images assembles the table on its first call and hands out
 * references to it.
 */
#include "icon_shapes.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>
#include <string>

namespace ui {
namespace {

using Kind = IconShape::Kind;
using Shapes = std::vector<IconShape>;

const IconColor kOutline{40, 40, 40};
const IconColor kGreen{46, 160, 67};
const IconColor kRed{210, 48, 48};
const IconColor kBlue{45, 110, 200};
const IconColor kAmber{230, 160, 30};
const IconColor kGrey{120, 120, 120};
const IconColor kWhite{255, 255, 255};
const IconColor kPaper{250, 250, 250};
const IconColor kLens{200, 225, 255};

IconPen Pen(IconColor color, double width, LineCap cap = LineCap::Square) {
    return {color, width, cap, LineJoin::Bevel};
}
const IconPen kOutlinePen = Pen(kOutline, 1);
// The light marks on a badge: a plus, a minus, a turn, an exclamation mark.
const IconPen kBadgeMark = Pen(kWhite, 1.6, LineCap::Round);

IconShape Of(Kind kind) {
    IconShape shape;
    shape.kind = kind;
    return shape;
}
// A nullopt fill leaves only the outline, a nullopt pen only the inside. Radius and angles stay 0
// here; Arc and AddInPicture set theirs on the returned shape.
IconShape Box(Kind kind, double left, double top, double width, double height, std::optional<IconColor> fill,
              std::optional<IconPen> pen) {
    IconShape shape = Of(kind);
    shape.left = left;
    shape.top = top;
    shape.width = width;
    shape.height = height;
    shape.fill = fill;
    shape.pen = pen;
    return shape;
}
IconShape Rectangle(double left, double top, double width, double height, std::optional<IconColor> fill,
                    std::optional<IconPen> pen = kOutlinePen) {
    return Box(Kind::Rectangle, left, top, width, height, fill, pen);
}
IconShape Ellipse(double left, double top, double width, double height, std::optional<IconColor> fill,
                  std::optional<IconPen> pen = kOutlinePen) {
    return Box(Kind::Ellipse, left, top, width, height, fill, pen);
}
IconShape Arc(double left, double top, double width, double height, double start, double span,
              const IconPen& pen) {
    IconShape shape = Box(Kind::Arc, left, top, width, height, std::nullopt, pen);
    shape.startDegrees = start;
    shape.spanDegrees = span;
    return shape;
}
IconShape Line(IconPoint from, IconPoint to, const IconPen& pen) {
    IconShape shape = Of(Kind::Line);
    shape.points = {from, to};
    shape.pen = pen;
    return shape;
}

Shapes Join(std::initializer_list<Shapes> parts) {
    Shapes all;
    for (const Shapes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// --- the parts the images share

Shapes Disc(IconColor fill) {
    // An outline 1 wide, centred on edges at 1.5 and 14.5, covers 1 to 2 and 14 to 15, so it falls
    // on whole grid cells.
    return {Ellipse(1.5, 1.5, 13, 13, fill)};
}
Shapes Tick() {
    IconShape tick = Of(Kind::Polyline);
    tick.points = {{4.5, 8.5}, {7, 11}, {11.5, 5}};
    tick.pen = IconPen{kWhite, 2, LineCap::Round, LineJoin::Round};
    return {tick};
}
Shapes Cross() {
    const IconPen pen = Pen(kWhite, 2, LineCap::Round);
    return {Line({5, 5}, {11, 11}, pen), Line({11, 5}, {5, 11}, pen)};
}
// A small padlock in the lower right corner: the module is read-only.
Shapes Lock() {
    // The arc's box runs from y 7.5 to 13.5, so the ends of its upper half lie at 10.5, the top
    // edge of the body, and the shackle meets the body without a gap.
    return {Rectangle(9.5, 10.5, 6, 5, kAmber), Arc(10.5, 7.5, 4, 6, 0, 180, kOutlinePen)};
}
// Three ruled lines, `from` to `to` across.
Shapes Rules(double from, double to, const IconPen& pen) {
    Shapes rules;
    for (int y = 4; y <= 12; y += 3)
        rules.push_back(Line({from, y + 0.5}, {to, y + 0.5}, pen));
    return rules;
}
// A page of code with lines on it, the base of the toolbar images.
Shapes Page() {
    return Join({{Rectangle(2.5, 1.5, 10, 13, kPaper)}, Rules(5, 11, Pen(kGrey, 1))});
}
// The page's line numbers.
Shapes Digits() {
    return Rules(3.5, 4.8, Pen(kBlue, 1.4));
}
Shapes Badge(IconColor fill) {
    // The centre is (11.5, 11.5). The marks are placed around that point, so moving the badge
    // means moving them too.
    return {Ellipse(7.5, 7.5, 8, 8, fill)};
}
Shapes Minus() {
    return {Line({9.5, 11.5}, {13.5, 11.5}, kBadgeMark)};
}
Shapes Plus() {
    // The horizontal bar is taken from Minus by index, so Minus must keep it first.
    return {Line({11.5, 9.5}, {11.5, 13.5}, kBadgeMark), Minus()[0]};
}

// --- the images

Shapes Indent() {
    // The two middle lines start 3 units further right, and the arrow's strokes meet at (5.5, 9),
    // halfway between them in height.
    const IconPen code = Pen(kBlue, 1.6), arrow = Pen(kGreen, 1.4);
    return {Rectangle(1.5, 1.5, 13, 13, kPaper), Line({4, 4.5}, {12, 4.5}, code),
            Line({7, 7.5}, {12, 7.5}, code),     Line({7, 10.5}, {12, 10.5}, code),
            Line({4, 13}, {12, 13}, code),       Line({3.5, 7.5}, {5.5, 9}, arrow),
            Line({5.5, 9}, {3.5, 10.5}, arrow)};
}
Shapes Delete() {
    const IconPen grooves = Pen(kWhite, 1.2);
    return {Rectangle(4.5, 4.5, 7, 10, kRed), Rectangle(3.5, 2.5, 9, 2, kRed),
            Line({7, 6.5}, {7, 12.5}, grooves), Line({9, 6.5}, {9, 12.5}, grooves)};
}
Shapes Information() {
    return Join({Disc(kBlue),
                 {Ellipse(7, 3.5, 2, 2, kWhite, std::nullopt)},
                 {Rectangle(7, 6.5, 2, 6, kWhite, std::nullopt)}});
}
// A gear: a wheel with eight teeth around a light hub.
Shapes Options() {
    Shapes gear = {Ellipse(2.5, 2.5, 11, 11, kGrey)};
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double angle = tooth * std::numbers::pi / 4;
        // The angle runs clockwise from the top, as y grows downward: tooth 0 goes from (8, 3) to
        // (8, 1), tooth 2 from (13, 8) to (15, 8). Starting 5 from the centre, inside the wheel's
        // radius of 5.5, keeps each tooth joined to the rim.
        const double dx = std::sin(angle), dy = -std::cos(angle);
        gear.push_back(Line({8 + 5 * dx, 8 + 5 * dy}, {8 + 7 * dx, 8 + 7 * dy}, Pen(kGrey, 3)));
    }
    gear.push_back(Ellipse(6, 6, 4, 4, kWhite));
    return gear;
}
Shapes View() {
    const IconPen glass = Pen(kOutline, 1.5);
    return Join({Page(), {Ellipse(6.5, 6.5, 6, 6, kLens, glass), Line({11.5, 11.5}, {14.5, 14.5}, glass)}});
}
Shapes ErrorLog() {
    IconShape dot = Of(Kind::Dot);
    // The stem's round cap ends at 11.8 + 0.8 = 12.6 and the dot begins at 13.6 - 0.8 = 12.8,
    // which leaves a narrow gap.
    dot.points = {{11.5, 13.6}};
    dot.pen = kBadgeMark;
    return Join({Page(), Badge(kAmber), {Line({11.5, 9}, {11.5, 11.8}, kBadgeMark), dot}});
}
// A blue tile with a light magnifying glass.
Shapes AddInPicture() {
    IconShape tile = Box(Kind::RoundedRectangle, 1.5, 1.5, 13, 13, kBlue, kOutlinePen);
    tile.radius = 2.5;
    const IconPen glass = Pen(kWhite, 1.8, LineCap::Round);
    return {tile, Ellipse(4, 4, 6, 6, kBlue, glass), Line({8.8, 8.8}, {12, 12}, glass)};
}

const std::map<std::string, Shapes, std::less<>>& Images() {
    // std::less<> lets find and contains take a string_view without making a std::string. The arc
    // of "replace" covers 300 degrees starting at 30, so the turn is open on the right.
    static const std::map<std::string, Shapes, std::less<>> images = {
        {"good", Join({Disc(kGreen), Tick()})},
        {"bad", Join({Disc(kRed), Cross()})},
        {"readonly", Join({Disc(kGrey), Lock()})},
        {"good-readonly", Join({Disc(kGreen), Tick(), Lock()})},
        {"bad-readonly", Join({Disc(kRed), Cross(), Lock()})},
        {"add", Join({Page(), Badge(kGreen), Plus()})},
        {"replace", Join({Page(), Badge(kBlue), {Arc(9.5, 9.5, 4, 4, 30, 300, kBadgeMark)}})},
        {"remove", Join({Page(), Badge(kRed), Minus()})},
        {"linenumbers", Join({Page(), Digits(), Badge(kGreen), Plus()})},
        {"nolinenumbers", Join({Page(), Digits(), Badge(kRed), Minus()})},
        {"indent", Indent()},
        {"delete", Delete()},
        {"information", Information()},
        {"options", Options()},
        {"view", View()},
        {"errorlog", ErrorLog()},
        {"addin", AddInPicture()}};
    return images;
}

} // namespace

bool HasIcon(std::string_view key) {
    return Images().contains(key);
}

std::vector<std::string_view> IconKeys() {
    // The views point into the table's own keys, which live until the program ends. They come in
    // the map's sorted order, "add" first.
    std::vector<std::string_view> keys;
    for (const auto& [key, shapes] : Images())
        keys.push_back(key);
    return keys;
}

const std::vector<IconShape>& IconShapes(std::string_view key) {
    // Static because the function returns a reference, which must outlive the call for an unknown
    // key too.
    static const Shapes none;
    const auto found = Images().find(key);
    return found != Images().end() ? found->second : none;
}

} // namespace ui
