/*
 * Keeps the items, the current index and, for list boxes, a check mark per item. ItemList does the
 * range checks and index upkeep without raising events; ComboBox and ListBox add their own state
 * and raise Click when ChangeListIndex reports a change. The user actions Choose, ToggleCheck and
 * ClickItem first test that the control can be reached, then take the focus and use the same
 * setters as code does.
 */
#include "ui/controls/list_controls.h"

#include "errors/vb_error.h"

namespace ui {
namespace {

constexpr int32_t kInvalidArrayIndex = 381;

[[noreturn]] void BadIndex() {
    vb::Raise(kInvalidArrayIndex, "Invalid property array index");
}

} // namespace

const std::string& ItemList::List(int32_t index) const {
    if (index < 0 || index >= ListCount()) BadIndex();
    return m_items[static_cast<size_t>(index)];
}

void ItemList::InsertItem(std::string text, int32_t index) {
    if (index < -1 || index > ListCount()) vb::Raise(vb::errnum::InvalidCall);
    if (index == -1) index = ListCount();
    m_items.insert(m_items.begin() + index, std::move(text));
    // Keeps the same item current: with item 1 chosen, an insertion at 0 makes it 2. An appended
    // item never shifts the index, nor does an insertion when none is chosen.
    if (m_listIndex >= index) ++m_listIndex;
}

void ItemList::EraseItem(int32_t index) {
    if (index < 0 || index >= ListCount()) vb::Raise(vb::errnum::InvalidCall);
    m_items.erase(m_items.begin() + index);
    // Removing the current item leaves none chosen; removing one before it moves the index down,
    // so 2 becomes 1. Neither raises Click.
    if (m_listIndex == index)
        m_listIndex = -1;
    else if (m_listIndex > index)
        --m_listIndex;
}

void ItemList::ClearItems() {
    m_items.clear();
    m_listIndex = -1;
}

bool ItemList::ChangeListIndex(int32_t index) {
    if (index < -1 || index >= ListCount()) vb::Raise(uierr::InvalidPropertyValue);
    // Setting the same index again counts as no change, so the callers raise no Click.
    if (index == m_listIndex) return false;
    m_listIndex = index;
    return true;
}

// --- ComboBox

void ComboBox::AddItem(std::string text, int32_t index) {
    InsertItem(std::move(text), index);
}
void ComboBox::RemoveItem(int32_t index) {
    EraseItem(index);
}

void ComboBox::Clear() {
    ClearItems();
    m_typed.clear();
}

void ComboBox::SetListIndex(int32_t index) {
    if (ChangeListIndex(index)) {
        // A chosen item replaces typed text, which must not reappear once the index returns to -1.
        m_typed.clear();
        Raise(OnClick);
    }
}

std::string ComboBox::Text() const {
    if (m_listIndex >= 0) return m_items[static_cast<size_t>(m_listIndex)];
    return m_style == 2 ? std::string() : m_typed;
}

void ComboBox::SetText(std::string text) {
    if (m_style == 2) {
        // A drop-down list takes only the text of one of its items.
        for (int32_t i = 0; i < ListCount(); ++i)
            if (m_items[static_cast<size_t>(i)] == text) return SetListIndex(i);
        vb::Raise(383, "'Text' property is read-only");
    }
    // Typed text chooses no item, even if it equals one, and raises no Click.
    m_listIndex = -1;
    m_typed = std::move(text);
}

bool ComboBox::Choose(int32_t index) {
    if (!CanInteract()) return false;
    TakeUserFocus();
    SetListIndex(index);
    return true;
}

// --- ListBox

void ListBox::AddItem(std::string text, int32_t index) {
    // Worked out before the insertion, when ListCount is still the old end. InsertItem also
    // rejects a bad index before the marks are touched, so items and marks stay in step.
    const int32_t at = index == -1 ? ListCount() : index;
    InsertItem(std::move(text), index);
    m_checked.insert(m_checked.begin() + at, 0);
}

void ListBox::RemoveItem(int32_t index) {
    EraseItem(index);
    m_checked.erase(m_checked.begin() + index);
    // Keeps the top inside the shorter list: with three items and top 2, a removal makes it 1. An
    // emptied list gets 0.
    if (m_topIndex >= ListCount()) m_topIndex = ListCount() > 0 ? ListCount() - 1 : 0;
}

void ListBox::Clear() {
    ClearItems();
    m_checked.clear();
    m_topIndex = 0;
}

void ListBox::SetListIndex(int32_t index) {
    if (ChangeListIndex(index)) Raise(OnClick);
}

void ListBox::SetTopIndex(int32_t index) {
    // Zero is accepted even for an empty list, matching the value Clear leaves.
    if (index < 0 || (index >= ListCount() && index != 0)) vb::Raise(uierr::InvalidPropertyValue);
    m_topIndex = index;
}

bool ListBox::Checked(int32_t index) const {
    if (index < 0 || index >= ListCount()) BadIndex();
    return m_checked[static_cast<size_t>(index)] != 0;
}

void ListBox::SetChecked(int32_t index, bool checked) {
    if (index < 0 || index >= ListCount()) BadIndex();
    char& mark = m_checked[static_cast<size_t>(index)];
    if ((mark != 0) == checked) return;
    mark = checked ? 1 : 0;
    // A standard list stores the mark silently, as it stands for selection there.
    if (m_style == 1) Raise(OnItemCheck, index);
}

bool ListBox::ToggleCheck(int32_t index) {
    if (!CanInteract()) return false;
    TakeUserFocus();
    // Made current first, so a Click comes before the ItemCheck.
    SetListIndex(index);
    SetChecked(index, !Checked(index));
    return true;
}

bool ListBox::ClickItem(int32_t index) {
    if (!CanInteract()) return false;
    TakeUserFocus();
    SetListIndex(index);
    return true;
}

} // namespace ui
