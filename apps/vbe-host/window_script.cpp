/*
 * Plays a person at the add-in's windows: a thread of its own takes a ";"-separated script and
 * turns its steps into mouse, key and window messages for the thread that owns the windows. The
 * constructor splits the script and starts Run, which cuts each step into words and hands them to
 * Step. Step finds its target through Front, Box or Control, posts or sends messages to it, and
 * then mostly waits in Settle until the windows can take the next step. Results go out through
 * m_note, and m_stop is how the destructor asks the runner to end early. A step that fails or
 * times out ends the whole process with exit code 3, unless a stop was asked for.
 */
#include "window_script.h"

#include <commctrl.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "box_answerer.h"
#include "platform/wide.h"

namespace host {
namespace {

using namespace std::chrono_literals;

// The property the add-in's windows carry: the model's name of the form or control.
constexpr const wchar_t* kNameProperty = L"qzaddin.control";
constexpr const wchar_t* kFormClass = L"qzAddInForm";

// The property's value is a pointer to the name's characters, readable here because the windows
// live in this process. A null window or one without the property gives "", so the result of Front
// can be passed in unchecked.
std::string NameOf(HWND window) {
    const auto* name = static_cast<const char*>(::GetPropW(window, kNameProperty));
    return name ? name : "";
}

// Case does not count. The lengths are compared first because CompareStringA compares
// linguistically and may call strings of different lengths equal.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                            static_cast<int>(b.size())) == CSTR_EQUAL;
}

// Empty parts are dropped, so "a;;b;" gives "a" and "b". There is no escape for the separator: a
// step's text cannot hold a ";".
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Splits at white space, except for the text of a "type" step: "type Box one  two" gives "type",
// "Box" and "one  two". Blanks before the text's first word are lost, those inside and after it
// stay.
std::vector<std::string> Words(const std::string& step) {
    std::vector<std::string> words;
    std::istringstream in(step);
    std::string word;
    while (in >> word) {
        // The rest of a "type" step is its text, spaces and all.
        if (words.size() == 2 && words[0] == "type") {
            // The stream still stands on the blank after the word just read, so joining the two
            // gives back the text with its own spacing.
            std::string rest;
            std::getline(in, rest);
            words.push_back(word + rest);
            break;
        }
        words.push_back(word);
    }
    return words;
}

// `at` is in the window's client coordinates. The messages are posted, not sent, so the runner is
// not held up when the click opens a modal window.
void Click(HWND window, POINT at, WPARAM keys = 0) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, where);
    ::PostMessageW(window, WM_LBUTTONUP, keys, where);
}

POINT Centre(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Copies the window's rectangle from the screen, so whatever lies over the window is in the
// picture too. False when the file cannot be opened or a write comes up short.
bool SaveBitmap(HWND window, const std::string& path) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height makes the rows run bottom-up, the order a BMP file has by default, so the
    // bits can be written out as they are.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    // Rows are padded to a multiple of 4 bytes, in the section as in the file: a width of 5 needs
    // 15 bytes and takes (15 + 3) & ~3 = 16.
    const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
    BITMAPFILEHEADER file{0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    file.bfSize = file.bfOffBits + stride * static_cast<DWORD>(height);
    bool saved = false;
    if (FILE* out = _wfopen(platform::Widen(path).c_str(), L"wb")) {
        saved = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                std::fwrite(bits, stride, static_cast<size_t>(height), out) == static_cast<size_t>(height);
        std::fclose(out);
    }
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return saved;
}

// The enabled window of ours in front: the last one the thread made, as a modal window is.
BOOL CALLBACK CollectFront(HWND window, LPARAM data) {
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    // A later match overwrites an earlier one, so the last window enumerated is kept. The test for
    // enabled passes over the owners that a modal window has disabled.
    if (std::wstring_view(name) == kFormClass && ::IsWindowVisible(window) && ::IsWindowEnabled(window))
        *reinterpret_cast<HWND*>(data) = window;
    return TRUE;
}

// Takes hidden and disabled forms too, unlike CollectFront, since the "forms" step reports both
// states.
BOOL CALLBACK CollectForms(HWND window, LPARAM data) {
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    if (std::wstring_view(name) == kFormClass) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

// "#32770" is the system's window class for dialogs, message boxes among them.
BOOL CALLBACK CollectBox(HWND window, LPARAM data) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wstring_view(name) == L"#32770" && ::IsWindowVisible(window))
        *reinterpret_cast<HWND*>(data) = window;
    return TRUE;
}

struct Search {
    const std::string& name;
    HWND found = nullptr;
};

// Returning FALSE ends the enumeration, so of several controls with the same name the first one
// enumerated is found.
BOOL CALLBACK FindNamed(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    if (!SameName(NameOf(window), search.name)) return TRUE;
    search.found = window;
    return FALSE;
}

BOOL CALLBACK CountChild(HWND, LPARAM count);

// EnumChildWindows already goes down through all descendants, so CountChild must not enumerate
// again or nested windows would count twice. A form with a frame that holds two buttons gives 1 +
// 3 = 4.
BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    ::EnumChildWindows(window, CountChild, count);
    return TRUE;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// The list writes straight into `text`, which works because it is in this process. Longer texts
// are cut to fit the 512 characters, the closing null included.
std::wstring ItemText(HWND list, int row, int column) {
    wchar_t text[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// A row by number (from 1), by its text, or by TEXT@SECOND; from 0.
int RowOf(HWND list, const std::string& which) {
    // A leading digit makes it a row number, so "3" gives 2. A row whose text starts with a digit
    // has to be named by its number.
    if (!which.empty() && std::isdigit(static_cast<unsigned char>(which[0]))) return std::stoi(which) - 1;
    const size_t at = which.find('@');
    const std::wstring text = platform::Widen(which.substr(0, at), CP_ACP);
    // "One@Two" needs "One" in the first column and "Two" in the second; without "@" the second
    // column is not looked at. The first row that fits wins.
    const std::wstring second = at == std::string::npos ? L"" : platform::Widen(which.substr(at + 1), CP_ACP);
    const auto rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        if (ItemText(list, row, 0) == text && (at == std::string::npos || ItemText(list, row, 1) == second))
            return row;
    throw std::runtime_error("no row " + which);
}

} // namespace

// "windows" counts those of the given thread, while "user" and "gdi" are for the whole process.
// "drawing" is "-" when the DLL is not loaded or lacks the export.
std::string GuiObjects(DWORD thread) {
    HANDLE process = ::GetCurrentProcess();
    int windows = 0;
    ::EnumThreadWindows(thread, CountWindow, reinterpret_cast<LPARAM>(&windows));
    // The add-in's own count of the GDI objects its windows hold, while it is loaded.
    using LiveObjects = LONG(WINAPI*)();
    // GetModuleHandleW adds no reference, so asking for the count does not keep the DLL loaded
    // past its unloading.
    HMODULE addIn = ::GetModuleHandleW(L"qzAddIn2.dll");
    // Through void (*)(): the generic function pointer, which casts to any other without a warning.
    const auto drawing = addIn ? reinterpret_cast<LiveObjects>(reinterpret_cast<void (*)()>(
                                     ::GetProcAddress(addIn, "QzLiveGdiObjects")))
                               : nullptr;
    return "windows " + std::to_string(windows) + " user " +
           std::to_string(::GetGuiResources(process, GR_USEROBJECTS)) + " gdi " +
           std::to_string(::GetGuiResources(process, GR_GDIOBJECTS)) + " drawing " +
           (drawing ? std::to_string(drawing()) : std::string("-"));
}

// The runner starts inside the initialiser list, and members are initialised in the order the
// class declares them: whatever Run uses, m_stop included, has to be declared before m_runner.
WindowScript::WindowScript(DWORD thread, const std::string& script, BoxAnswerer& boxes,
                           std::function<void(const std::string&)> note)
    : m_thread(thread), m_steps(Split(script, ';')), m_boxes(boxes), m_note(std::move(note)),
      m_runner([this] { Run(); }) {}

// The flag has to be set before the join, or the join would last until the script is through.
// Steps not yet begun are then dropped without a note.
WindowScript::~WindowScript() {
    m_stop = true;
    m_runner.join();
}

// Null when no form is both visible and enabled, as while the add-in is busy with its form
// disabled.
HWND WindowScript::Front() const {
    HWND front = nullptr;
    ::EnumThreadWindows(m_thread, CollectFront, reinterpret_cast<LPARAM>(&front));
    return front;
}

HWND WindowScript::Box() const {
    HWND box = nullptr;
    ::EnumThreadWindows(m_thread, CollectBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

// Looks among the descendants of the window in front, not at that window itself. With no window in
// front it throws as for a missing control, which fails the step.
HWND WindowScript::Control(const std::string& name) const {
    Search search{name};
    if (HWND front = Front()) ::EnumChildWindows(front, FindNamed, reinterpret_cast<LPARAM>(&search));
    if (!search.found) throw std::runtime_error("no control " + name + " in the window in front");
    return search.found;
}

// Until the thread has taken the posted messages and a window of ours is enabled again.
void WindowScript::Settle() const {
    // One limit of 60 seconds for the waits of all three rounds together, not for each.
    const auto until = std::chrono::steady_clock::now() + 60s;
    // Handling one message can post others or open a window, so the check is repeated after a
    // pause.
    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(30ms);
        // A box left waiting is the window in front.
        const auto front = [this] { return m_boxes.Waiting() && Box() ? Box() : Front(); };
        while (!front() && std::chrono::steady_clock::now() < until && !m_stop)
            std::this_thread::sleep_for(20ms);
        DWORD_PTR result = 0;
        // WM_NULL does nothing in itself; the call returns when the window's thread gets round to
        // taking messages again, or after 5 seconds at most.
        if (HWND window = front()) ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    }
}

// Clicks the button and watches its window until it is idle again: whether
// it was disabled with the wait cursor meanwhile, and is enabled with
// another cursor after.
std::string WindowScript::WatchBusy(HWND button) const {
    HWND form = ::GetAncestor(button, GA_ROOT);
    const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    // The form's state and the cursor as one text, such as "disabled wait". "arrow" stands for any
    // cursor other than the wait cursor.
    const auto state = [&] {
        CURSORINFO cursor{};
        cursor.cbSize = sizeof cursor;
        ::GetCursorInfo(&cursor);
        return std::string(::IsWindowEnabled(form) ? "enabled" : "disabled") +
               (cursor.hCursor == wait ? " wait" : " arrow");
    };
    ::PostMessageW(button, BM_CLICK, 0, 0);
    bool busy = false;
    std::string now;
    const auto until = std::chrono::steady_clock::now() + 60s;
    // idleSince equal to `until` means that no idle time is running.
    for (auto idleSince = until; std::chrono::steady_clock::now() < until && !m_stop;) {
        now = state();
        if (now == "disabled wait") busy = true;
        // Idle for a while after the busy time: the model has finished, not paused between two steps.
        if (busy && now == "enabled arrow") {
            if (idleSince == until) idleSince = std::chrono::steady_clock::now();
            if (std::chrono::steady_clock::now() - idleSince > 300ms) break;
        } else {
            // Any other state starts the 300 ms over: idle for 200 ms, then disabled again, counts
            // as nothing.
            idleSince = until;
        }
        // The short pause is there to catch a busy time that lasts only some milliseconds.
        std::this_thread::sleep_for(1ms);
    }
    // This answer comes after the full 60 seconds, or at a stop, since the loop cannot end sooner
    // without having seen the busy state.
    if (!busy) return "never disabled with the wait cursor";
    return now == "enabled arrow" ? "disabled with the wait cursor, then enabled" : "left " + now;
}

// False means that a "wait" ran out of time or was stopped; a step that cannot be done throws.
// Steps that just report return early, while those that may change the windows go through Settle
// at the end.
bool WindowScript::Step(const std::vector<std::string>& words) {
    const std::string& what = words[0];
    const auto arg = [&](size_t i) -> const std::string& {
        if (i >= words.size()) throw std::runtime_error("step \"" + what + "\" lacks a value");
        return words[i];
    };
    if (what == "wait") {
        const auto until = std::chrono::steady_clock::now() + 60s;
        // With no window in front the name is "", so the loop goes on until the named form
        // appears.
        while (!SameName(NameOf(Front()), arg(1))) {
            if (std::chrono::steady_clock::now() > until || m_stop) return false;
            std::this_thread::sleep_for(20ms);
        }
    } else if (what == "click") {
        ::PostMessageW(Control(arg(1)), BM_CLICK, 0, 0);
    } else if (what == "tab") {
        // Tabs are numbered from 1 in the script. The rectangle comes in the tab control's own
        // client coordinates, which is what Click expects.
        HWND tabs = Control(arg(1));
        RECT rect{};
        ::SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(std::stoi(arg(2)) - 1),
                       reinterpret_cast<LPARAM>(&rect));
        Click(tabs, Centre(rect));
    } else if (what == "row") {
        HWND list = Control(arg(1));
        const int row = RowOf(list, arg(2));
        ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        RECT rect{};
        // LVM_GETITEMRECT reads from `left` which part of the row is wanted, so it is set before
        // the call and overwritten by it. The row was scrolled into view first, as its rectangle
        // would otherwise lie outside the visible list.
        rect.left = LVIR_LABEL;
        ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        Click(list, {rect.left + 4, (rect.top + rect.bottom) / 2},
              words.size() > 3 && words[3] == "ctrl" ? MK_CONTROL : 0);
    } else if (what == "header") {
        // The header is a window of its own inside the list, with its own coordinates, so the
        // click goes to it and not to the list.
        HWND header = reinterpret_cast<HWND>(::SendMessageW(Control(arg(1)), LVM_GETHEADER, 0, 0));
        RECT rect{};
        ::SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(std::stoi(arg(2)) - 1),
                       reinterpret_cast<LPARAM>(&rect));
        Click(header, Centre(rect));
    } else if (what == "button") {
        HWND bar = Control(arg(1));
        const auto count = static_cast<int>(::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
        int index = -1;
        for (int i = 0; i < count && index < 0; ++i) {
            TBBUTTON button{};
            ::SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
            // The button's data is read as a pointer to its key; buttons without one are passed
            // over.
            const auto* key = reinterpret_cast<const std::string*>(button.dwData);
            if (key && SameName(*key, arg(2))) index = i;
        }
        if (index < 0) throw std::runtime_error("no button " + arg(2) + " on " + arg(1));
        RECT rect{};
        ::SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        Click(bar, Centre(rect));
    } else if (what == "type") {
        HWND box = Control(arg(1));
        // The click gives the box the focus, and Settle lets that finish before the characters
        // arrive. They come as bare WM_CHAR messages, with no key-down or key-up around them.
        Click(box, {4, 4});
        Settle();
        for (wchar_t c : platform::Widen(arg(2), CP_ACP))
            ::PostMessageW(box, WM_CHAR, c, 1);
    } else if (what == "key") {
        // The focus belongs to the other thread, where GetFocus called from here would not see it.
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(m_thread, &info);
        HWND focus = info.hwndFocus ? info.hwndFocus : Front();
        const std::string& key = arg(1);
        if (key.rfind("alt+", 0) == 0 && key.size() == 5) {
            // The virtual-key code of a letter is its capital in ASCII, so "alt+s" sends 'S'. Bit
            // 29 of the lParam says that Alt is down; bits 30 and 31 mark the release.
            const auto letter = static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(key[4])));
            ::PostMessageW(focus, WM_SYSKEYDOWN, letter, 1 | (1 << 29));
            ::PostMessageW(focus, WM_SYSKEYUP, letter, 1 | (1 << 29) | (3u << 30));
        } else {
            const WPARAM code = key == "esc"     ? VK_ESCAPE
                                : key == "enter" ? VK_RETURN
                                : key == "tab"   ? VK_TAB
                                : key == "home"  ? VK_HOME
                                : key == "end"   ? VK_END
                                : key == "pgup"  ? VK_PRIOR
                                : key == "pgdn"  ? VK_NEXT
                                                 : 0;
            if (!code) throw std::runtime_error("no key " + key);
            ::PostMessageW(focus, WM_KEYDOWN, code, 1);
            ::PostMessageW(focus, WM_KEYUP, code, 1 | (3u << 30));
        }
    } else if (what == "size") {
        HWND front = Front();
        if (!front) throw std::runtime_error("no window in front");
        // The script gives the client size. With a frame of 8 and a top of 31, "400 300" becomes
        // -8, -31, 408, 308, hence a window of 416 by 339.
        RECT outer{0, 0, std::stoi(arg(1)), std::stoi(arg(2))};
        ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrW(front, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongPtrW(front, GWL_EXSTYLE)));
        // As the end of a drag of the frame: the window's thread gets WM_SIZE.
        ::SetWindowPos(front, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (what == "where") {
        HWND control = Control(arg(1));
        HWND front = Front();
        // The control's rectangle is turned from screen into client coordinates of the window in
        // front, so it can be compared with the client size printed after "in".
        RECT rect{}, client{};
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, front, reinterpret_cast<POINT*>(&rect), 2);
        ::GetClientRect(front, &client);
        m_note("where " + arg(1) + ": " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
               std::to_string(rect.right) + " " + std::to_string(rect.bottom) + " in " +
               std::to_string(client.right) + " " + std::to_string(client.bottom));
        return true;
    } else if (what == "busy") {
        m_note("busy " + arg(1) + ": " + WatchBusy(Control(arg(1))));
    } else if (what == "close") {
        ::PostMessageW(Front(), WM_CLOSE, 0, 0);
    } else if (what == "answer") {
        m_boxes.SetAnswer(arg(1));
    } else if (what == "shot") {
        // The picture is taken from the screen, so painting gets a moment to finish. A box goes
        // before a form, and with neither the whole desktop is saved.
        std::this_thread::sleep_for(300ms);
        const auto until = std::chrono::steady_clock::now() + 10s;
        // A box that a step is about to show is waited for.
        while (m_boxes.Waiting() && !Box() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        HWND front = Box();
        if (!front) front = Front();
        if (!SaveBitmap(front ? front : ::GetDesktopWindow(), arg(1)))
            throw std::runtime_error("cannot write " + arg(1));
    } else if (what == "gui") {
        m_note("gui: " + GuiObjects(m_thread));
        return true;
    } else if (what == "forms") {
        std::vector<HWND> forms;
        ::EnumThreadWindows(m_thread, CollectForms, reinterpret_cast<LPARAM>(&forms));
        std::string line = "forms:";
        for (HWND form : forms)
            line += " " + NameOf(form) + (::IsWindowVisible(form) ? " visible" : " hidden") +
                    (::IsWindowEnabled(form) ? " enabled" : " disabled");
        m_note(line);
        return true;
    } else if (what == "rows") {
        m_note("rows " + arg(1) + ": " +
               std::to_string(::SendMessageW(Control(arg(1)), LVM_GETITEMCOUNT, 0, 0)));
        return true;
    } else if (what == "focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(m_thread, &info);
        std::string name;
        // The focus may be in an inner window without a name, as the edit field of a combo box, so
        // the parents are climbed to the first named one. The name stays empty when there is none.
        for (HWND w = info.hwndFocus; w && name.empty(); w = ::GetParent(w))
            name = NameOf(w);
        m_note("focus: " + name);
        return true;
    } else {
        throw std::runtime_error("no step " + what);
    }
    Settle();
    return true;
}

void WindowScript::Run() {
    for (const std::string& step : m_steps) {
        if (m_stop) return;
        const std::vector<std::string> words = Words(step);
        if (words.empty()) continue;
        bool done = false;
        // An exception that left the thread's function would end the program through
        // std::terminate, so it is turned into a note here.
        try {
            done = Step(words);
            m_note("window " + step + (done ? ": done" : ": timed out"));
        } catch (const std::exception& error) {
            m_note("window " + step + ": failed: " + error.what());
        }
        if (done) continue;
        // The steps after it would act on windows other than those they were written for, and the
        // window left open would keep the host waiting: the run ends here.
        if (!m_stop) {
            // The note has to come first: TerminateProcess runs no destructors and none of the
            // host's remaining work, so its closing lines and --save are left out.
            m_note("window script: stopped, the host ends");
            ::TerminateProcess(::GetCurrentProcess(), 3);
        }
        return;
    }
}

} // namespace host
