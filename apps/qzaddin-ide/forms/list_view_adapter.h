#pragma once
// The list view in report view as Qt model/view: the table model reads the
// rows straight from the control model, so a list of any length costs no
// widget per row. Clicks on rows and headers are the model's own ItemClick
// and ColumnClick; the marks, the focus row and the sort order shown are
// the model's.
#include <QAbstractTableModel>
#include <QTreeView>
#include <functional>
#include <vector>

#include "adapter.h"
#include "ui/controls/list_view.h"

namespace qzforms {

class ListViewRows : public QAbstractTableModel {
public:
    explicit ListViewRows(ui::ListView& list) : m_list(list) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Takes the model's present rows and columns: a reset when their number changed.
    void Sync(const QPalette& palette);

private:
    ui::ListView& m_list;
    int m_rows = 0, m_columns = 0;
    std::vector<QIcon> m_icons; // the small-icon list, by image number - 1
    std::string m_iconList;
    QColor m_highlight, m_highlightText;
};

// The view: a press on a row is the model's click on it (Ctrl adds to the
// marks of a multi-selection list, Shift marks the rows up to it), the
// arrow keys click the next row, a double click is the model's.
class ListViewWidget : public QTreeView {
public:
    explicit ListViewWidget(QWidget* parent) : QTreeView(parent) {}
    std::function<void(int row, Qt::KeyboardModifiers modifiers)> rowClicked;
    std::function<void(int row)> rowDoubleClicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class ListViewAdapter : public ControlAdapter {
public:
    ListViewAdapter(FormView& view, ui::ListView& list, QWidget* parent);
    QWidget* Widget() const override { return m_widget; }
    ListViewWidget& View() const { return *m_widget; }

protected:
    void SyncOwn() override;

private:
    void ClickRow(int row, Qt::KeyboardModifiers modifiers);

    ui::ListView& m_list;
    ListViewWidget* m_widget;
    ListViewRows m_rows;
    std::vector<int> m_widths;
    int m_focusRow = -2;
    int32_t m_topIndex = -1;
    int m_sort = -2;
};

} // namespace qzforms
