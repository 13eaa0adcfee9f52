#pragma once
// A one-line progress bar on stderr (only on a terminal), fed by the
// add-in's own progress reports: each time the add-in lets pending messages
// run, the line reads the percentage that the shown window's bar displays.
#include <chrono>
#include <string>

namespace ui {
class Form;
}

namespace cli {

class Progress {
public:
    explicit Progress(bool enabled) : m_enabled(enabled) {}
    ~Progress() { Clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool Enabled() const { return m_enabled; }
    // The window whose bars feed the line (nullptr: none).
    void Watch(ui::Form* window) { m_window = window; }
    // The command's own unit of work: `done` of `total`, now on `label`.
    void Step(const std::string& label, int done, int total);
    // The add-in let pending messages run: redraw, at most ten times a second.
    void Tick();
    // Takes the line away, so that other output starts on a clean line.
    void Clear();

private:
    void Draw();
    std::string WindowPercent() const;

    bool m_enabled;
    bool m_shown = false;
    ui::Form* m_window = nullptr;
    std::string m_label;
    int m_done = 0, m_total = 0;
    std::chrono::steady_clock::time_point m_lastDraw{};
};

} // namespace cli
