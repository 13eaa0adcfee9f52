/*
 * Sends simulated mouse and key events to the widgets of a shown window, so that tests take the
 * same way through Qt's signals as a user, and reads back what the widgets display. Widgets are
 * found through the view by control name, or as children whose object name is built from it.
 * Clicks on lists, headers and drop-downs go to the viewport, whose coordinates their positions
 * are given in.
 */
#pragma once
// A user's clicks and keys on the widgets of a shown window, and what the
// widgets show, for the on-screen tests.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "form_view.h"

namespace qzforms::test {

template <class W> W* Find(FormView& view, const char* name) {
    // The cast gives null both for an unknown name and for a widget of another class, and the
    // warning is the same for both.
    W* widget = qobject_cast<W*>(view.WidgetOf(name));
    if (!widget) qWarning("no %s widget named %s", W::staticMetaObject.className(), name);
    return widget;
}

// Near the left edge, where check boxes and option buttons have their box.
inline void Click(QWidget* widget, Qt::KeyboardModifiers modifiers = {}) {
    // Eight pixels in, or the middle of a widget narrower than 16: a width of 10 gives 5.
    QTest::mouseClick(widget, Qt::LeftButton, modifiers,
                      QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
}

inline void Click(FormView& view, const char* name) {
    if (QWidget* widget = view.WidgetOf(name)) Click(widget);
}

inline QTreeView* List(FormView& view, const char* name) {
    return Find<QTreeView>(view, name);
}

inline void ClickRow(QTreeView* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    const QModelIndex index = list->model()->index(row, 0);
    // Scrolling comes first, since the rectangle of a row out of view lies outside the viewport
    // and the click would miss it.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
}

inline void DoubleClickRow(QTreeView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

inline void ClickHeader(QTreeView* list, int section) {
    QHeaderView* header = list->header();
    // The position already allows for horizontal scrolling: a section at 100 that is 60 wide is
    // clicked at 130.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

inline QString Cell(QTreeView* list, int row, int column) {
    return list->model()->index(row, column).data().toString();
}

// The row whose first column shows `text` (-1 when none does).
inline int RowOf(QTreeView* list, const QString& text, const QString& second = {}) {
    // A null `second` is not compared, while an empty but non-null one matches only an empty
    // second cell.
    for (int r = 0; r < list->model()->rowCount(); ++r)
        if (Cell(list, r, 0) == text && (second.isNull() || Cell(list, r, 1) == second)) return r;
    return -1;
}

inline void ClickTab(FormView& view, const char* strip, int index) {
    // The tab bar must exist, and `index` counts from 0.
    auto* tabs = view.findChild<QTabBar*>(QString::fromLatin1(strip) + ".tabs");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

inline int CurrentTab(FormView& view, const char* strip) {
    return view.findChild<QTabBar*>(QString::fromLatin1(strip) + ".tabs")->currentIndex();
}

// Opens the drop-down and clicks item `index` in it.
inline void Choose(QComboBox* combo, int index) {
    // The first click opens the list, which lays out the popup; only then does the item have a
    // rectangle to click.
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* popup = combo->view();
    const QModelIndex item = popup->model()->index(index, 0);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(item).center());
}

inline QToolButton* ToolButton(FormView& view, const char* toolbar, const char* key) {
    return view.findChild<QToolButton*>(QString::fromLatin1(toolbar) + "." + key);
}

// Replaces a one-line box's text by typing.
inline void TypeOver(QLineEdit* box, const QString& text) {
    // Ctrl+A selects the old text and the first key typed replaces it, so an empty `text` leaves
    // the box as it was.
    Click(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

inline QString Caption(FormView& view, const char* name) {
    auto* label = Find<QLabel>(view, name);
    return label ? label->text() : QString();
}

// A fresh copy of a folder of projects under the build folder.
inline std::filesystem::path CopyOf(const std::filesystem::path& source, const std::string& name) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side out of each other's copies.
    const fs::path copy = fs::path(QZ_BINARY_DIR) / "forms-tests" /
                          (name + "-" + std::to_string(QCoreApplication::applicationPid()));
    // Removes what an earlier call or run left under the same name, so files deleted from the
    // source do not linger.
    fs::remove_all(copy);
    fs::create_directories(copy.parent_path());
    fs::copy(source, copy, fs::copy_options::recursive);
    return copy;
}

inline std::filesystem::path Examples() {
    return std::filesystem::path(QZ_SOURCE_DIR) / "examples";
}

} // namespace qzforms::test
