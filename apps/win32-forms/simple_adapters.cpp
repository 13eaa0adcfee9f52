// Adapters of the plain controls: labels, command buttons, check boxes,
// option buttons, text boxes, frames and picture boxes.
#include <algorithm>

#include "adapter.h"
#include "adapter_kinds.h"
#include "gdi_objects.h"
#include "icons.h"
#include "look.h"
#include "screen_windows.h"
#include "ui/controls/simple_controls.h"

namespace winforms {
namespace {

// Sets or clears style bits of a made window; true when they changed.
bool SetStyleBits(HWND window, LONG_PTR bits, LONG_PTR mask) {
    const LONG_PTR old = ::GetWindowLongPtrW(window, GWL_STYLE);
    // Bits outside the mask stay as they are, and what `bits` holds outside it is dropped. A label
    // with SS_NOTIFY and SS_CENTER (0x101), given SS_RIGHT (0x2) under the mask 0x21F, becomes
    // 0x102: the alignment changes and SS_NOTIFY survives.
    const LONG_PTR now = (old & ~mask) | (bits & mask);
    // Syncs run after each user action, so an unchanged style must not cause a repaint.
    if (now == old) return false;
    ::SetWindowLongPtrW(window, GWL_STYLE, now);
    ::InvalidateRect(window, nullptr, TRUE);
    return true;
}

// The caption shown when it differs from the one the window shows.
void SyncText(HWND window, const std::string& text, std::string& shown) {
    // The comparison is with the caption last sent, not with the window's own text, which saves
    // asking the window. `shown` starts empty, so an empty caption sends nothing at the first
    // sync.
    if (text == shown) return;
    shown = text;
    ::SetWindowTextW(window, Wide(text).c_str());
}

class LabelAdapter : public ControlAdapter {
public:
    LabelAdapter(FormWindow& view, ui::Label& label, HWND parent)
        : ControlAdapter(view, label, parent), m_label(label) {
        // Without SS_NOTIFY a static control sends its parent no STN_CLICKED, and Command would
        // have nothing to pass on.
        Create(L"STATIC", SS_NOTIFY | SS_LEFT);
    }
    void Command(int, int code) override {
        if (code == STN_CLICKED) User([this] { m_label.Click(); });
    }

protected:
    bool FillsBackground() const override { return m_label.BackStyle() == 1; }
    void SyncOwn() override {
        SyncText(m_window, m_label.Caption(), m_caption);
        // Model value 1 is right and 2 is centre; any other value falls back to left.
        const LONG_PTR align = m_label.Alignment() == 1   ? SS_RIGHT
                               : m_label.Alignment() == 2 ? SS_CENTER
                                                          : SS_LEFT;
        // A label one line high centres its line, as a caption that fits does.
        const bool oneLine = PixelsY(m_label.Height()) < 2 * LineHeight();
        // With a line height of 13 the limit is 26 pixels: a label 25 high is centred vertically,
        // one 26 high starts at its top. The mask covers the alignment and centring bits together,
        // so a label that grows loses SS_CENTERIMAGE again.
        SetStyleBits(m_window, align | (oneLine ? SS_CENTERIMAGE : 0), SS_TYPEMASK | SS_CENTERIMAGE);
    }

private:
    // Measured once per font: a device context costs a round trip to the window system.
    int LineHeight() {
        HFONT font = m_view.Fonts().Get(m_label.Font());
        // The font handle is the cache key, so a label given another font is measured again at its
        // next sync.
        if (font == m_measured) return m_lineHeight;
        TEXTMETRICW metrics{};
        HDC dc = ::GetDC(m_window);
        // A device context from GetDC does not carry the window's font, so the label's own is
        // selected for measuring, and the old one goes back before the release.
        HGDIOBJ old = ::SelectObject(dc, font);
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_window, dc);
        m_measured = font;
        m_lineHeight = metrics.tmHeight;
        return m_lineHeight;
    }

    // Held by reference: the model's label must outlive this adapter.
    ui::Label& m_label;
    HFONT m_measured = nullptr;
    int m_lineHeight = 0;
    std::string m_caption;
};

class ButtonAdapter : public ControlAdapter {
public:
    ButtonAdapter(FormWindow& view, ui::CommandButton& button, HWND parent)
        : ControlAdapter(view, button, parent), m_button(button) {
        Create(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
    }
    void Command(int, int code) override {
        if (code == BN_CLICKED) User([this] { m_button.Click(); });
    }

protected:
    void SyncOwn() override {
        SyncText(m_window, m_button.Caption(), m_caption);
        const LONG_PTR kind = m_button.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // The kind is read back from the window, not remembered, so a style changed from elsewhere
        // is put right at the next sync. The mask leaves out bits such as WS_TABSTOP, which would
        // make the comparison fail each time.
        if ((::GetWindowLongPtrW(m_window, GWL_STYLE) & BS_TYPEMASK) != kind)
            ::SendMessageW(m_window, BM_SETSTYLE, static_cast<WPARAM>(kind), TRUE);
    }

private:
    ui::CommandButton& m_button;
    std::string m_caption;
};

class CheckBoxAdapter : public ControlAdapter {
public:
    CheckBoxAdapter(FormWindow& view, ui::CheckBox& box, HWND parent)
        : ControlAdapter(view, box, parent), m_box(box) {
        // Not an automatic box: the model decides what a click makes of the value.
        Create(L"BUTTON", BS_3STATE | WS_TABSTOP);
    }
    void Command(int, int code) override {
        // The click goes to the model alone; BS_3STATE leaves the mark as it was until SyncOwn
        // sets it from the new value.
        if (code == BN_CLICKED) User([this] { m_box.Click(); });
    }

protected:
    void SyncOwn() override {
        SyncText(m_window, m_box.Caption(), m_caption);
        // Value 2 is the greyed mark; anything other than 1 and 2 shows as unchecked.
        const WPARAM state = m_box.Value() == 1   ? BST_CHECKED
                             : m_box.Value() == 2 ? BST_INDETERMINATE
                                                  : BST_UNCHECKED;
        // Asking first avoids redrawing a box whose mark is already right.
        if (static_cast<WPARAM>(::SendMessageW(m_window, BM_GETCHECK, 0, 0)) != state)
            ::SendMessageW(m_window, BM_SETCHECK, state, 0);
    }

private:
    ui::CheckBox& m_box;
    std::string m_caption;
};

class OptionAdapter : public ControlAdapter {
public:
    OptionAdapter(FormWindow& view, ui::OptionButton& option, HWND parent)
        : ControlAdapter(view, option, parent), m_option(option) {
        // The model clears the other options of the container itself.
        Create(L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP);
    }
    void Command(int, int code) override {
        if (code == BN_CLICKED) User([this] { m_option.Click(); });
    }

protected:
    void SyncOwn() override {
        SyncText(m_window, m_option.Caption(), m_caption);
        // An option that the model clears because another was chosen loses its dot here, at its
        // own sync.
        const WPARAM state = m_option.Value() ? BST_CHECKED : BST_UNCHECKED;
        if (static_cast<WPARAM>(::SendMessageW(m_window, BM_GETCHECK, 0, 0)) != state)
            ::SendMessageW(m_window, BM_SETCHECK, state, 0);
    }

private:
    ui::OptionButton& m_option;
    std::string m_caption;
};

// Both kinds of text box; a multi-line one keeps CR LF, as the edit control does.
class TextBoxAdapter : public ControlAdapter {
public:
    TextBoxAdapter(FormWindow& view, ui::TextBox& box, HWND parent)
        : ControlAdapter(view, box, parent), m_box(box) {
        // The style is settled once, when the window is made: MultiLine and ScrollBars are not
        // looked at again in SyncOwn.
        DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
        if (box.MultiLine()) {
            // Bit 1 is the horizontal bar and bit 2 the vertical one, so 3 gives both and 0 gives
            // a wrapping box without bars.
            const int32_t bars = box.ScrollBars();
            // Without a horizontal bar the lines wrap at the box's width.
            style = WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL |
                    ((bars & 1) ? WS_HSCROLL | ES_AUTOHSCROLL : 0) | ((bars & 2) ? WS_VSCROLL : 0);
        }
        Create(L"EDIT", style, WS_EX_CLIENTEDGE);
    }
    void Command(int, int code) override {
        if (code != EN_CHANGE) return;
        User([this] {
            m_box.SetText(WindowText(m_window));
            DWORD start = 0, end = 0;
            ::SendMessageW(m_window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                           reinterpret_cast<LPARAM>(&end));
            // After typing the selection is empty, so its start is the caret's position; the end
            // is fetched too but not passed on.
            m_box.SetSelStart(static_cast<int32_t>(start));
            // The model's text and selection are noted as already shown. Otherwise the next sync
            // would write the text back into the window and move the caret under the user's
            // typing.
            m_text = m_box.Text();
            m_selStart = m_box.SelStart();
            m_selLength = m_box.SelLength();
        });
    }

protected:
    bool FillsBackground() const override { return true; }
    void SyncOwn() override {
        // The edit control keeps its read-only state in its style, so no field is needed to
        // remember it.
        const bool readOnly = (::GetWindowLongPtrW(m_window, GWL_STYLE) & ES_READONLY) != 0;
        if (readOnly != m_box.Locked()) ::SendMessageW(m_window, EM_SETREADONLY, m_box.Locked(), 0);
        if (m_box.Text() != m_text) {
            // Noted before the window is written: setting the text of a single-line edit control
            // sends EN_CHANGE at once, and a sync run from inside that notification should find
            // the texts equal.
            m_text = m_box.Text();
            ::SetWindowTextW(m_window, Wide(m_text).c_str());
            // New text puts the edit control's caret back at the start. With -1 here the
            // comparison below differs for any position from 0 up, so the model's selection is
            // sent again.
            m_selStart = m_selLength = -1;
        }
        // Compared with the model's last known selection, not the window's, so a selection the
        // user makes with the mouse is not undone by a sync. SelStart 3 with SelLength 4 selects
        // from 3 up to, but not including, 7.
        if (m_box.SelStart() != m_selStart || m_box.SelLength() != m_selLength) {
            m_selStart = m_box.SelStart();
            m_selLength = m_box.SelLength();
            ::SendMessageW(m_window, EM_SETSEL, static_cast<WPARAM>(m_selStart),
                           static_cast<LPARAM>(m_selStart + m_selLength));
        }
    }

private:
    ui::TextBox& m_box;
    std::string m_text;
    // The start value -1 makes the first sync send the selection.
    int32_t m_selStart = -1, m_selLength = -1;
};

// Frames and picture boxes are panels that hold their controls; their
// window procedure is the form's, which passes their children's
// notifications on and asks the adapter to paint.
HWND MakePanel(ControlAdapter& adapter, HWND window) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&adapter));
    return window;
}

// A frame with a border draws the etched line of a group box with its caption
// behind its controls; one without is a plain area (the pages, the progress bars).
class FrameAdapter : public ControlAdapter {
public:
    FrameAdapter(FormWindow& view, ui::Frame& frame, HWND parent)
        : ControlAdapter(view, frame, parent), m_frame(frame) {
        // WS_CLIPCHILDREN keeps the panel's painting off its controls, and WS_EX_CONTROLPARENT
        // lets the Tab key reach them. MakePanel stores the adapter's pointer after Create
        // returns, so messages sent during creation come before it; from then on the adapter must
        // stay at its address while the window lives.
        MakePanel(*this, Create(FormWindow::PanelClass(), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT));
    }
    void Paint(HDC dc, const RECT&) override {
        if (m_frame.BorderStyle() == 0) return;
        RECT area{};
        ::GetClientRect(m_window, &area);
        HGDIOBJ old = ::SelectObject(dc, m_view.Fonts().Get(m_frame.Font()));
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        RECT line = area;
        // The edge starts half a text line down, level with the middle of the caption: with a text
        // height of 16 it is drawn from 8, while the caption fills 0 to 16.
        line.top += metrics.tmHeight / 2;
        ::DrawEdge(dc, &line, EDGE_ETCHED, BF_RECT);
        const std::wstring caption = Wide(m_frame.Caption());
        if (!caption.empty()) {
            // The caption is drawn after the edge and with an opaque background in the button
            // colour, which makes the gap in the line. It is inset 6 pixels on both sides to leave
            // the corners visible.
            RECT text{area.left + 6, area.top, area.right - 6, area.top + metrics.tmHeight};
            ::SetBkMode(dc, OPAQUE);
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            ::SetTextColor(dc, IsSystemColor(m_frame.ForeColor()) ? ::GetSysColor(COLOR_BTNTEXT)
                                                                  : ColorOf(m_frame.ForeColor()));
            ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                        DT_SINGLELINE | DT_LEFT);
        }
        ::SelectObject(dc, old);
    }

protected:
    bool FillsBackground() const override { return true; }
    void SyncOwn() override {
        // The caption exists just as painted pixels, not as window text, so a change needs a
        // repaint of the panel.
        if (m_frame.Caption() == m_caption) return;
        m_caption = m_frame.Caption();
        ::InvalidateRect(m_window, nullptr, TRUE);
    }

private:
    ui::Frame& m_frame;
    std::string m_caption;
};

class PictureAdapter : public ControlAdapter {
public:
    PictureAdapter(FormWindow& view, ui::PictureBox& picture, HWND parent)
        : ControlAdapter(view, picture, parent), m_picture(picture) {
        MakePanel(*this, Create(FormWindow::PanelClass(),
                                WS_CLIPCHILDREN | (picture.TabStop() ? WS_TABSTOP : 0), WS_EX_CONTROLPARENT));
    }
    // The adapter owns the bitmap: it goes here, or in SyncOwn when another takes its place.
    ~PictureAdapter() override { GdiDelete(m_bitmap); }
    void Paint(HDC dc, const RECT&) override {
        RECT area{};
        ::GetClientRect(m_window, &area);
        // BF_ADJUST shrinks `area` to the inside of the edge, so the icon is centred in what is
        // left.
        if (m_picture.BorderStyle() != 0) ::DrawEdge(dc, &area, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        if (!m_bitmap) return;
        HDC memory = GdiMade(::CreateCompatibleDC(dc));
        // The bitmap must be selected out again before the context goes, since GDI does not delete
        // a bitmap that is still selected into one.
        HGDIOBJ old = ::SelectObject(memory, m_bitmap);
        // The constant alpha of 255 leaves the transparency to the bitmap's own pixels, whose
        // colours AC_SRC_ALPHA expects to be premultiplied.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const int x = (area.left + area.right - m_size) / 2, y = (area.top + area.bottom - m_size) / 2;
        ::GdiAlphaBlend(dc, x, y, m_size, m_size, memory, 0, 0, m_size, m_size, blend);
        ::SelectObject(memory, old);
        if (::DeleteDC(memory)) NoteGdiDeleted();
    }

protected:
    bool FillsBackground() const override { return true; }
    void SyncOwn() override {
        const RECT rect = PixelRect(m_picture);
        // Four fifths of the shorter side: a panel of 40 by 50 pixels gets an icon of 32. The
        // lower limit of 1 covers a panel with no area.
        const int size =
            std::max<int>(1, std::min<int>(rect.right - rect.left, rect.bottom - rect.top) * 4 / 5);
        // m_size starts at 0 and `size` is at least 1, so the first sync gets past this test even
        // for an empty picture name.
        if (m_picture.Picture() == m_shown && size == m_size) return;
        m_shown = m_picture.Picture();
        m_size = size;
        GdiDelete(m_bitmap);
        // A name without an icon leaves the bitmap null, and Paint then stops after the border.
        m_bitmap = HasIcon(m_shown) ? IconBitmap(m_shown, size) : nullptr;
        ::InvalidateRect(m_window, nullptr, TRUE);
    }

private:
    ui::PictureBox& m_picture;
    std::string m_shown;
    int m_size = 0;
    HBITMAP m_bitmap = nullptr;
};

} // namespace

// The first cast that succeeds decides, so a control class derived from another one listed here
// would have to be tested before its base.
std::unique_ptr<ControlAdapter> MakeSimpleAdapter(FormWindow& view, ui::Control& control, HWND parent) {
    if (auto* label = dynamic_cast<ui::Label*>(&control))
        return std::make_unique<LabelAdapter>(view, *label, parent);
    if (auto* button = dynamic_cast<ui::CommandButton*>(&control))
        return std::make_unique<ButtonAdapter>(view, *button, parent);
    if (auto* box = dynamic_cast<ui::CheckBox*>(&control))
        return std::make_unique<CheckBoxAdapter>(view, *box, parent);
    if (auto* option = dynamic_cast<ui::OptionButton*>(&control))
        return std::make_unique<OptionAdapter>(view, *option, parent);
    if (auto* text = dynamic_cast<ui::TextBox*>(&control))
        return std::make_unique<TextBoxAdapter>(view, *text, parent);
    if (auto* frame = dynamic_cast<ui::Frame*>(&control))
        return std::make_unique<FrameAdapter>(view, *frame, parent);
    if (auto* picture = dynamic_cast<ui::PictureBox*>(&control))
        return std::make_unique<PictureAdapter>(view, *picture, parent);
    // Not one of the plain kinds: the caller has to handle null.
    return nullptr;
}

} // namespace winforms
