#pragma once
// A one-line progress bar on stderr (only on a terminal), fed by the
// add-in's own progress reports: each time the add-in lets pending messages
// run, the line reads how far the shown window's bar is through the module at
// hand. It shows only for runs over several modules that last more than about
// half a second, and uses no escape sequences on a terminal that takes none.
#include <chrono>
#include <string>

namespace ui {
class Form;
}

namespace cli {

class Progress {
public:
    // `escapes`: the terminal takes ESC[K; otherwise the line is blanked with spaces.
    Progress(bool enabled, bool escapes)
        : m_enabled(enabled), m_escapes(escapes), m_start(std::chrono::steady_clock::now()) {}
    ~Progress() { Clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool Enabled() const { return m_enabled; }
    // From now on nothing is shown (a process whose output another one tells).
    void Silence() {
        Clear();
        m_enabled = false;
    }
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
    // How far the window's bar is through the module at hand, 0 to 1.
    double WindowFraction() const;
    void Put(const std::string& text);

    bool m_enabled;
    bool m_escapes;
    bool m_shown = false;
    size_t m_width = 0; // columns of the line drawn last
    std::chrono::steady_clock::time_point m_start;
    ui::Form* m_window = nullptr;
    std::string m_label;
    int m_done = 0, m_total = 0;
    std::chrono::steady_clock::time_point m_lastDraw{};
};

} // namespace cli
