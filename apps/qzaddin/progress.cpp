#include "progress.h"

#include <cstdio>
#include <cstdlib>

#include "terminal.h"
#include "ui/control_names.h"
#include "ui/controls/controls.h"

namespace cli {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(100);
// A run that ends sooner shows no bar at all.
constexpr auto kFirstDraw = std::chrono::milliseconds(500);
constexpr int kBarWidth = 24;

// The percentage a bar of the window shows, when the bar is visible.
std::string BarText(const ui::Form& window, const std::string& frame, const std::string& label) {
    const auto* container = dynamic_cast<const ui::Frame*>(window.FindControl(frame));
    const auto* text = dynamic_cast<const ui::Label*>(window.FindControl(label));
    if (!container || !text || !container->Visible()) return {};
    return text->Caption();
}

} // namespace

void Progress::Step(const std::string& label, int done, int total) {
    if (!m_enabled) return;
    m_label = label;
    m_done = done;
    m_total = total;
    Draw();
}

void Progress::Tick() {
    if (!m_enabled || m_total == 0) return;
    if (std::chrono::steady_clock::now() - m_lastDraw < kInterval) return;
    Draw();
}

double Progress::WindowFraction() const {
    if (!m_window) return 0;
    // The main window's second bar follows one module; the statistics window has one bar.
    std::string text = BarText(*m_window, ui::names::Element(ui::names::kBarFrame, 1),
                               ui::names::Element(ui::names::kBarText, 1));
    if (text.empty()) text = BarText(*m_window, ui::names::kBarFrame, ui::names::kBarText);
    const double percent = std::atof(text.c_str());
    return percent < 0 ? 0 : percent > 100 ? 1 : percent / 100;
}

void Progress::Put(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

void Progress::Draw() {
    const auto now = std::chrono::steady_clock::now();
    if (m_total < 2 || now - m_start < kFirstDraw) return;
    m_lastDraw = now;
    // The module at hand counts for what the window's bar shows of it.
    const double done = m_done > 0 ? m_done - 1 + WindowFraction() : 0;
    const double fraction = m_total > 0 ? done / m_total : 0;
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::string line = "[";
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(kBarWidth - filled), '.');
    line += "] " + std::to_string(m_done) + "/" + std::to_string(m_total) + " " +
            std::to_string(static_cast<int>(fraction * 100)) + "% " + m_label;
    const size_t width = DisplayWidth(line);
    if (m_escapes) {
        Put("\r" + line + "\033[K");
    } else {
        // Spaces wipe what the longer line before left.
        Put("\r" + line + std::string(m_width > width ? m_width - width : 0, ' '));
    }
    m_width = width;
    m_shown = true;
}

void Progress::Clear() {
    if (!m_shown) return;
    Put(m_escapes ? "\r\033[K" : "\r" + std::string(m_width, ' ') + "\r");
    m_shown = false;
    m_width = 0;
}

} // namespace cli
