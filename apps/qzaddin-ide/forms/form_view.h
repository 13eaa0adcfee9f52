#pragma once
// A shown form: a top-level widget whose client area is the form's inner
// size, holding one adapter per control. The window's close box, its
// resizing and the keys a form handles itself (Esc, Enter) become the
// form's events.
#include <QEventLoop>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/form.h"

namespace qzforms {

class ControlAdapter;
class ScreenForms;

class FormView : public QWidget {
    Q_OBJECT
public:
    FormView(ui::Form& form, ScreenForms& screen, QWidget* parent);
    ~FormView() override;

    ui::Form& Model() const { return m_form; }
    // Brings the window and every control's widget up to date with the model.
    void Sync();
    bool Syncing() const { return m_syncing; }
    // Runs a user's action on the model (failures are the model's to report),
    // then brings every shown window up to date.
    void User(const std::function<void()>& action);

    // The widget of a control by its model name ("lvModules", "pic(2)"); nullptr when there is none.
    QWidget* WidgetOf(std::string_view controlName) const;
    ControlAdapter* AdapterOf(const ui::Control& control) const;

    // The nested loop of the modal showing; it ends when the model hides the form.
    void SetLoop(QEventLoop* loop) { m_loop = loop; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void SyncFrame();
    void SyncStacking();
    void SyncFocus();

    ui::Form& m_form;
    ScreenForms& m_screen;
    std::vector<std::unique_ptr<ControlAdapter>> m_adapters;
    std::map<const ui::Control*, ControlAdapter*> m_byControl;
    std::map<const QObject*, ControlAdapter*> m_byFocusWidget;
    std::vector<int64_t> m_stacking;
    QSize m_clientSize{-1, -1};
    QPoint m_position{-1, -1};
    bool m_syncing = false;
    QEventLoop* m_loop = nullptr;
};

} // namespace qzforms
