#include "progress.h"

#include <cstdio>

#include "ui/controls/controls.h"

namespace cli {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 24;

// The percentage a bar of the window shows, when the bar is visible.
std::string BarText(const ui::Form& window, const char* frame, const char* label) {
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

std::string Progress::WindowPercent() const {
    if (!m_window) return {};
    // The main window's second bar follows one module; the statistics window has one bar.
    std::string text = BarText(*m_window, "fraCont(1)", "lblBack(1)");
    if (text.empty()) text = BarText(*m_window, "fraCont", "lblBack");
    return text;
}

void Progress::Draw() {
    m_lastDraw = std::chrono::steady_clock::now();
    const int filled = m_total > 0 ? m_done * kBarWidth / m_total : 0;
    std::string line = "\r[";
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(kBarWidth - filled), '.');
    line += "] " + std::to_string(m_done) + "/" + std::to_string(m_total) + " " + m_label;
    const std::string percent = WindowPercent();
    if (!percent.empty()) line += " " + percent;
    line += "\033[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    m_shown = true;
}

void Progress::Clear() {
    if (!m_shown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_shown = false;
}

} // namespace cli
