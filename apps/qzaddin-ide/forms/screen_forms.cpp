/*
 * Gives each modal showing of a model form a Qt window with a nested event loop, and keeps windows
 * and model in step. The constructor installs a wrapped System, a modal driver and a message box
 * owner; the destructor takes them back. A user's action runs through User and is followed by
 * SyncAll. During long work the wrapped System's DoEvents syncs and paints as well, throttled by
 * m_sinceEvents. The stack m_views tells which window is in front.
 */
#include "screen_forms.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <exception>

#include "form_view.h"
#include "qt_message_box.h"
#include "ui/controls/screen.h"

namespace qzforms {

// The installed System, with DoEvents painting the shown windows.
class ScreenForms::RenderingSystem : public platform::System {
public:
    RenderingSystem(platform::System& inner, ScreenForms& screen) : m_inner(inner), m_screen(screen) {}
    platform::DateTime Now() override { return m_inner.Now(); }
    std::optional<std::string> UserName() override { return m_inner.UserName(); }
    int32_t FileAttributes(const std::string& path) override { return m_inner.FileAttributes(path); }
    bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                   std::string_view fileName) override {
        return m_inner.WritePrivateProfileString(section, key, value, fileName);
    }
    bool ShellOpen(std::string_view address) override { return m_inner.ShellOpen(address); }
    void DoEvents() override {
        m_inner.DoEvents();
        m_screen.DoEvents();
    }

private:
    platform::System& m_inner;
    ScreenForms& m_screen;
};

ScreenForms::ScreenForms(QWidget* owner) : m_owner(owner) {
    // Sys() has to be read before the new set is installed below, or the wrapper would wrap
    // itself.
    m_system = std::make_unique<RenderingSystem>(platform::Sys(), *this);
    platform::ServiceSet set = platform::Services();
    set.system = m_system.get();
    m_services.emplace(set);
    m_driver.emplace([this](ui::Form& form) { ShowModal(form); });
    m_previousBoxOwner = qtservices::QtMessageBox::Owner();
    // A box shows over the add-in's window as it is now.
    qtservices::QtMessageBox::Owner() = [this] {
        SyncAll();
        return TopWindow();
    };
    // DoEvents reads this timer, and elapsed() has no defined result on one that was never
    // started.
    m_sinceEvents.start();
}

ScreenForms::~ScreenForms() {
    // The owner function captures this object, so it goes first; driver and services then follow
    // in the reverse of their installation, while m_system still exists.
    qtservices::QtMessageBox::Owner() = m_previousBoxOwner;
    m_driver.reset();
    m_services.reset();
    if (m_busyCursor) QApplication::restoreOverrideCursor();
}

void ScreenForms::TakeScreenMetrics() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // Twips per pixel, at 1440 twips to the inch: 96 dpi gives 15, 120 dpi gives 12.
    const int perPixel = std::max(1, static_cast<int>(std::lround(1440.0 / screen->logicalDotsPerInchX())));
    ui::Screen().SetTwipsPerPixel(perPixel, perPixel);
    const QRect area = screen->availableGeometry();
    ui::Screen().SetSize(area.width() * perPixel, area.height() * perPixel);
}

FormView* ScreenForms::ViewOf(std::string_view formName) const {
    for (FormView* view : m_views)
        if (view->Model().Name() == formName) return view;
    return nullptr;
}

QWidget* ScreenForms::TopWindow() const {
    // The last opened window is in front. With none open the result may be null, also when the
    // owner has been destroyed meanwhile.
    if (!m_views.empty()) return m_views.back();
    return m_owner;
}

void ScreenForms::User(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        // The windows report their own failures; one that escapes them stops here, not inside Qt.
        qWarning("qzaddin: a window action failed: %s", e.what());
    } catch (...) {
        qWarning("qzaddin: a window action failed");
    }
    // Runs after a failure too, since the action may have changed part of the model before it
    // threw.
    SyncAll();
    if (onUserAction) onUserAction();
}

void ScreenForms::SyncAll() {
    // A copy: a sync may end a window's loop, not its view.
    const std::vector<FormView*> views = m_views;
    for (FormView* view : views)
        view->Sync();
    SyncPointer();
}

void ScreenForms::SyncPointer() {
    const bool busy = ui::Screen().MousePointer() == ui::pointer::Hourglass;
    // Qt stacks override cursors, so each set needs exactly one restore; acting only on a change
    // keeps them paired.
    if (busy == m_busyCursor) return;
    m_busyCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ScreenForms::DoEvents() {
    if (m_sinceEvents.elapsed() < m_paintInterval) return;
    SyncAll();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Restarted after the painting, so that a slow repaint does not use up the interval left for
    // the work.
    m_sinceEvents.restart();
}

void ScreenForms::ShowModal(ui::Form& form) {
    // TopWindow() is read before this view is pushed, so the parent is the window beneath it.
    FormView view(form, *this, TopWindow());
    view.setWindowModality(Qt::ApplicationModal);
    m_views.push_back(&view);
    // Pops the view on every way out, the early return and exceptions included, and before the
    // view itself is destroyed.
    struct Leave {
        std::vector<FormView*>& views;
        ~Leave() { views.pop_back(); }
    } leave{m_views};
    QEventLoop loop;
    view.SetLoop(&loop);
    view.Sync();
    view.show();
    view.activateWindow();
    view.Sync();
    SyncPointer();
    // A quit given before exec() has no effect, so a form that is already hidden must not enter
    // the loop.
    if (!form.Visible()) return;
    // A posted call, not a timer: timers can then still fire inside the work (as the add-in's DoEvents lets
    // them).
    if (onShown)
        QMetaObject::invokeMethod(
            &view, [this, &view] { onShown(view); }, Qt::QueuedConnection);
    loop.exec();
    view.hide();
}

} // namespace qzforms
