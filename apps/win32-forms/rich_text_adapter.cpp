// The rich-text box: the system's rich edit control shows the model's
// document (or its plain text) as it is, read-only when the model locks it.
#include <richedit.h>

#include "adapter.h"
#include "adapter_kinds.h"
#include "look.h"
#include "ui/controls/simple_controls.h"

namespace winforms {
namespace {

// The rich edit library stays loaded once loaded: windows of its class may still be going.
const wchar_t* RichEditClass() {
    static const bool loaded = ::LoadLibraryW(L"riched20.dll") != nullptr;
    return loaded ? RICHEDIT_CLASSW : L"EDIT";
}

class RichTextAdapter : public ControlAdapter {
public:
    RichTextAdapter(FormWindow& view, ui::RichTextBox& box, HWND parent)
        : ControlAdapter(view, box, parent), m_box(box) {
        Create(RichEditClass(), ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP | ES_SAVESEL,
               WS_EX_CLIENTEDGE);
    }

protected:
    void SyncOwn() override {
        const bool readOnly = (::GetWindowLongPtrW(m_window, GWL_STYLE) & ES_READONLY) != 0;
        if (readOnly != m_box.Locked()) ::SendMessageW(m_window, EM_SETREADONLY, m_box.Locked(), 0);
        if (m_box.TextRTF() != m_rtf || m_box.Text() != m_text) {
            m_rtf = m_box.TextRTF();
            m_text = m_box.Text();
            if (m_rtf.empty()) {
                ::SetWindowTextW(m_window, Wide(m_text).c_str());
            } else {
                SETTEXTEX how{ST_DEFAULT, CP_ACP};
                ::SendMessageW(m_window, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                               reinterpret_cast<LPARAM>(m_rtf.c_str()));
            }
            m_selStart = -1;
        }
        if (m_box.SelStart() != m_selStart) {
            m_selStart = m_box.SelStart();
            CHARRANGE range{m_selStart, m_selStart};
            ::SendMessageW(m_window, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
            ::SendMessageW(m_window, EM_SCROLLCARET, 0, 0);
        }
    }

private:
    ui::RichTextBox& m_box;
    std::string m_rtf, m_text;
    int32_t m_selStart = -1;
};

} // namespace

std::unique_ptr<ControlAdapter> MakeRichTextAdapter(FormWindow& view, ui::Control& control, HWND parent) {
    if (auto* box = dynamic_cast<ui::RichTextBox*>(&control))
        return std::make_unique<RichTextAdapter>(view, *box, parent);
    return nullptr;
}

} // namespace winforms
