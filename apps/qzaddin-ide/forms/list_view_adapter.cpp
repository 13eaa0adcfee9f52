/*
 * Shows a model list in a QTreeView that reads its rows from the model as it paints. Input goes
 * from ListViewWidget through its two callbacks to ListViewAdapter, which runs it on the model
 * inside User; SyncOwn then brings widths, sort mark, focus and scroll position back. Qt's own
 * selection is off, and marked rows are painted from each item's Selected flag. Qt counts from 0
 * while Item and Column count from 1, hence the shifts by one.
 */
#include "list_view_adapter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "adapter_kinds.h"
#include "look.h"
#include "text.h"
#include "ui/controls/form.h"
#include "ui/list_rendering.h"

namespace qzforms {

QVariant ListViewRows::data(const QModelIndex& index, int role) const {
    const int row = index.row(), column = index.column();
    // Qt may ask between a change of the model and the next sync.
    if (row < 0 || row >= m_list.ItemCount() || column >= m_list.ColumnCount()) return {};
    const ui::ListItem& item = m_list.Item(row + 1);
    switch (role) {
    case Qt::DisplayRole:
        return ToQt(column == 0 ? item.Text() : item.SubItem(column));
    case Qt::DecorationRole:
        // Image numbers start at 1. Zero, or a number beyond the loaded icons, shows no icon.
        if (column == 0 && item.SmallIcon() > 0 && static_cast<size_t>(item.SmallIcon()) <= m_icons.size())
            return m_icons[static_cast<size_t>(item.SmallIcon() - 1)];
        return {};
    case Qt::BackgroundRole:
        // Without FullRowSelect only the first column carries the mark; the text colour below
        // follows the same test.
        if (item.Selected() && (column == 0 || m_list.FullRowSelect())) return m_highlight;
        return {};
    case Qt::ForegroundRole:
        if (item.Selected() && (column == 0 || m_list.FullRowSelect())) return m_highlightText;
        return {};
    case Qt::TextAlignmentRole: {
        const int32_t alignment = m_list.Column(column + 1).Alignment();
        const Qt::Alignment horizontal = alignment == 1   ? Qt::AlignRight
                                         : alignment == 2 ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant ListViewRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_list.ColumnCount())
        return {};
    return ToQt(m_list.Column(section + 1).Text());
}

// Colours and icons are taken before the counts are compared, so they are fresh even when no reset
// follows. The icons are reloaded only when the name of the image list changes.
void ListViewRows::Sync(const QPalette& palette) {
    m_highlight = palette.color(QPalette::Highlight);
    m_highlightText = palette.color(QPalette::HighlightedText);
    if (m_list.SmallIcons() != m_iconList) {
        m_iconList = m_list.SmallIcons();
        m_icons.clear();
        // Tries numbers from 1 until an image is null, so a gap ends the list and m_icons[n - 1]
        // is always image n.
        for (int32_t i = 1; !ImageOf(m_list.Parent(), m_iconList, i).isNull(); ++i)
            m_icons.push_back(ImageOf(m_list.Parent(), m_iconList, i));
    }
    // rowCount and columnCount answer from these stored counts, so they may change only between
    // beginResetModel and endResetModel, or the view would hold indexes to rows that are gone.
    if (m_rows != m_list.ItemCount() || m_columns != m_list.ColumnCount()) {
        beginResetModel();
        m_rows = m_list.ItemCount();
        m_columns = m_list.ColumnCount();
        endResetModel();
        return;
    }
    // The view reads the rows and the header as it paints them: repainting
    // what is in view is enough. Change signals cost the view a layout of
    // every row (the header's too), so a click would cost the list's length.
}

// The base class is not called, so Qt moves neither the current row nor a selection: the model
// decides, and the next sync shows it. A press of another button, or beside the rows, only takes
// the focus.
void ListViewWidget::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    if (index.isValid() && event->button() == Qt::LeftButton && rowClicked)
        rowClicked(index.row(), event->modifiers());
}

// Qt delivers the first press of a double click as an ordinary press, so the model sees a click on
// the row before this.
void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && rowDoubleClicked) rowDoubleClicked(index.row());
}

void ListViewWidget::keyPressEvent(QKeyEvent* event) {
    const int rows = model() ? model()->rowCount() : 0;
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    // One row less than fit, so a row of the old page stays in view: 170 pixels with rows of 17
    // give 9. An empty list has a row hint of -1, which the inner max keeps out of the division.
    const int page = std::max(1, viewport()->height() / std::max(1, sizeHintForRow(0)) - 1);
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current - 1;
        break;
    case Qt::Key_Down:
        target = current + 1;
        break;
    case Qt::Key_PageUp:
        target = std::max(0, current - page);
        break;
    case Qt::Key_PageDown:
        target = std::min(rows - 1, current + page);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = rows - 1;
        break;
    default:
        QTreeView::keyPressEvent(event);
        return;
    }
    // Targets outside the list are dropped here: with no current row (-1) Down goes to row 0 and
    // Up to -2, which does nothing, as does End in an empty list. Only Shift is passed on, so Ctrl
    // with an arrow acts as a plain click.
    if (target >= 0 && target < rows && target != current && rowClicked)
        rowClicked(target, event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

ListViewAdapter::ListViewAdapter(FormView& view, ui::ListView& list, QWidget* parent)
    : ControlAdapter(view, list), m_list(list), m_widget(new ListViewWidget(parent)), m_rows(list) {
    m_widget->setObjectName(QString::fromStdString(list.FullName()));
    m_widget->setRootIsDecorated(false);
    m_widget->setItemsExpandable(false);
    // Lets the view measure one row instead of each, which keeps long lists cheap.
    m_widget->setUniformRowHeights(true);
    m_widget->setSelectionMode(QAbstractItemView::NoSelection);
    m_widget->setAllColumnsShowFocus(true);
    m_widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_widget->setIconSize(QSize(16, 16));
    // The view does not take ownership; the rows are a member of this adapter.
    m_widget->setModel(&m_rows);
    QHeaderView* header = m_widget->header();
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setSortIndicatorShown(false);
    QObject::connect(header, &QHeaderView::sectionClicked,
                     [this](int section) { User([this, section] { m_list.ClickColumn(section + 1); }); });
    // Takes a dragged width into the model; the widths SyncOwn sets are filtered out by Syncing.
    // It is written without User, so a drag does not sync the windows at each step, and m_widths
    // is updated to match.
    QObject::connect(header, &QHeaderView::sectionResized, [this](int section, int, int pixels) {
        if (Syncing() || section >= m_list.ColumnCount()) return;
        m_list.Column(section + 1).SetWidth(TwipsX(pixels));
        if (static_cast<size_t>(section) < m_widths.size()) m_widths[static_cast<size_t>(section)] = pixels;
    });
    m_widget->rowClicked = [this](int row, Qt::KeyboardModifiers modifiers) { ClickRow(row, modifiers); };
    m_widget->rowDoubleClicked = [this](int row) {
        User([this, row] {
            // The view's row count dates from the last sync, so the row is checked against the
            // model's present count.
            if (row < m_list.ItemCount()) m_list.DblClickItem(m_list.Item(row + 1));
        });
    };
}

void ListViewAdapter::ClickRow(int row, Qt::KeyboardModifiers modifiers) {
    User([this, row, modifiers] {
        ui::ClickListRow(m_list, row, modifiers.testFlag(Qt::ControlModifier),
                         modifiers.testFlag(Qt::ShiftModifier));
    });
}

// The rows must be synced first: a reset drops the view's current index, and the indexes made
// below are valid only within the new counts. The viewport updates are needed because the rows
// send no change signals.
void ListViewAdapter::SyncOwn() {
    m_rows.Sync(m_widget->palette());
    m_widget->viewport()->update();
    QHeaderView* header = m_widget->header();
    header->viewport()->update();
    // New columns start at -1, so they differ from their model width and get sized below.
    m_widths.resize(static_cast<size_t>(m_list.ColumnCount()), -1);
    for (int32_t c = 1; c <= m_list.ColumnCount(); ++c) {
        const int pixels = PixelsX(m_list.Column(c).Width());
        // The header's real size is compared as well as the remembered one, so a width changed
        // elsewhere is put back too.
        if (m_widths[static_cast<size_t>(c - 1)] != pixels || header->sectionSize(c - 1) != pixels) {
            m_widths[static_cast<size_t>(c - 1)] = pixels;
            header->resizeSection(c - 1, pixels);
        }
    }
    // Packs key and order into one number to compare: key 2 with order 1 gives 5, unsorted gives
    // -1. m_sort starts at -2, so the first sync sets the header in either case.
    const int sort = m_list.Sorted() ? m_list.SortKey() * 2 + m_list.SortOrder() : -1;
    if (sort != m_sort) {
        m_sort = sort;
        header->setSortIndicatorShown(sort >= 0);
        if (sort >= 0)
            header->setSortIndicator(m_list.SortKey(),
                                     m_list.SortOrder() == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    const int focusRow = m_list.SelectedItem() ? m_list.SelectedItem()->Index() - 1 : -1;
    const QModelIndex focus = focusRow >= 0 ? m_rows.index(focusRow, 0) : QModelIndex();
    // NoUpdate moves the focus row without touching a selection.
    if (m_widget->currentIndex() != focus)
        m_widget->selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    // Scrolls only when the model's top row or focus row has changed, so a user's own scrolling
    // survives other syncs. A changed top row within the list goes first; otherwise the focus row
    // is brought into view.
    if (m_list.TopIndex() != m_topIndex || focusRow != m_focusRow) {
        if (m_list.TopIndex() != m_topIndex && m_list.TopIndex() >= 1 &&
            m_list.TopIndex() <= m_list.ItemCount())
            m_widget->scrollTo(m_rows.index(m_list.TopIndex() - 1, 0), QAbstractItemView::PositionAtTop);
        else if (focus.isValid())
            m_widget->scrollTo(focus, QAbstractItemView::EnsureVisible);
        m_topIndex = m_list.TopIndex();
        m_focusRow = focusRow;
    }
}

std::unique_ptr<ControlAdapter> MakeListViewAdapter(FormView& view, ui::Control& control, QWidget* parent) {
    if (auto* list = dynamic_cast<ui::ListView*>(&control))
        return std::make_unique<ListViewAdapter>(view, *list, parent);
    return nullptr;
}

} // namespace qzforms
