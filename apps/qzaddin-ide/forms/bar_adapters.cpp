// Adapters of the toolbar (image buttons with tool tips) and the tab strip.
#include <QAction>
#include <QFrame>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "adapter.h"
#include "adapter_kinds.h"
#include "text.h"
#include "ui/controls/bars.h"
#include "ui/controls/form.h"

namespace qzforms {
namespace {

// Shows the model's toolbar as a QToolBar. m_actions and m_images run in step with the model's
// buttons, so entry i - 1 belongs to button i; separators take an entry too, which keeps the
// numbers aligned.
class ToolbarAdapter : public ControlAdapter {
public:
    ToolbarAdapter(FormView& view, ui::Toolbar& bar, QWidget* parent)
        : ControlAdapter(view, bar), m_bar(bar), m_widget(new QToolBar(parent)) {
        m_widget->setObjectName(QString::fromStdString(bar.FullName()));
        m_widget->setMovable(false);
        m_widget->setFloatable(false);
        m_widget->setIconSize(QSize(16, 16));
        m_widget->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    QWidget* Widget() const override { return m_widget; }

    // The action of button `index` (from 1).
    QAction* ActionOf(int32_t index) const { return m_actions.at(static_cast<size_t>(index - 1)); }

protected:
    void SyncOwn() override {
        // A change in the number of buttons makes all actions anew; otherwise they are kept and
        // the loop below updates them in place.
        if (static_cast<int32_t>(m_actions.size()) != m_bar.ButtonCount()) Rebuild();
        const ui::Form& form = m_bar.Parent();
        for (int32_t i = 1; i <= m_bar.ButtonCount(); ++i) {
            const ui::ToolbarButton& button = m_bar.Button(i);
            QAction* action = ActionOf(i);
            action->setVisible(button.Visible());
            action->setEnabled(button.Enabled());
            // Rebuild makes a separator for style 3, which needs no text, tip or image.
            if (button.Style() == 3) continue;
            const QString tip = ToQt(button.ToolTipText());
            if (action->toolTip() != tip) action->setToolTip(tip);
            // A button without a caption lends its tool tip to the action as text. It is drawn
            // only when another button's caption puts the whole bar into text-beside-icon style.
            action->setText(button.Caption().empty() ? tip : ToQt(button.Caption()));
            // m_images holds the image number last shown, so the icon is fetched again only when
            // the number changes.
            if (button.Image() != m_images.at(static_cast<size_t>(i - 1))) {
                m_images[static_cast<size_t>(i - 1)] = button.Image();
                action->setIcon(ImageOf(form, m_bar.ImageList(), button.Image()));
            }
        }
        m_widget->setToolButtonStyle(HasCaptions() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }

private:
    bool HasCaptions() const {
        for (int32_t i = 1; i <= m_bar.ButtonCount(); ++i)
            if (!m_bar.Button(i).Caption().empty()) return true;
        return false;
    }
    void Rebuild() {
        m_widget->clear();
        m_actions.clear();
        m_images.clear();
        for (int32_t i = 1; i <= m_bar.ButtonCount(); ++i) {
            const ui::ToolbarButton& button = m_bar.Button(i);
            QAction* action = button.Style() == 3 ? m_widget->addSeparator() : m_widget->addAction(QString());
            action->setObjectName(QString::fromStdString(button.Key()));
            // The lambda copies i, so each action keeps its own button number after the loop has
            // ended.
            QObject::connect(action, &QAction::triggered,
                             [this, i] { User([this, i] { m_bar.ClickButton(i); }); });
            // The face is the button widget the bar made for the action; it is named after the bar
            // and the key so that it can be found among the window's children.
            if (QWidget* face = m_widget->widgetForAction(action))
                face->setObjectName(QString::fromStdString(m_bar.FullName() + "." + button.Key()));
            m_actions.push_back(action);
            // Image numbers count from 1, so -1 matches none of them and the SyncOwn pass that
            // called Rebuild goes on to set the icon.
            m_images.push_back(-1);
        }
    }

    ui::Toolbar& m_bar;
    QToolBar* m_widget;
    std::vector<QAction*> m_actions;
    std::vector<int32_t> m_images;
};

// The tab strip: the tabs along the top of a panel; the pages are the form's
// own frames drawn over the panel.
class TabStripAdapter : public ControlAdapter {
public:
    TabStripAdapter(FormView& view, ui::TabStrip& strip, QWidget* parent)
        : ControlAdapter(view, strip), m_strip(strip), m_widget(new QWidget(parent)),
          m_tabs(new QTabBar(m_widget)), m_panel(new QFrame(m_widget)) {
        m_widget->setObjectName(QString::fromStdString(strip.FullName()));
        m_tabs->setObjectName(QString::fromStdString(strip.FullName() + ".tabs"));
        m_tabs->setDrawBase(false);
        m_tabs->setExpanding(false);
        m_panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        auto* layout = new QVBoxLayout(m_widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_tabs);
        // The stretch of 1 gives the panel all the height that the tab bar leaves.
        layout->addWidget(m_panel, 1);
        QObject::connect(m_tabs, &QTabBar::currentChanged, [this](int index) {
            // The signal also comes when SyncOwn adds, removes or selects tabs, which is no user's
            // click; Syncing() holds those back. An index of -1 means that the bar has no current
            // tab.
            if (Syncing() || index < 0) return;
            // Qt counts tabs from 0 and the model from 1, so index 2 becomes ClickTab(3).
            User([this, index] { m_strip.ClickTab(index + 1); });
        });
    }
    QWidget* Widget() const override { return m_widget; }
    // The outer widget only holds the tab bar and the panel; the arrow keys work on the tab bar,
    // so the focus belongs there.
    QWidget* FocusWidget() const override { return m_tabs; }

protected:
    void SyncOwn() override {
        // New tabs are added empty; the loop below finds their captions different and fills them
        // in.
        if (m_tabs->count() != m_strip.TabCount()) {
            while (m_tabs->count() > 0)
                m_tabs->removeTab(0);
            for (int32_t i = 1; i <= m_strip.TabCount(); ++i)
                m_tabs->addTab(QString());
        }
        for (int32_t i = 1; i <= m_strip.TabCount(); ++i) {
            const ui::Tab& tab = m_strip.TabAt(i);
            const QString caption = ToQt(tab.Caption());
            if (m_tabs->tabText(i - 1) != caption) {
                m_tabs->setTabText(i - 1, caption);
                m_tabs->setTabIcon(i - 1, ImageOf(m_strip.Parent(), m_strip.ImageList(), tab.Image()));
            }
        }
        // The model's tab 3 is Qt's index 2. This comes after the tabs are made because a QTabBar
        // selects the first tab added to it by itself, and the model's choice has to win.
        const int selected = m_strip.SelectedItem() ? m_strip.SelectedItem()->Index() - 1 : -1;
        if (m_tabs->currentIndex() != selected) m_tabs->setCurrentIndex(selected);
    }

private:
    ui::TabStrip& m_strip;
    QWidget* m_widget;
    QTabBar* m_tabs;
    QFrame* m_panel;
};

} // namespace

std::unique_ptr<ControlAdapter> MakeBarAdapter(FormView& view, ui::Control& control, QWidget* parent) {
    if (auto* bar = dynamic_cast<ui::Toolbar*>(&control))
        return std::make_unique<ToolbarAdapter>(view, *bar, parent);
    if (auto* strip = dynamic_cast<ui::TabStrip*>(&control))
        return std::make_unique<TabStripAdapter>(view, *strip, parent);
    return nullptr;
}

} // namespace qzforms
