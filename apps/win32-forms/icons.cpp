#include "icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "gdi_objects.h"

namespace winforms {
namespace {

struct Color {
    double r, g, b;
};
const Color kOutline{40, 40, 40};
const Color kGreen{46, 160, 67};
const Color kRed{210, 48, 48};
const Color kBlue{45, 110, 200};
const Color kAmber{230, 160, 30};
const Color kGrey{120, 120, 120};
const Color kWhite{255, 255, 255};
const Color kPaper{250, 250, 250};

// Whether a point of the 16 x 16 grid is inside a shape.
using Shape = std::function<bool(double x, double y)>;

// Premultiplied colour channels, painted shape by shape with 4 x 4 samples a pixel.
class Canvas {
public:
    explicit Canvas(int size) : m_size(size), m_pixels(static_cast<size_t>(size * size) * 4, 0.0) {}

    void Paint(const Shape& inside, const Color& color) {
        const double scale = 16.0 / m_size;
        for (int py = 0; py < m_size; ++py)
            for (int px = 0; px < m_size; ++px) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside((px + (sx + 0.5) / 4) * scale, (py + (sy + 0.5) / 4) * scale)) ++hits;
                if (hits == 0) continue;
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
            out[i] = channel(0) | channel(1) << 8 | channel(2) << 16 | channel(3) << 24;
        }
        return out;
    }

private:
    int m_size;
    std::vector<double> m_pixels;
};

// --- shapes on the grid, as the desktop's painter strokes and fills them

double Hypot(double x, double y) {
    return std::sqrt(x * x + y * y);
}

double SegmentDistance(double x, double y, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length, 0.0, 1.0) : 0.0;
    return Hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

// The distance of a point from an ellipse's outline, in grid units (close to the outline).
double EllipseOffset(double x, double y, double cx, double cy, double rx, double ry) {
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
// An arc from `start` degrees (counter-clockwise from three o'clock) over `span` degrees.
Shape Arc(double left, double top, double width, double height, double start, double span, double pen) {
    const Shape ring = EllipseRing(left, top, width, height, pen);
    const double cx = left + width / 2, cy = top + height / 2;
    return [=](double x, double y) {
        if (!ring(x, y)) return false;
        double angle = std::atan2(cy - y, x - cx) * 180 / std::numbers::pi - start;
        while (angle < 0)
            angle += 360;
        return angle <= span;
    };
}
Shape Rect(double left, double top, double width, double height) {
    return
        [=](double x, double y) { return x >= left && x <= left + width && y >= top && y <= top + height; };
}
Shape RectFrame(double left, double top, double width, double height, double pen) {
    const Shape outer = Rect(left - pen / 2, top - pen / 2, width + pen, height + pen);
    const Shape inner = Rect(left + pen / 2, top + pen / 2, width - pen, height - pen);
    return [=](double x, double y) { return outer(x, y) && !inner(x, y); };
}
Shape RoundedRect(double left, double top, double width, double height, double radius) {
    return [=](double x, double y) {
        const double qx = std::max(std::abs(x - (left + width / 2)) - (width / 2 - radius), 0.0);
        const double qy = std::max(std::abs(y - (top + height / 2)) - (height / 2 - radius), 0.0);
        return x >= left && x <= left + width && y >= top && y <= top + height && Hypot(qx, qy) <= radius;
    };
}
Shape RoundedFrame(double left, double top, double width, double height, double radius, double pen) {
    const Shape outer =
        RoundedRect(left - pen / 2, top - pen / 2, width + pen, height + pen, radius + pen / 2);
    const Shape inner =
        RoundedRect(left + pen / 2, top + pen / 2, width - pen, height - pen, radius - pen / 2);
    return [=](double x, double y) { return outer(x, y) && !inner(x, y); };
}
// Round caps: the segment widened by half the pen on every side.
Shape Line(double x1, double y1, double x2, double y2, double pen) {
    return [=](double x, double y) { return SegmentDistance(x, y, x1, y1, x2, y2) <= pen / 2; };
}
// Flat caps, as the painter's default pen ends a line.
Shape FlatLine(double x1, double y1, double x2, double y2, double pen) {
    return [=](double x, double y) {
        const double dx = x2 - x1, dy = y2 - y1, length = Hypot(dx, dy);
        const double along = ((x - x1) * dx + (y - y1) * dy) / length;
        const double across = std::abs((x - x1) * dy - (y - y1) * dx) / length;
        return along >= 0 && along <= length && across <= pen / 2;
    };
}

// --- the images

void Disc(Canvas& c, const Color& fill) {
    c.Paint(Ellipse(1.5, 1.5, 13, 13), fill);
    c.Paint(EllipseRing(1.5, 1.5, 13, 13, 1), kOutline);
}
void Tick(Canvas& c) {
    c.Paint(Line(4.5, 8.5, 7, 11, 2), kWhite);
    c.Paint(Line(7, 11, 11.5, 5, 2), kWhite);
}
void Cross(Canvas& c) {
    c.Paint(Line(5, 5, 11, 11, 2), kWhite);
    c.Paint(Line(11, 5, 5, 11, 2), kWhite);
}
void Lock(Canvas& c) {
    c.Paint(Rect(9.5, 10.5, 6, 5), kAmber);
    c.Paint(RectFrame(9.5, 10.5, 6, 5, 1), kOutline);
    c.Paint(Arc(10.5, 7.5, 4, 6, 0, 180, 1), kOutline);
}
void Good(Canvas& c) {
    Disc(c, kGreen);
    Tick(c);
}
void Bad(Canvas& c) {
    Disc(c, kRed);
    Cross(c);
}
void ReadOnly(Canvas& c) {
    Disc(c, kGrey);
    Lock(c);
}
void GoodReadOnly(Canvas& c) {
    Good(c);
    Lock(c);
}
void BadReadOnly(Canvas& c) {
    Bad(c);
    Lock(c);
}
void Page(Canvas& c) {
    c.Paint(Rect(2.5, 1.5, 10, 13), kPaper);
    c.Paint(RectFrame(2.5, 1.5, 10, 13, 1), kOutline);
    for (int y = 4; y <= 12; y += 3)
        c.Paint(FlatLine(5, y + 0.5, 11, y + 0.5, 1), kGrey);
}
void Badge(Canvas& c, const Color& fill) {
    c.Paint(Ellipse(7.5, 7.5, 8, 8), fill);
    c.Paint(EllipseRing(7.5, 7.5, 8, 8, 1), kOutline);
}
void Plus(Canvas& c) {
    c.Paint(Line(11.5, 9.5, 11.5, 13.5, 1.6), kWhite);
    c.Paint(Line(9.5, 11.5, 13.5, 11.5, 1.6), kWhite);
}
void Minus(Canvas& c) {
    c.Paint(Line(9.5, 11.5, 13.5, 11.5, 1.6), kWhite);
}
void Add(Canvas& c) {
    Page(c);
    Badge(c, kGreen);
    Plus(c);
}
void Replace(Canvas& c) {
    Page(c);
    Badge(c, kBlue);
    c.Paint(Arc(9.5, 9.5, 4, 4, 30, 300, 1.6), kWhite);
}
void Remove(Canvas& c) {
    Page(c);
    Badge(c, kRed);
    Minus(c);
}
void Digits(Canvas& c) {
    for (int y = 4; y <= 12; y += 3)
        c.Paint(FlatLine(3.5, y + 0.5, 4.8, y + 0.5, 1.4), kBlue);
}
void LineNumbers(Canvas& c) {
    Page(c);
    Digits(c);
    Badge(c, kGreen);
    Plus(c);
}
void NoLineNumbers(Canvas& c) {
    Page(c);
    Digits(c);
    Badge(c, kRed);
    Minus(c);
}
void Indent(Canvas& c) {
    c.Paint(Rect(1.5, 1.5, 13, 13), kPaper);
    c.Paint(RectFrame(1.5, 1.5, 13, 13, 1), kOutline);
    c.Paint(FlatLine(4, 4.5, 12, 4.5, 1.6), kBlue);
    c.Paint(FlatLine(7, 7.5, 12, 7.5, 1.6), kBlue);
    c.Paint(FlatLine(7, 10.5, 12, 10.5, 1.6), kBlue);
    c.Paint(FlatLine(4, 13, 12, 13, 1.6), kBlue);
    c.Paint(FlatLine(3.5, 7.5, 5.5, 9, 1.4), kGreen);
    c.Paint(FlatLine(5.5, 9, 3.5, 10.5, 1.4), kGreen);
}
void Delete(Canvas& c) {
    c.Paint(Rect(4.5, 4.5, 7, 10), kRed);
    c.Paint(RectFrame(4.5, 4.5, 7, 10, 1), kOutline);
    c.Paint(Rect(3.5, 2.5, 9, 2), kRed);
    c.Paint(RectFrame(3.5, 2.5, 9, 2, 1), kOutline);
    for (double x : {6.5, 8.5})
        c.Paint(FlatLine(x + 0.5, 6.5, x + 0.5, 12.5, 1.2), kWhite);
}
void Information(Canvas& c) {
    Disc(c, kBlue);
    c.Paint(Ellipse(7, 3.5, 2, 2), kWhite);
    c.Paint(Rect(7, 6.5, 2, 6), kWhite);
}
void Options(Canvas& c) {
    c.Paint(Ellipse(2.5, 2.5, 11, 11), kGrey);
    c.Paint(EllipseRing(2.5, 2.5, 11, 11, 1), kOutline);
    for (int a = 0; a < 8; ++a) {
        const double angle = a * std::numbers::pi / 4;
        const double sx = std::sin(angle), sy = -std::cos(angle);
        c.Paint(FlatLine(8 + 5 * sx, 8 + 5 * sy, 8 + 7 * sx, 8 + 7 * sy, 3), kGrey);
    }
    c.Paint(Ellipse(6, 6, 4, 4), kWhite);
    c.Paint(EllipseRing(6, 6, 4, 4, 1), kOutline);
}
void View(Canvas& c) {
    Page(c);
    c.Paint(Ellipse(6.5, 6.5, 6, 6), Color{200, 225, 255});
    c.Paint(EllipseRing(6.5, 6.5, 6, 6, 1.5), kOutline);
    c.Paint(FlatLine(11.5, 11.5, 14.5, 14.5, 1.5), kOutline);
}
void ErrorLog(Canvas& c) {
    Page(c);
    Badge(c, kAmber);
    c.Paint(Line(11.5, 9, 11.5, 11.8, 1.6), kWhite);
    c.Paint(Ellipse(10.7, 12.8, 1.6, 1.6), kWhite);
}
void AddInPicture(Canvas& c) {
    c.Paint(RoundedRect(1.5, 1.5, 13, 13, 2.5), kBlue);
    c.Paint(RoundedFrame(1.5, 1.5, 13, 13, 2.5, 1), kOutline);
    c.Paint(EllipseRing(4, 4, 6, 6, 1.8), kWhite);
    c.Paint(Line(8.8, 8.8, 12, 12, 1.8), kWhite);
}

using Painter = void (*)(Canvas&);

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

} // namespace

bool HasIcon(std::string_view key) {
    return Painters().contains(key);
}

std::vector<uint32_t> IconPixels(std::string_view key, int size) {
    Canvas canvas(size);
    if (auto painter = Painters().find(key); painter != Painters().end()) painter->second(canvas);
    return canvas.Pixels();
}

HBITMAP IconBitmap(std::string_view key, int size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = GdiMade(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return nullptr;
    const std::vector<uint32_t> pixels = IconPixels(key, size);
    std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
    return bitmap;
}

} // namespace winforms

#include "ui/controls/form.h"
#include "ui/controls/simple_controls.h"

namespace winforms {

ImageListOf::ImageListOf(const ui::Form& form, const std::string& listName, int size) : m_name(listName) {
    auto* images = dynamic_cast<ui::ImageList*>(listName.empty() ? nullptr : form.FindControl(listName));
    if (!images) return;
    m_list = GdiMade(::ImageList_Create(size, size, ILC_COLOR32, images->ImageCount(), 0));
    for (int32_t i = 1; i <= images->ImageCount(); ++i) {
        HBITMAP bitmap = IconBitmap(images->ImageKey(i), size);
        ::ImageList_Add(m_list, bitmap, nullptr);
        GdiDelete(bitmap);
    }
}

ImageListOf::~ImageListOf() {
    if (m_list && ::ImageList_Destroy(m_list)) NoteGdiDeleted();
}

} // namespace winforms
