#pragma once
// Drop-down lists (combo boxes) and list boxes with check boxes.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/control.h"

namespace ui {

// The items and list index shared by combo boxes and list boxes.
class ItemList {
public:
    int32_t ListCount() const { return static_cast<int32_t>(m_items.size()); }
    // From 0; error 381 ("Invalid property array index") out of range.
    const std::string& List(int32_t index) const;
    int32_t ListIndex() const { return m_listIndex; }

protected:
    void InsertItem(std::string text, int32_t index);
    void EraseItem(int32_t index);
    void ClearItems();
    // True when the index changed; error 380 outside -1 .. ListCount - 1.
    bool ChangeListIndex(int32_t index);

    std::vector<std::string> m_items;
    int32_t m_listIndex = -1;
};

class ComboBox : public Control, public ItemList {
public:
    using Control::Control;
    const char* TypeName() const override { return "ComboBox"; }
    bool CanFocus() const override { return true; }

    // 0 drop-down combo, 1 simple combo, 2 drop-down list (no typing).
    int32_t Style() const { return m_style; }
    void SetStyle(int32_t v) { m_style = v; }

    // At the end, or before `index`.
    void AddItem(std::string text, int32_t index = -1);
    void RemoveItem(int32_t index);
    // Empties the list: no item chosen, no text; raises nothing.
    void Clear();
    // Raises Click when the index changes.
    void SetListIndex(int32_t index);
    // The chosen item's text ("" when none); a typed text in the combo styles.
    std::string Text() const;
    void SetText(std::string text);

    // A user's choice of item `index` from the drop-down.
    bool Choose(int32_t index);

    Event<> OnClick;

private:
    int32_t m_style = 2;
    std::string m_typed;
};

class ListBox : public Control, public ItemList {
public:
    using Control::Control;
    const char* TypeName() const override { return "ListBox"; }
    bool CanFocus() const override { return true; }

    // 0 standard, 1 a check box per item.
    int32_t Style() const { return m_style; }
    void SetStyle(int32_t v) { m_style = v; }

    void AddItem(std::string text, int32_t index = -1);
    void RemoveItem(int32_t index);
    void Clear();
    // Raises Click when the index changes.
    void SetListIndex(int32_t index);
    int32_t TopIndex() const { return m_topIndex; }
    // Error 380 outside the list.
    void SetTopIndex(int32_t index);

    // The item's check (in a check-box list) or selection mark; a change of
    // check raises ItemCheck with the item's index. Error 381 out of range.
    bool Checked(int32_t index) const;
    void SetChecked(int32_t index, bool checked);

    // A user's click on an item's check box: the item becomes current and its check flips.
    bool ToggleCheck(int32_t index);
    // A user's click on an item.
    bool ClickItem(int32_t index);

    Event<> OnClick;
    Event<int32_t> OnItemCheck;

private:
    int32_t m_style = 0;
    int32_t m_topIndex = 0;
    std::vector<char> m_checked;
};

} // namespace ui
