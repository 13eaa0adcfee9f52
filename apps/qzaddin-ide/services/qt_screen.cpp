/*
 * Feeds ui::Screen() with sizes from Qt and shows its pointer as the override cursor.
 * ApplyScreenMetrics copies the values once, when it is called, while ScreenPointer follows each
 * change through a callback.
 */
#include "qt_screen.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QStyle>

#include "ui/controls/screen.h"

namespace qtservices {

void ApplyScreenMetrics() {
    ui::ScreenObject& screen = ui::Screen();
    // Without a primary screen, size and scale stay as they are.
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        // Twips are 1/1440 inch: 15 per pixel at 96 dots per inch.
        const int tpp = std::max(1, static_cast<int>(1440.0 / primary->logicalDotsPerInch() + 0.5));
        screen.SetTwipsPerPixel(tpp, tpp);
        const QSize size = primary->size();
        screen.SetSize(size.width() * tpp, size.height() * tpp);
    }
    const QStyle* style = QApplication::style();
    screen.SetMetrics(style->pixelMetric(QStyle::PM_ScrollBarExtent),
                      style->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

ScreenPointer::ScreenPointer() {
    ui::Screen().pointerChanged = [this](int32_t shape) {
        // Qt stacks override cursors, so the old one is taken off before the next goes on;
        // `m_overridden` keeps it at one.
        if (m_overridden) QGuiApplication::restoreOverrideCursor();
        m_overridden = shape != ui::pointer::Default;
        if (!m_overridden) return;
        Qt::CursorShape cursor = Qt::ArrowCursor;
        if (shape == ui::pointer::Hourglass)
            cursor = Qt::WaitCursor;
        else if (shape == ui::pointer::Custom)
            cursor = Qt::PointingHandCursor;
        QGuiApplication::setOverrideCursor(QCursor(cursor));
    };
}

ScreenPointer::~ScreenPointer() {
    // The callback holds `this` and must not outlive the object.
    ui::Screen().pointerChanged = nullptr;
    if (m_overridden) QGuiApplication::restoreOverrideCursor();
}

} // namespace qtservices
