#pragma once
// The add-in's windows on screen. While a ScreenForms object lives, every
// modal showing of a form of our control model (the add-in's main window,
// its statistics window, ...) opens as a Qt window over `owner`, runs a
// nested event loop while the model keeps the form shown, and closes when
// the model hides or unloads it. The add-in's DoEvents calls bring the
// shown windows up to date and let Qt paint them (at most every 15 ms, so
// that long work costs little more than headless), and the screen's busy
// pointer becomes Qt's wait cursor.
//
// Make it after the program's platform services are installed: it wraps
// their System (for DoEvents) and puts the previous set back at its end.
// While it lives, the program's message boxes go over the window in front.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "ui/controls/form.h"

namespace qzforms {

class FormView;

class ScreenForms {
public:
    explicit ScreenForms(QWidget* owner = nullptr);
    ~ScreenForms();
    ScreenForms(const ScreenForms&) = delete;
    ScreenForms& operator=(const ScreenForms&) = delete;

    // The shown windows, the first opened first.
    const std::vector<FormView*>& Views() const { return m_views; }
    // The shown window of the form of that name; nullptr when it is not shown.
    FormView* ViewOf(std::string_view formName) const;
    QWidget* TopWindow() const;

    // A user's action on the model: run it, then bring every shown window up to date.
    void User(const std::function<void()>& action);
    void SyncAll();
    // Lets Qt run pending events; from the add-in's DoEvents, throttled.
    void DoEvents();

    // The least time between two repaints during long work (0: at every DoEvents).
    void SetPaintInterval(qint64 milliseconds) { m_paintInterval = milliseconds; }

    // Called inside a window's event loop as soon as it is shown (tests and screenshots drive it from here).
    std::function<void(FormView&)> onShown;
    // Called after each user action in a shown window: the host shows what it changed (the code windows).
    std::function<void()> onUserAction;

    // The platform's logical dpi and screen size as the model's screen object.
    static void TakeScreenMetrics();

private:
    class RenderingSystem;
    void ShowModal(ui::Form& form);
    void SyncPointer();

    QPointer<QWidget> m_owner;
    std::vector<FormView*> m_views;
    std::unique_ptr<RenderingSystem> m_system;
    std::optional<platform::ScopedServices> m_services;
    std::optional<ui::ScopedModalDriver> m_driver;
    std::function<QWidget*()> m_previousBoxOwner;
    QElapsedTimer m_sinceEvents;
    bool m_busyCursor = false;
    qint64 m_paintInterval = 15;
};

} // namespace qzforms
