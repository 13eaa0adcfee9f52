/*
 * Shows a ui::Form as a Win32 window and keeps the two in step in both directions. The constructor
 * makes the window and, through Build, the adapters of its controls; Sync then copies the model's
 * state to them. The window procedure finds the FormWindow through the root window's user data and
 * passes messages to Handle, which gives them to adapters or turns them into model actions run
 * through User. m_syncing marks changes that come from the model, so that the size and focus
 * messages they cause are not taken for a user's.
 */
#include "form_window.h"

#include <algorithm>

#include "adapter.h"
#include "errors/vb_error.h"
#include "platform/wide.h"
#include "screen_windows.h"
#include "ui/controls/controls.h"

namespace winforms {
namespace {

// The form object of a form window, and the adapter of a panel, ride in the window's user data.
template <class T> T* UserData(HWND window) {
    return reinterpret_cast<T*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The caption of a control that can carry an access key.
const std::string* CaptionOf(const ui::Control& control) {
    if (auto* label = dynamic_cast<const ui::Label*>(&control)) return &label->Caption();
    if (auto* button = dynamic_cast<const ui::CommandButton*>(&control)) return &button->Caption();
    if (auto* box = dynamic_cast<const ui::CheckBox*>(&control)) return &box->Caption();
    if (auto* option = dynamic_cast<const ui::OptionButton*>(&control)) return &option->Caption();
    if (auto* frame = dynamic_cast<const ui::Frame*>(&control)) return &frame->Caption();
    return nullptr;
}

wchar_t Upper(wchar_t letter) {
    wchar_t text[2] = {letter, 0};
    ::CharUpperW(text);
    return text[0];
}

// The letter after the caption's "&" ("&&" is a plain ampersand); 0 for none.
wchar_t AccessKeyOf(const std::string& caption) {
    // Stopping one short of the end ignores a trailing "&" and copes with an empty caption. In "A
    // && &B" the pair at index 2 is skipped whole, and the "&" at index 5 yields 'B'.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        const std::wstring letter = Wide(caption.substr(i + 1, 1));
        return letter.empty() ? 0 : Upper(letter[0]);
    }
    return 0;
}

// True for a multi-line edit field that takes Enter as a new line; PreTranslate then leaves the
// key to the field.
bool WantsReturn(HWND window) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    return _wcsicmp(name, L"Edit") == 0 && (style & ES_MULTILINE) && (style & ES_WANTRETURN);
}

// Climbs the parents, since in an editable combo box the keys go to its inner edit field. An open
// list keeps Enter and Esc for itself.
bool DroppedDown(HWND window) {
    for (HWND w = window; w; w = ::GetParent(w)) {
        wchar_t name[16] = {};
        ::GetClassNameW(w, name, 16);
        if (_wcsicmp(name, L"ComboBox") == 0) return ::SendMessageW(w, CB_GETDROPPEDSTATE, 0, 0) != 0;
    }
    return false;
}

} // namespace

const wchar_t* FormWindow::FormClass() {
    return L"qzAddInForm";
}
const wchar_t* FormWindow::PanelClass() {
    return L"qzAddInPanel";
}

// Serves forms and panels alike: whichever gets the message, the FormWindow of the root window
// handles it. While CreateWindowExW is still running, m_window is null, so the comparison with
// root fails and early messages get the default treatment.
LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A form's window is a top-level one (its parent is its owner); the panels are children.
    if (message == WM_NCCREATE && !(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    HWND root = ::GetAncestor(window, GA_ROOT);
    if (auto* form = root ? UserData<FormWindow>(root) : nullptr)
        if (form->m_window == root) return form->Handle(window, message, wParam, lParam);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

DWORD FormWindow::Style() const {
    DWORD style = WS_CAPTION | WS_CLIPCHILDREN | WS_POPUP;
    if (m_form.ControlBox()) style |= WS_SYSMENU;
    if (m_form.MinButton()) style |= WS_MINIMIZEBOX;
    if (m_form.MaxButton()) style |= WS_MAXIMIZEBOX;
    if (m_form.BorderStyle() == 2) style |= WS_THICKFRAME;
    return style;
}

DWORD FormWindow::ExtendedStyle() const {
    DWORD style = WS_EX_CONTROLPARENT;
    if (m_form.BorderStyle() == 3) style |= WS_EX_DLGMODALFRAME;
    if (m_form.TopMost()) style |= WS_EX_TOPMOST;
    return style;
}

// The window starts hidden and without a size; the first Sync places it, since m_clientSize begins
// at -1. The name property holds a bare pointer to the name's characters, not a copy.
FormWindow::FormWindow(ui::Form& form, ScreenWindows& screen, HWND owner) : m_form(form), m_screen(screen) {
    m_window = ::CreateWindowExW(ExtendedStyle(), FormClass(), L"", Style(), CW_USEDEFAULT, CW_USEDEFAULT, 0,
                                 0, owner, nullptr, ThisModule(), this);
    // Without its window the form could never be closed: the showing fails instead.
    if (!m_window)
        vb::Raise(vb::errnum::OutOfMemory, "Cannot create the window of " + m_form.Name() + ": " +
                                               platform::SystemMessage(::GetLastError()));
    ::SetPropW(m_window, kNameProperty, const_cast<char*>(m_form.Name().c_str()));
    m_toolTips = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, m_window, nullptr, ThisModule(), nullptr);
    Build();
}

FormWindow::~FormWindow() {
    // Set first, because destroying windows sends messages that Handle must no longer pass to the
    // model or the adapters.
    m_closing = true;
    for (auto& adapter : m_adapters)
        adapter->Detach();
    ::RemovePropW(m_window, kNameProperty);
    if (m_toolTips) ::DestroyWindow(m_toolTips);
    ::DestroyWindow(m_window);
    // The adapters' image lists and bitmaps go after the windows that show them.
    m_adapters.clear();
}

// A container must come before its contents in Controls(), since its adapter is looked up in
// m_byControl while that map is still being filled; otherwise the control lands directly on the
// form window.
void FormWindow::Build() {
    for (ui::Control* control : m_form.Controls()) {
        HWND parent = m_window;
        if (ui::Control* container = control->Container())
            if (ControlAdapter* holder = AdapterOf(*container)) parent = holder->ContentWindow();
        auto adapter = MakeAdapter(*this, *control, parent);
        if (!adapter) continue;
        m_byControl[control] = adapter.get();
        m_adapters.push_back(std::move(adapter));
    }
}

ControlAdapter* FormWindow::AdapterOf(const ui::Control& control) const {
    auto found = m_byControl.find(&control);
    return found == m_byControl.end() ? nullptr : found->second;
}

// Tries the window itself, then each parent up to the form window, so the innermost adapter wins.
// The form window itself gives null.
ControlAdapter* FormWindow::AdapterOfWindow(HWND window) const {
    for (HWND w = window; w && w != m_window; w = ::GetParent(w))
        for (auto& adapter : m_adapters)
            if (adapter->Owns(w) || adapter->FocusWindow() == w) return adapter.get();
    return nullptr;
}

ControlAdapter* FormWindow::AdapterById(int id) const {
    for (auto& adapter : m_adapters)
        if (adapter->Window() && ::GetDlgCtrlID(adapter->Window()) == id) return adapter.get();
    return nullptr;
}

void FormWindow::User(const std::function<void()>& action) {
    m_screen.User(action);
}

void FormWindow::SetBlocked(bool blocked) {
    m_blocked = blocked;
    // -1 matches neither 0 nor 1, so SyncFrame calls EnableWindow even when the cached state looks
    // right.
    m_enabled = -1;
    SyncFrame();
}

void FormWindow::Sync() {
    // Setting text, size or focus can send messages straight back into this object; the flag keeps
    // a nested call from starting over.
    if (m_syncing || m_closing) return;
    m_syncing = true;
    SyncFrame();
    for (auto& adapter : m_adapters)
        adapter->Sync();
    SyncStacking();
    // Comes after the adapters' Sync because it tests whether the target window is visible and
    // enabled.
    SyncFocus();
    m_syncing = false;
    if (!m_form.Visible()) ::ShowWindow(m_window, SW_HIDE);
}

void FormWindow::SyncFrame() {
    if (m_form.Caption() != m_caption) {
        m_caption = m_form.Caption();
        ::SetWindowTextW(m_window, Wide(m_caption).c_str());
    }
    const int enabled = m_form.Enabled() && !m_blocked ? 1 : 0;
    if (enabled != m_enabled) {
        m_enabled = enabled;
        ::EnableWindow(m_window, enabled != 0);
    }
    const SIZE client{PixelsX(m_form.ScaleWidth()), PixelsY(m_form.ScaleHeight())};
    const POINT position{PixelsX(m_form.Left()), PixelsY(m_form.Top())};
    if (client.cx == m_clientSize.cx && client.cy == m_clientSize.cy && position.x == m_position.x &&
        position.y == m_position.y)
        return;
    // Both are stored before SetWindowPos, whose WM_SIZE arrives at once: ClientResized then finds
    // the size already known, also when SetBlocked calls this without m_syncing set.
    m_clientSize = client;
    m_position = position;
    // The model's size is the client area, while SetWindowPos wants the outer size. With borders
    // of 8 pixels and 31 at the top, a client of 320 x 200 becomes (-8, -31, 328, 208), so the
    // window is made 336 x 239.
    RECT outer{0, 0, client.cx, client.cy};
    ::AdjustWindowRectEx(&outer, Style(), FALSE, ExtendedStyle());
    ::SetWindowPos(m_window, nullptr, position.x, position.y, outer.right - outer.left,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Siblings are stacked by the model's drawing order; controls added later
// are drawn over earlier ones of the same order.
void FormWindow::SyncStacking() {
    std::vector<int64_t> stacking;
    stacking.reserve(m_adapters.size());
    for (auto& adapter : m_adapters)
        stacking.push_back(adapter->Model().ZPosition());
    if (stacking == m_stacking) return;
    m_stacking = stacking;
    std::vector<size_t> order(m_adapters.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return stacking[a] < stacking[b]; });
    // Each window goes to the top in turn, so the last ends uppermost. Positions {5, 2, 5} give
    // the order 1, 0, 2: the third control lies above the first, because the stable sort keeps
    // equals in creation order.
    for (size_t i : order)
        ::SetWindowPos(m_adapters[i]->Window(), HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindow::SyncFocus() {
    ui::Control* active = m_form.ActiveControl();
    ControlAdapter* adapter = active ? AdapterOf(*active) : nullptr;
    if (!adapter || !::IsWindowVisible(m_window) || !::IsWindowEnabled(m_window)) return;
    HWND target = adapter->FocusWindow();
    HWND focus = ::GetFocus();
    // A focus inside the target counts as being there; moving it would take it from a combo box's
    // edit field.
    if (focus == target || ::IsChild(target, focus)) return;
    if (::IsWindowVisible(target) && ::IsWindowEnabled(target)) ::SetFocus(target);
}

void FormWindow::NoteFocus(HWND focus) {
    // Focus changes made by SyncFocus come with m_syncing set and are ignored, as are windows
    // outside this form.
    if (m_syncing || !focus || (focus != m_window && !::IsChild(m_window, focus))) return;
    ControlAdapter* adapter = AdapterOfWindow(focus);
    if (!adapter) return;
    ui::Control& control = adapter->Model();
    if (control.CanFocus() && control.CanInteract() && !control.HasFocus())
        User([&control] { control.SetFocus(); });
}

void FormWindow::MoveTab(bool backward) {
    std::vector<ui::Control*> order;
    for (ui::Control* control : m_form.Controls())
        if (control->CanFocus() && control->TabStop() && control->CanInteract() && AdapterOf(*control))
            order.push_back(control);
    if (order.empty()) return;
    std::stable_sort(order.begin(), order.end(),
                     [](ui::Control* a, ui::Control* b) { return a->TabIndex() < b->TabIndex(); });
    const auto at = std::find(order.begin(), order.end(), m_form.ActiveControl());
    size_t next = 0;
    if (at != order.end()) {
        const size_t here = static_cast<size_t>(at - order.begin());
        // The size is added before subtracting so that the unsigned index cannot wrap below zero:
        // backward from 0 of 3, (0 + 3 - 1) % 3 is 2, the last one. Without an active control in
        // the list, Tab starts at the first and Shift+Tab at the last.
        next = backward ? (here + order.size() - 1) % order.size() : (here + 1) % order.size();
    } else if (backward) {
        next = order.size() - 1;
    }
    ui::Control* target = order[next];
    User([target] { target->SetFocus(); });
}

// A caption's access key: a button is pressed, a box or option clicked; a
// label or frame gives the focus to the next control of the tab order, as VB does.
bool FormWindow::AccessKey(wchar_t key) {
    const wchar_t upper = Upper(key);
    for (ui::Control* control : m_form.Controls()) {
        const std::string* caption = CaptionOf(*control);
        if (!caption || AccessKeyOf(*caption) != upper || !control->CanInteract()) continue;
        if (auto* button = dynamic_cast<ui::CommandButton*>(control)) {
            User([button] { button->Click(); });
        } else if (auto* box = dynamic_cast<ui::CheckBox*>(control)) {
            User([box] { box->Click(); });
        } else if (auto* option = dynamic_cast<ui::OptionButton*>(control)) {
            User([option] { option->Click(); });
        } else {
            // Finds the lowest TabIndex above the label's own. The key counts as handled even when
            // there is no such control.
            ui::Control* best = nullptr;
            for (ui::Control* other : m_form.Controls())
                if (other->CanFocus() && other->TabStop() && other->CanInteract() &&
                    other->TabIndex() > control->TabIndex() &&
                    (!best || other->TabIndex() < best->TabIndex()))
                    best = other;
            if (best) User([best] { best->SetFocus(); });
        }
        return true;
    }
    return false;
}

bool FormWindow::PreTranslate(const MSG& message) {
    if (!::IsWindowEnabled(m_window)) return false;
    if (message.message == WM_KEYDOWN) {
        const bool control = ::GetKeyState(VK_CONTROL) < 0, alt = ::GetKeyState(VK_MENU) < 0;
        switch (message.wParam) {
        case VK_TAB:
            // Breaking out of the switch hands the key on to IsDialogMessageW below.
            if (control || alt) break;
            MoveTab(::GetKeyState(VK_SHIFT) < 0);
            return true;
        case VK_ESCAPE:
            if (DroppedDown(message.hwnd)) break;
            User([this] { m_form.PressEscape(); });
            return true;
        case VK_RETURN:
            if (WantsReturn(message.hwnd) || DroppedDown(message.hwnd)) break;
            if (auto* button = dynamic_cast<ui::CommandButton*>(m_form.ActiveControl()))
                User([button] { button->Click(); });
            else
                User([this] { m_form.PressEnter(); });
            return true;
        default:
            break;
        }
    }
    if (message.message == WM_SYSCHAR && AccessKey(static_cast<wchar_t>(message.wParam))) return true;
    return ::IsDialogMessageW(m_window, const_cast<MSG*>(&message)) != FALSE;
}

void FormWindow::ClientResized() {
    RECT client{};
    ::GetClientRect(m_window, &client);
    // A minimised window has an empty client area, which must not reach the model as its size.
    if (::IsIconic(m_window) || (client.right == m_clientSize.cx && client.bottom == m_clientSize.cy)) return;
    const SIZE size{client.right, client.bottom};
    User([this, size] {
        // Move wants the outer size in twips, so the model's border share is added back. With
        // Width 4800 and ScaleWidth 4680 the share is 120; a client of 400 pixels at 15 twips each
        // gives 6000 + 120 = 6120.
        const int32_t frameWidth = m_form.Width() - m_form.ScaleWidth();
        const int32_t frameHeight = m_form.Height() - m_form.ScaleHeight();
        // Stored first, so the Sync after this action finds the size unchanged and does not resize
        // the window under the user's hand.
        m_clientSize = size;
        m_form.Move(m_form.Left(), m_form.Top(), TwipsX(size.cx) + frameWidth, TwipsY(size.cy) + frameHeight);
    });
}

LRESULT FormWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_closing) return ::DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND: {
        const auto from = reinterpret_cast<HWND>(lParam);
        if (!from) {
            // Enter and Esc that reach the window itself.
            if (LOWORD(wParam) == IDOK) User([this] { m_form.PressEnter(); });
            if (LOWORD(wParam) == IDCANCEL) User([this] { m_form.PressEscape(); });
            return 0;
        }
        if (ControlAdapter* adapter = AdapterOfWindow(from)) adapter->Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        for (auto& adapter : m_adapters)
            if (adapter->Owns(header.hwndFrom)) {
                // The result counts only when Notify returns true; otherwise the default procedure
                // answers.
                if (adapter->Notify(header, result)) return result;
                break;
            }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_DRAWITEM:
        if (ControlAdapter* adapter = AdapterById(static_cast<int>(wParam)))
            adapter->DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_MEASUREITEM: {
        // Windows asks this while the control is still being created, before Build has listed its
        // adapter, so no adapter is consulted. 240 twips are 16 pixels at 96 dpi, which is also
        // the lower bound.
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // A row of the dialog font's height, with room for a check box.
        item.itemHeight = static_cast<UINT>(std::max(16, PixelsY(240)));
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        if (ControlAdapter* adapter = AdapterOfWindow(reinterpret_cast<HWND>(lParam)))
            if (HBRUSH brush = adapter->Colors(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        return ::DefWindowProcW(window, message, wParam, lParam);
    case WM_PAINT:
        // Panels keep their adapter in the user data, but the form window keeps a FormWindow
        // there, so it must be excluded before the cast.
        if (window != m_window)
            if (auto* adapter = UserData<ControlAdapter>(window)) {
                PAINTSTRUCT paint{};
                HDC dc = ::BeginPaint(window, &paint);
                adapter->Paint(dc, paint.rcPaint);
                ::EndPaint(window, &paint);
                return 0;
            }
        break;
    case WM_ERASEBKGND:
        if (window != m_window)
            if (auto* adapter = UserData<ControlAdapter>(window)) {
                RECT area{};
                ::GetClientRect(window, &area);
                HBRUSH brush = adapter->Colors(reinterpret_cast<HDC>(wParam));
                ::FillRect(reinterpret_cast<HDC>(wParam), &area,
                           brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
                return TRUE;
            }
        break;
    case WM_SETCURSOR:
        if (m_screen.Busy()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            // TRUE ends the search for a cursor, so the controls cannot replace the wait cursor
            // while the screen is busy.
            return TRUE;
        }
        break;
    case WM_CLOSE:
        // The window goes only when the model says so: closing it is unloading the form.
        if (window == m_window && m_form.ControlBox()) User([this] { m_form.Unload(); });
        // DefWindowProcW would destroy the window, so the message stops here, also for a form
        // without a control box.
        return 0;
    case WM_SIZE:
        if (window == m_window && !m_syncing) ClientResized();
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace winforms
