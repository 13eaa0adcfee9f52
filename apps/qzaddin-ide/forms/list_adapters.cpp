// Adapters of the drop-down list (combo box) and the list box with check boxes.
#include <algorithm>
#include <cmath>
#include <vector>

#include <QComboBox>
#include <QListWidget>

#include "adapter.h"
#include "adapter_kinds.h"
#include "look.h"
#include "text.h"
#include "ui/controls/list_controls.h"
#include "ui/list_rendering.h"

namespace qzforms {
namespace {

class ComboAdapter : public ControlAdapter {
public:
    ComboAdapter(FormView& view, ui::ComboBox& combo, QWidget* parent)
        : ControlAdapter(view, combo), m_combo(combo), m_widget(new QComboBox(parent)) {
        m_widget->setObjectName(QString::fromStdString(combo.FullName()));
        // activated fires only for a user's choice, not for setCurrentIndex, so SyncOwn cannot
        // echo into the model and no Syncing test is needed here.
        QObject::connect(m_widget, &QComboBox::activated,
                         [this](int index) { User([this, index] { m_combo.Choose(index); }); });
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    void SyncOwn() override {
        std::vector<std::string> items = ui::ItemsOf(m_combo);
        // Refilled only when the texts differ, as clear() also drops the current index.
        if (items != m_items) {
            m_items = std::move(items);
            m_widget->clear();
            for (const std::string& item : m_items)
                m_widget->addItem(ToQt(item));
        }
        // Comes after the refill, because a QComboBox selects the first item added to it by
        // itself. A ListIndex of -1 shows no choice.
        if (m_widget->currentIndex() != m_combo.ListIndex()) m_widget->setCurrentIndex(m_combo.ListIndex());
    }

private:
    ui::ComboBox& m_combo;
    QComboBox* m_widget;
    std::vector<std::string> m_items;
};

// A list whose rows can stand off its border (see the multi-line text box).
class BoxList : public QListWidget {
public:
    using QListWidget::QListWidget;
    using QListWidget::setViewportMargins;
    using QListWidget::viewportMargins;
};

class ListBoxAdapter : public ControlAdapter {
public:
    ListBoxAdapter(FormView& view, ui::ListBox& list, QWidget* parent)
        : ControlAdapter(view, list), m_list(list), m_widget(new BoxList(parent)) {
        m_widget->setObjectName(QString::fromStdString(list.FullName()));
        // At a fractional scale such as 1.25 the rows stand one pixel off the right and bottom
        // border; FitWholeRows counts the bottom margin into the frame.
        if (parent && parent->devicePixelRatioF() != std::floor(parent->devicePixelRatioF()))
            m_widget->setViewportMargins(0, 0, 1, 1);
        m_widget->setUniformItemSizes(true);
        // Also fires when SyncOwn sets a check state; the Syncing test keeps those changes from
        // coming back as clicks.
        QObject::connect(m_widget, &QListWidget::itemChanged, [this](QListWidgetItem* item) {
            if (Syncing()) return;
            const int row = m_widget->row(item);
            const bool checked = item->checkState() == Qt::Checked;
            User([this, row, checked] {
                // ToggleCheck flips the state, so it runs only when the model still differs from
                // the box; otherwise a row already in agreement would be turned back.
                if (m_list.Checked(row) != checked) m_list.ToggleCheck(row);
            });
        });
        QObject::connect(m_widget, &QListWidget::currentRowChanged, [this](int row) {
            // Row -1 is what Qt reports when the list loses its current row, as on clear(); it is
            // no click.
            if (Syncing() || row < 0) return;
            User([this, row] { m_list.ClickItem(row); });
        });
    }
    QWidget* Widget() const override { return m_widget; }

protected:
    void SyncOwn() override {
        std::vector<std::string> items = ui::ItemsOf(m_list);
        const bool checks = m_list.Style() == 1;
        if (items != m_items) {
            m_items = std::move(items);
            m_widget->clear();
            for (const std::string& text : m_items) {
                auto* item = new QListWidgetItem(ToQt(text), m_widget);
                if (checks) {
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    // An item shows a box only once it has a check state, so the flag alone is not
                    // enough. The real state is set in the loop below.
                    item->setCheckState(Qt::Unchecked);
                }
            }
        }
        // Relies on ItemsOf giving one text per model row, since item(i) is null beyond the
        // widget's rows. States are compared on each sync, as they can change while the texts stay
        // the same.
        for (int32_t i = 0; i < m_list.ListCount(); ++i) {
            QListWidgetItem* item = m_widget->item(i);
            if (checks) {
                const Qt::CheckState state = m_list.Checked(i) ? Qt::Checked : Qt::Unchecked;
                if (item->checkState() != state) item->setCheckState(state);
            } else {
                // Without check boxes the model's Checked flag is shown as the row's selection.
                item->setSelected(m_list.Checked(i));
            }
        }
        if (m_widget->currentRow() != m_list.ListIndex()) m_widget->setCurrentRow(m_list.ListIndex());
        FitWholeRows();
    }

private:
    // As the IDE's list boxes are by default (IntegralHeight): the box shrinks
    // to the last row that fits whole, so that no row shows cut.
    void FitWholeRows() {
        // The first row stands for all, as the item sizes are uniform. An empty list has no row
        // height to go by, and the box keeps its present size.
        const int row = m_widget->count() > 0 ? m_widget->sizeHintForRow(0) : 0;
        if (row <= 0) return;
        const int frame = 2 * m_widget->frameWidth() + m_widget->viewportMargins().bottom();
        // Starts from the model's height, not the widget's, so repeated syncs do not shrink the
        // box further. With a model height of 100, a frame of 2 and rows of 17, 98 / 17 gives 5
        // rows and a height of 87. A box too low for one row is made one row high.
        const int rows = std::max(1, (PixelRect(m_list).height() - frame) / row);
        const int height = rows * row + frame;
        if (m_widget->height() != height) m_widget->resize(m_widget->width(), height);
    }

    ui::ListBox& m_list;
    BoxList* m_widget;
    std::vector<std::string> m_items;
};

} // namespace

std::unique_ptr<ControlAdapter> MakeListAdapter(FormView& view, ui::Control& control, QWidget* parent) {
    if (auto* combo = dynamic_cast<ui::ComboBox*>(&control))
        return std::make_unique<ComboAdapter>(view, *combo, parent);
    if (auto* list = dynamic_cast<ui::ListBox*>(&control))
        return std::make_unique<ListBoxAdapter>(view, *list, parent);
    return nullptr;
}

} // namespace qzforms
