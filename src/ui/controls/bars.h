#pragma once
// Toolbars with image-numbered buttons, and tab strips.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/control.h"

namespace ui {

class ToolbarButton {
public:
    int32_t Index() const { return m_index; } // from 1
    const std::string& Key() const { return m_key; }
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string v) { m_caption = std::move(v); }
    // Image number in the toolbar's image list.
    int32_t Image() const { return m_image; }
    void SetImage(int32_t v) { m_image = v; }
    // 0 default, 1 check, 2 button group, 3 separator, 4 placeholder.
    int32_t Style() const { return m_style; }
    void SetStyle(int32_t v) { m_style = v; }
    const std::string& ToolTipText() const { return m_toolTip; }
    void SetToolTipText(std::string v) { m_toolTip = std::move(v); }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v) { m_enabled = v; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }

private:
    friend class Toolbar;
    int32_t m_index = 0;
    std::string m_key, m_caption;
    int32_t m_image = 0;
    int32_t m_style = 0;
    std::string m_toolTip;
    bool m_enabled = true, m_visible = true;
};

class Toolbar : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "Toolbar"; }

    ToolbarButton& AddButton(std::string key, std::string caption, int32_t image, int32_t style = 0);
    int32_t ButtonCount() const { return static_cast<int32_t>(m_buttons.size()); }
    // From 1; error 35600 out of range.
    ToolbarButton& Button(int32_t index) const;

    // 0 standard, 1 flat.
    int32_t Style() const { return m_style; }
    void SetStyle(int32_t v) { m_style = v; }
    // The style bits of the native toolbar window inside the control (2048 flat).
    int32_t NativeStyle() const { return m_nativeStyle; }
    void SetNativeStyle(int32_t bits) { m_nativeStyle = bits; }
    bool Flat() const { return m_style == 1 || (m_nativeStyle & 2048) != 0; }
    // In twips; the toolkit widens a button to fit its image and caption.
    int32_t ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int32_t v) { m_buttonWidth = v; }
    const std::string& ImageList() const { return m_imageList; }
    void SetImageList(std::string v) { m_imageList = std::move(v); }

    // A user's click on button `index` (from 1): raises ButtonClick when it is enabled and visible.
    bool ClickButton(int32_t index);

    Event<ToolbarButton&> OnButtonClick;

private:
    std::vector<std::unique_ptr<ToolbarButton>> m_buttons;
    int32_t m_style = 0;
    int32_t m_nativeStyle = 0x0100; // tool tips
    int32_t m_buttonWidth = 345;
    std::string m_imageList;
};

class Tab {
public:
    int32_t Index() const { return m_index; } // from 1
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string v) { m_caption = std::move(v); }
    const std::string& Key() const { return m_key; }
    int32_t Image() const { return m_image; }
    void SetImage(int32_t v) { m_image = v; }

private:
    friend class TabStrip;
    int32_t m_index = 0;
    std::string m_caption, m_key;
    int32_t m_image = 0;
};

class TabStrip : public Control {
public:
    using Control::Control;
    const char* TypeName() const override { return "TabStrip"; }
    bool CanFocus() const override { return true; }

    // The first tab added is selected.
    Tab& AddTab(std::string caption, std::string key = {}, int32_t image = 0);
    int32_t TabCount() const { return static_cast<int32_t>(m_tabs.size()); }
    // From 1; error 35600 out of range.
    Tab& TabAt(int32_t index) const;
    Tab* SelectedItem() const { return m_selected; }
    // Selecting from code raises Click, as a user's click does.
    void SelectTab(int32_t index);
    const std::string& ImageList() const { return m_imageList; }
    void SetImageList(std::string v) { m_imageList = std::move(v); }

    bool ClickTab(int32_t index);

    Event<> OnClick;

private:
    std::vector<std::unique_ptr<Tab>> m_tabs;
    Tab* m_selected = nullptr;
    std::string m_imageList;
};

} // namespace ui
