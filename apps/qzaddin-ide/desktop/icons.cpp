/*
 * Draws the small command icons in code instead of loading image files. Two tables map numbers to
 * drawing functions, one by face id and one by control id, and FaceIcon tries the face first and
 * then the control. Render runs the chosen function on a 16 by 16 grid at two resolutions.
 * Finished icons stay in an unlocked cache, and pixmaps need a running GUI application, so
 * FaceIcon belongs on the GUI thread.
 */
#include "icons.h"

#include <functional>
#include <map>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace desktop {
namespace {

using Draw = std::function<void(QPainter&)>;

// QColor is a plain value, so these constants can be built before the application object exists,
// which a pixmap could not.
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kRed(192, 0, 0);
const QColor kYellow(230, 190, 60);

// The outline lies on the far edges, so {1, 1, 10, 13} reaches x 11 and y 14; a rectangle has to
// stay below 16 with that counted in. The pen and brush stay set afterwards, so callers choose
// their own before drawing on.
void Page(QPainter& p, QRect r) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(r);
}

// Rows are 2 apart and end at x + 8 whatever their indent. Lines(p, 3, 4, {0, 2, 2, 0}) draws at y
// 4, 6, 8 and 10, from x 3 or 5 to 11.
void Lines(QPainter& p, int x, int y, std::initializer_list<int> indents, QColor color) {
    p.setPen(QPen(color, 1));
    int row = 0;
    for (int indent : indents)
        p.drawLine(x + indent, y + 2 * row, x + 8, y + 2 * row), ++row;
}

void Window(QPainter& p, QRect r) {
    Page(p, r);
    // The title strip starts one in from the outline: for {1, 1, 13, 12} it covers x 2 to 14 and
    // stays inside the frame.
    p.fillRect(r.x() + 1, r.y() + 1, r.width() - 1, 3, kBlue);
}

// Built at the first call and kept, so the returned reference stays valid. The drawing functions
// work in grid units and start with a new painter, so they need not restore its state.
const std::map<int32_t, Draw>& FaceImages() {
    static const std::map<int32_t, Draw> images = {
        // Add Error Handling (and Check Error Handling): a page with the handler's red mark.
        {1090,
         [](QPainter& p) {
             Page(p, {1, 1, 10, 13});
             Lines(p, 3, 4, {0, 2, 2, 0}, kInk);
             // Page leaves its ink pen set; without this the red disc would get a dark outline.
             p.setPen(Qt::NoPen);
             p.setBrush(kRed);
             p.drawEllipse(QRect(8, 7, 8, 8));
             p.setPen(QPen(kPaper, 1.5));
             p.drawLine(QPointF(12, 8.5), QPointF(12, 11.5));
             p.drawPoint(QPointF(12, 13.2));
         }},
        // Line numbers: digits beside lines.
        {11,
         [](QPainter& p) {
             Page(p, {1, 1, 14, 13});
             QFont f = p.font();
             // The size is in grid units, so the digits grow with the double-size pixmap.
             f.setPixelSize(5);
             p.setFont(f);
             p.setPen(kBlue);
             for (int row = 0; row < 3; ++row)
                 p.drawText(QRect(2, 2 + 4 * row, 5, 5), Qt::AlignCenter, QString::number(row + 1));
             // Lines steps by 2 but the digits by 4, so it is called once for each row to keep the
             // strokes beside their digits.
             Lines(p, 7, 4, {0}, kInk);
             Lines(p, 7, 8, {0}, kInk);
             Lines(p, 7, 12, {0}, kInk);
         }},
        // Tidy: lines at their indents.
        {2138,
         [](QPainter& p) {
             Page(p, {1, 1, 14, 13});
             p.setPen(QPen(kBlue, 1));
             const int indents[] = {0, 3, 6, 3, 0};
             // The integer division adds a little extra space, giving rows at y 3, 5, 8, 10 and
             // 13, which spreads five lines over the page.
             for (int row = 0; row < 5; ++row)
                 p.drawLine(3 + indents[row], 3 + 2 * row + row / 2, 12, 3 + 2 * row + row / 2);
         }},
        // Close windows: a window with a red cross.
        {1670,
         [](QPainter& p) {
             Window(p, {1, 1, 13, 12});
             p.setPen(QPen(kRed, 2));
             p.drawLine(6, 8, 12, 14);
             p.drawLine(12, 8, 6, 14);
         }},
        // Comment: the apostrophe of a comment, in the comments' green.
        {938,
         [](QPainter& p) {
             Page(p, {1, 1, 14, 13});
             p.setPen(QPen(kGreen, 2.5));
             p.drawLine(QPointF(5, 3), QPointF(4, 7));
             Lines(p, 7, 5, {0, 0, 0, 0}, kGreen);
         }},
        // Full-screen interface: a window with arrows to its corners.
        {1382,
         [](QPainter& p) {
             Window(p, {0, 1, 15, 13});
             p.setPen(QPen(kBlue, 1.5));
             p.drawLine(4, 7, 11, 12);
             p.drawLine(11, 7, 4, 12);
             // Arrowheads go on the two ends of one diagonal, upper left and lower right; the
             // other diagonal stays plain.
             p.drawLine(4, 7, 6, 7), p.drawLine(4, 7, 4, 9);
             p.drawLine(11, 12, 9, 12), p.drawLine(11, 12, 11, 10);
         }},
    };
    return images;
}

// The keys here are control ids, a separate set of numbers from the face ids above. An entry is
// used when the control's face has no image of its own.
const std::map<int32_t, Draw>& ControlImages() {
    static const std::map<int32_t, Draw> images = {
        // Open project: a folder.
        {23,
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(kYellow);
             QPainterPath path;
             // Closing the path draws the folder's left edge back to (1, 4); filling alone would
             // not outline it.
             path.moveTo(1, 4), path.lineTo(6, 4), path.lineTo(7, 5), path.lineTo(14, 5), path.lineTo(14, 13),
                 path.lineTo(1, 13), path.closeSubpath();
             p.drawPath(path);
         }},
        // Save: a disk.
        {3,
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(kBlue);
             p.drawRect(1, 1, 13, 13);
             p.fillRect(4, 2, 7, 5, kPaper);
             p.fillRect(5, 10, 5, 4, QColor(180, 180, 180));
         }},
        // Project explorer: a small tree.
        {548,
         [](QPainter& p) {
             p.setPen(kInk);
             p.drawLine(3, 4, 3, 12), p.drawLine(3, 8, 7, 8), p.drawLine(3, 12, 7, 12);
             // The boxes are painted after the connecting lines and cover their ends; the two
             // right-hand ones are centred on the branches at y 8 and 12.
             p.fillRect(1, 1, 5, 4, kYellow), p.fillRect(7, 6, 6, 4, kBlue), p.fillRect(7, 10, 6, 4, kGreen);
         }},
        // Properties window: a list of name and value.
        {2555,
         [](QPainter& p) {
             Window(p, {1, 1, 13, 13});
             p.setPen(kInk);
             for (int y = 7; y < 14; y += 3)
                 p.drawLine(3, y, 6, y), p.drawLine(8, y, 12, y);
         }},
        // Object browser: a box.
        {473,
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(kYellow);
             p.drawRect(2, 5, 9, 9);
             // The back edges are the front square's corners moved by 3 right and 3 up, so (11, 5)
             // goes to (14, 2).
             p.drawLine(2, 5, 5, 2), p.drawLine(5, 2, 14, 2), p.drawLine(14, 2, 11, 5),
                 p.drawLine(14, 2, 14, 11), p.drawLine(14, 11, 11, 14);
         }},
        // Start, break, end.
        {186,
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 8), QPoint(4, 14)}));
         }},
        {189, [](QPainter& p) { p.fillRect(4, 3, 3, 10, kBlue), p.fillRect(9, 3, 3, 10, kBlue); }},
        {228, [](QPainter& p) { p.fillRect(3, 3, 10, 10, kBlue); }},
        // Add a project, a form; the menu editor.
        {2600,
         [](QPainter& p) {
             Window(p, {1, 1, 12, 11});
             p.setPen(QPen(kGreen, 2));
             p.drawLine(12, 9, 12, 15), p.drawLine(9, 12, 15, 12);
         }},
        {2579,
         [](QPainter& p) {
             Window(p, {1, 2, 14, 11});
             p.fillRect(4, 8, 5, 3, QColor(200, 200, 200));
         }},
        {2595,
         [](QPainter& p) {
             Window(p, {1, 1, 14, 13});
             p.setPen(kInk);
             p.drawText(QRect(2, 5, 12, 8), Qt::AlignCenter, QStringLiteral("..."));
         }},
        // Cut, copy, paste, undo, redo, find.
        {21,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.5));
             p.drawLine(4, 1, 10, 10), p.drawLine(12, 1, 6, 10);
             p.drawEllipse(2, 10, 4, 4), p.drawEllipse(10, 10, 4, 4);
         }},
        {19,
         [](QPainter& p) {
             // The order matters: the second page's white fill hides the corner of the first and
             // makes it look as if it lay behind.
             Page(p, {1, 1, 8, 10}), Page(p, {6, 5, 8, 10});
         }},
        {22,
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(QColor(160, 110, 60));
             p.drawRect(2, 2, 10, 12);
             Page(p, {6, 6, 8, 9});
         }},
        {128,
         [](QPainter& p) {
             p.setPen(QPen(kBlue, 2));
             // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three
             // o'clock: this runs from 30 to 230 degrees.
             p.drawArc(QRect(3, 4, 10, 9), 30 * 16, 200 * 16);
             p.drawLine(3, 9, 2, 5), p.drawLine(3, 9, 7, 8);
         }},
        {129,
         [](QPainter& p) {
             p.setPen(QPen(kBlue, 2));
             // The mirror image of the arc above: 30 to 230 degrees becomes -50 to 150, and the
             // arrowhead's x values are taken from 16, so 3 becomes 13. Change the two together.
             p.drawArc(QRect(3, 4, 10, 9), -50 * 16, 200 * 16);
             p.drawLine(13, 9, 14, 5), p.drawLine(13, 9, 9, 8);
         }},
        {141,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.5));
             p.setBrush(QColor(200, 230, 255));
             p.drawEllipse(2, 2, 8, 8);
             p.setPen(QPen(kInk, 2.5));
             p.drawLine(9, 9, 14, 14);
         }},
    };
    return images;
}

QIcon Render(const Draw& draw) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        // Set before the painter starts, so the drawing functions keep using 16 by 16 coordinates
        // while the second pixmap really has 32 by 32 pixels.
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined, so it is cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        draw(painter);
        // Painting has to be finished before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// The key needs both ids, because a face without an image gives different icons for different
// controls: with such a face, control 3 gets the disk and control 23 the folder. A face that has
// an image wins over the control's own.
QIcon FaceIcon(int32_t faceId, int32_t controlId) {
    static std::map<std::pair<int32_t, int32_t>, QIcon> cache;
    const auto key = std::make_pair(faceId, controlId);
    if (auto known = cache.find(key); known != cache.end()) return known->second;
    QIcon icon;
    if (auto face = FaceImages().find(faceId); face != FaceImages().end())
        icon = Render(face->second);
    else if (auto own = ControlImages().find(controlId); own != ControlImages().end())
        icon = Render(own->second);
    // An icon that stayed empty, with neither id known, is stored too, so the tables are not
    // searched for it again.
    cache.emplace(key, icon);
    return icon;
}

} // namespace desktop
