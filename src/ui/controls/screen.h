#pragma once
// The screen (size, scale, mouse pointer, system metrics) and the running
// application as the windows see them.
#include <cstdint>
#include <functional>
#include <string>

namespace ui {

namespace pointer {
inline constexpr int32_t Default = 0;
inline constexpr int32_t Arrow = 1;
inline constexpr int32_t Hourglass = 11;
inline constexpr int32_t Custom = 99;
} // namespace pointer

// Colours as OLE colours; system colours carry the high bit.
namespace color {
inline constexpr int32_t Black = 0x000000;
inline constexpr int32_t White = 0xFFFFFF;
inline constexpr int32_t WindowBackground = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t WindowText = static_cast<int32_t>(0x80000008u);
inline constexpr int32_t ButtonFace = static_cast<int32_t>(0x8000000Fu);
} // namespace color

class ScreenObject {
public:
    // Size in twips.
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    void SetSize(int32_t width, int32_t height) {
        m_width = width;
        m_height = height;
    }
    int32_t TwipsPerPixelX() const { return m_tppX; }
    int32_t TwipsPerPixelY() const { return m_tppY; }
    void SetTwipsPerPixel(int32_t x, int32_t y) {
        m_tppX = x;
        m_tppY = y;
    }

    int32_t MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int32_t shape) {
        m_mousePointer = shape;
        if (pointerChanged) pointerChanged(shape);
    }
    // Told of every pointer set, so that a desktop host can show it.
    std::function<void(int32_t shape)> pointerChanged;

    // System metrics in pixels: a vertical scroll bar's width, a 3-D edge's width.
    int32_t VScrollWidth() const { return m_vScroll; }
    int32_t EdgeWidth() const { return m_edge; }
    void SetMetrics(int32_t vScrollWidth, int32_t edgeWidth) {
        m_vScroll = vScrollWidth;
        m_edge = edgeWidth;
    }

private:
    int32_t m_width = 1024 * 15;
    int32_t m_height = 768 * 15;
    int32_t m_tppX = 15;
    int32_t m_tppY = 15;
    int32_t m_mousePointer = pointer::Default;
    int32_t m_vScroll = 17;
    int32_t m_edge = 2;
};

ScreenObject& Screen();
// Puts the screen back to its start values (for tests).
void ResetScreen();

// VB's App object, read from the installed platform services.
struct AppObject {
    std::string Title() const;
    std::string EXEName() const;
    int32_t Major() const;
    int32_t Minor() const;
    int32_t Revision() const;
};
inline AppObject App() {
    return {};
}

} // namespace ui
