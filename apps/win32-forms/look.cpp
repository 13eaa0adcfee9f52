/*
 * Translates the model's measures, texts, colours and fonts into Win32 values. TakeScreenMetrics
 * sets the twips per pixel on the shared screen object, so it has to run before sizes are
 * converted for the current dpi. The two caches own the handles they give out: callers must
 * neither delete them nor use them after the cache is gone.
 */
#include "look.h"

#include <cmath>

#include "gdi_objects.h"
#include "platform/wide.h"
#include "ui/controls/screen.h"

namespace winforms {
namespace {

// The face the system's dialogs use: Windows calls it "MS Shell Dlg"; its metrics name it exactly.
std::wstring DialogFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return metrics.lfMessageFont.lfFaceName;
    return L"MS Shell Dlg";
}

} // namespace

RECT PixelRect(const ui::Control& control) {
    const ui::PixelBox box = ui::PixelBoxOf(control);
    return {box.left, box.top, box.left + box.width, box.top + box.height};
}

void TakeScreenMetrics() {
    HDC screen = ::GetDC(nullptr);
    const int dpiX = ::GetDeviceCaps(screen, LOGPIXELSX), dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // An inch has 1440 twips: 96 dpi gives 15 per pixel, 144 dpi gives 10. An unreported dpi
    // counts as 96, and the lower bound of 1 keeps the value usable as a divisor.
    const int perPixelX = std::max(1, static_cast<int>(std::lround(1440.0 / (dpiX > 0 ? dpiX : 96))));
    const int perPixelY = std::max(1, static_cast<int>(std::lround(1440.0 / (dpiY > 0 ? dpiY : 96))));
    ui::Screen().SetTwipsPerPixel(perPixelX, perPixelY);
    RECT area{};
    // The work area goes in as twips, so 1920 pixels at 15 become 28800. If the query fails, the
    // screen keeps its former size.
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        ui::Screen().SetSize((area.right - area.left) * perPixelX, (area.bottom - area.top) * perPixelY);
    ui::Screen().SetMetrics(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CXEDGE));
}

std::wstring Wide(std::string_view text) {
    return platform::Widen(text, CP_ACP);
}

std::string Narrow(std::wstring_view text) {
    return platform::Narrow(text, CP_ACP);
}

std::string WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    // The buffer has one extra place for the terminator. The returned count leaves that out, so
    // the resize trims it, and an empty window yields an empty string.
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

COLORREF ColorOf(int32_t ole) {
    if (ui::IsSystemColor(ole)) return ::GetSysColor(ui::SystemColorIndex(ole));
    const ui::RgbColor rgb = ui::RgbOf(ole);
    return RGB(rgb.r, rgb.g, rgb.b);
}

FontCache::~FontCache() {
    for (auto& [key, font] : m_fonts)
        GdiDelete(font);
}

HFONT FontCache::Get(const ui::Font& font) {
    const int tenths = static_cast<int>(std::lround(ui::PointSizeOf(font) * 10));
    // Sizes are keyed in whole tenths of a point, so sizes that round to the same tenth share one
    // font.
    const auto key = std::make_tuple(font.name, tenths, font.bold, font.underline);
    if (auto found = m_fonts.find(key); found != m_fonts.end()) return found->second;
    LOGFONTW log{};
    HDC screen = ::GetDC(nullptr);
    // A negative height asks for the character height without internal leading: 9 points at 96 dpi
    // give -12.
    log.lfHeight =
        -static_cast<LONG>(std::lround(tenths / 10.0 * ::GetDeviceCaps(screen, LOGPIXELSY) / 72.0));
    ::ReleaseDC(nullptr, screen);
    log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    log.lfUnderline = font.underline ? TRUE : FALSE;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfQuality = DEFAULT_QUALITY;
    std::wstring face;
    switch (ui::FaceOf(font)) {
    case ui::FontFace::Fixed:
        log.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        face = L"Courier New";
        break;
    case ui::FontFace::Dialog:
        log.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        face = DialogFace();
        break;
    case ui::FontFace::Named:
        log.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
        face = Wide(font.name);
        break;
    }
    // At most LF_FACESIZE - 1 characters are copied; the zeroed structure supplies the terminator.
    face.copy(log.lfFaceName, LF_FACESIZE - 1);
    HFONT made = GdiMade(::CreateFontIndirectW(&log));
    m_fonts.emplace(key, made);
    return made;
}

BrushCache::~BrushCache() {
    for (auto& [color, brush] : m_brushes)
        GdiDelete(brush);
}

HBRUSH BrushCache::Get(COLORREF color) {
    auto& brush = m_brushes[color];
    // A new entry starts as null, so a brush that could not be made is tried again at the next
    // call.
    if (!brush) brush = GdiMade(::CreateSolidBrush(color));
    return brush;
}

} // namespace winforms
