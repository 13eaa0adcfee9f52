/*
 * Builds a window of adapters for a model form and keeps the two in step. Control runs in a
 * circle: a widget's event goes through User to the ScreenForms object, the action changes the
 * model, and Sync carries the model's state back to the frame, the controls, the stacking and the
 * focus. m_syncing is set during that way back, so events that Qt sends while widgets are updated
 * are not taken for a user's actions. Once the model hides the form, Sync hides the window and
 * ends its modal loop.
 */
#include "form_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>

#include "adapter.h"
#include "adapter_kinds.h"
#include "look.h"
#include "screen_forms.h"
#include "text.h"

namespace qzforms {

std::unique_ptr<ControlAdapter> MakeAdapter(FormView& view, ui::Control& control, QWidget* parent) {
    for (auto make :
         {MakeSimpleAdapter, MakeListAdapter, MakeListViewAdapter, MakeBarAdapter, MakeRichTextAdapter})
        if (auto adapter = make(view, control, parent)) return adapter;
    return nullptr;
}

FormView::FormView(ui::Form& form, ScreenForms& screen, QWidget* parent)
    : QWidget(parent, Qt::Window), m_form(form), m_screen(screen) {
    setObjectName(QString::fromStdString(form.Name()));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // CustomizeWindowHint turns off the default title bar buttons, so the window gets just those
    // the model asks for.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (form.ControlBox()) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.MinButton()) flags |= Qt::WindowMinimizeButtonHint;
    if (form.MaxButton()) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    Build();
}

FormView::~FormView() = default;

void FormView::Build() {
    for (ui::Control* control : m_form.Controls()) {
        // A container must come before its contents in Controls(), as its adapter is looked up
        // among those already made. A control whose container has no adapter yet goes straight
        // onto the window.
        QWidget* parent = this;
        if (ui::Control* container = control->Container())
            if (ControlAdapter* holder = AdapterOf(*container)) parent = holder->ContentWidget();
        auto adapter = MakeAdapter(*this, *control, parent);
        if (!adapter) continue;
        QWidget* focus = adapter->FocusWidget();
        // A control that can take the focus but is no tab stop takes it by click only, and one
        // that cannot takes none. The others keep their widget's own policy.
        if (!control->CanFocus() || !control->TabStop())
            focus->setFocusPolicy(control->CanFocus() ? Qt::ClickFocus : Qt::NoFocus);
        focus->installEventFilter(this);
        // The maps hold plain pointers to what m_adapters owns. They stay valid when the vector
        // grows, since moving a unique_ptr leaves its object in place.
        m_byFocusWidget[focus] = adapter.get();
        m_byControl[control] = adapter.get();
        m_adapters.push_back(std::move(adapter));
    }
    // Tab follows the model's tab order.
    std::vector<ControlAdapter*> order;
    for (auto& adapter : m_adapters)
        if (adapter->Model().CanFocus()) order.push_back(adapter.get());
    // The sort is stable, so controls with the same TabIndex keep the order of Controls().
    std::stable_sort(order.begin(), order.end(), [](ControlAdapter* a, ControlAdapter* b) {
        return a->Model().TabIndex() < b->Model().TabIndex();
    });
    // setTabOrder links two widgets at a time, so each pair starts where the last ended: A, B, C
    // is linked as A-B, then B-C.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1]->FocusWidget(), order[i]->FocusWidget());
}

ControlAdapter* FormView::AdapterOf(const ui::Control& control) const {
    auto found = m_byControl.find(&control);
    return found == m_byControl.end() ? nullptr : found->second;
}

QWidget* FormView::WidgetOf(std::string_view controlName) const {
    ui::Control* control = m_form.FindControl(controlName);
    ControlAdapter* adapter = control ? AdapterOf(*control) : nullptr;
    return adapter ? adapter->Widget() : nullptr;
}

void FormView::User(const std::function<void()>& action) {
    m_screen.User(action);
}

void FormView::Sync() {
    // Updating widgets can lead back here; the pass already running does the work.
    if (m_syncing) return;
    m_syncing = true;
    SyncFrame();
    for (auto& adapter : m_adapters)
        adapter->Sync();
    SyncStacking();
    SyncFocus();
    m_syncing = false;
    // Sync hides the window but does not show it. Quitting the loop lets the modal call that runs
    // it return.
    if (!m_form.Visible()) {
        hide();
        if (m_loop) m_loop->quit();
    }
}

void FormView::SyncFrame() {
    const QString caption = ToQt(m_form.Caption());
    if (windowTitle() != caption) setWindowTitle(caption);
    if (isEnabled() != m_form.Enabled()) setEnabled(m_form.Enabled());
    const QSize client(PixelsX(m_form.ScaleWidth()), PixelsY(m_form.ScaleHeight()));
    if (client != m_clientSize) {
        // Stored before the resize, so that resizeEvent knows the size as the model's own even
        // when Qt delivers the event after this pass.
        m_clientSize = client;
        // A fixed border keeps the size the model gives.
        if (m_form.BorderStyle() == 2)
            resize(client);
        else
            setFixedSize(client);
    }
    const QPoint position(PixelsX(m_form.Left()), PixelsY(m_form.Top()));
    // Compared with the last place the model gave, not with the window's present one, so a window
    // the user has dragged is not pulled back by the next Sync.
    if (position != m_position) {
        m_position = position;
        move(position);
    }
}

// Siblings are stacked by the model's drawing order; controls added later
// are drawn over earlier ones of the same order.
void FormView::SyncStacking() {
    std::vector<int64_t> stacking;
    stacking.reserve(m_adapters.size());
    for (auto& adapter : m_adapters)
        stacking.push_back(adapter->Model().ZPosition());
    if (stacking == m_stacking) return;
    m_stacking = stacking;
    std::vector<size_t> order(m_adapters.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Positions 5, 2, 5 give the order 1, 0, 2; raising the widgets in that order leaves the last
    // one on top.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return stacking[a] < stacking[b]; });
    for (size_t i : order)
        m_adapters[i]->Widget()->raise();
}

void FormView::SyncFocus() {
    ui::Control* active = m_form.ActiveControl();
    ControlAdapter* adapter = active ? AdapterOf(*active) : nullptr;
    if (!adapter || !isVisible()) return;
    QWidget* focus = adapter->FocusWidget();
    if (!focus->hasFocus() && focus->isVisibleTo(this) && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

void FormView::closeEvent(QCloseEvent* event) {
    // The window goes only when the model says so: closing it is unloading the form.
    event->ignore();
    // Without a control box the request to close is dropped.
    if (!m_form.ControlBox()) return;
    User([this] { m_form.Unload(); });
}

void FormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_syncing || event->size() == m_clientSize) return;
    const QSize client = event->size();
    User([this, client] {
        // The model's size includes the window frame while Qt reports the client area. A Width of
        // 4000 with a ScaleWidth of 3880 means a frame of 120, which is added to the new client
        // width.
        const int32_t frameWidth = m_form.Width() - m_form.ScaleWidth();
        const int32_t frameHeight = m_form.Height() - m_form.ScaleHeight();
        // Set before the Sync that follows, which then leaves the window alone as long as the
        // model's new size converts back to the same pixels.
        m_clientSize = client;
        m_form.Move(m_form.Left(), m_form.Top(), TwipsX(client.width()) + frameWidth,
                    TwipsY(client.height()) + frameHeight);
    });
}

// Qt hands a key up to the window when the focused widget ignores it, so a widget that uses Enter
// itself keeps it.
void FormView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        User([this] { m_form.PressEscape(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        User([this] { m_form.PressEnter(); });
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !m_syncing) {
        // Only a user's move of the focus reaches the model; the model's own
        // moves come back here as focus the widget already has.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
            auto found = m_byFocusWidget.find(watched);
            if (found != m_byFocusWidget.end()) {
                ui::Control& control = found->second->Model();
                User([&control] {
                    if (control.CanInteract() && !control.HasFocus()) control.SetFocus();
                });
            }
        }
    }
    // The event is not swallowed: the widget still gets its focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace qzforms
