// The add-in's icons as QPainter paints them and as the DLL's own rasteriser
// paints them: one description, the same pictures.
#include <QIcon>
#include <QImage>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <string>

#include "icons.h"
#include "ui/icon_shapes.h"
#include "win32-forms/icon_pixels.h"

namespace {

// The mean difference of two premultiplied BGRA pictures, per channel of a pixel, 0 to 255.
double MeanDifference(const QImage& painted, const std::vector<uint32_t>& rasterised) {
    double sum = 0;
    for (int y = 0; y < painted.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(painted.constScanLine(y));
        for (int x = 0; x < painted.width(); ++x) {
            const uint32_t a = row[x], b = rasterised[static_cast<size_t>(y * painted.width() + x)];
            for (int shift = 0; shift < 32; shift += 8)
                sum +=
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        }
    }
    return sum / (painted.width() * painted.height() * 4.0);
}

} // namespace

class IconsTest : public QObject {
    Q_OBJECT
private slots:
    // The two renderers antialias differently, so a pixel at a shape's edge may differ a little;
    // a cap, join or arc read differently moves whole pixels.
    void BothRenderersPaintTheSamePictures() {
        const int size = 32;
        for (std::string_view key : ui::IconKeys()) {
            const QImage painted = qzforms::IconFor(key)
                                       .pixmap(QSize(size, size), 1.0)
                                       .toImage()
                                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(painted.size(), QSize(size, size));
            const double difference = MeanDifference(painted, winforms::IconPixels(key, size));
            QVERIFY2(
                difference <= 2.5,
                qPrintable(
                    QStringLiteral("%1: %2").arg(QString::fromUtf8(key.data(), key.size())).arg(difference)));
        }
    }
};

QTEST_MAIN(IconsTest)
#include "icons_test.moc"
