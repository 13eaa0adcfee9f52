/*
 * Polls one thread's visible dialogs from a second thread and presses a button in each new one.
 * The answer can be changed from another thread while that goes on, so m_answer is used under
 * m_answerLock once the watcher runs. A box is noted before its click is posted, while it is still
 * there to be read.
 */
#include "box_answerer.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

#include "platform/wide.h"

namespace host {
namespace {

constexpr int kMessageTextId = 0xFFFF; // the static control of a message box's text

std::wstring TextOf(HWND window) {
    // Room for the terminator, then cut to what was copied: "Save" needs 5 characters and ends as
    // 4. A null window gives empty text.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK CollectBox(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    if (std::wstring_view(className) == L"#32770" && ::IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

int ButtonFor(HWND box, const std::string& answer) {
    if (answer == "yes" && ::GetDlgItem(box, IDYES)) return IDYES;
    if (answer == "no" && ::GetDlgItem(box, IDNO)) return IDNO;
    if (answer == "ok" && ::GetDlgItem(box, IDOK)) return IDOK;
    // Reached for "default", or when the box lacks the wanted button: "yes" on a box with just OK
    // presses its default.
    const LRESULT byDefault = ::SendMessageW(box, DM_GETDEFID, 0, 0);
    if (HIWORD(byDefault) == DC_HASDEFID) return LOWORD(byDefault);
    return ::GetDlgItem(box, IDOK) ? IDOK : IDCANCEL;
}

} // namespace

BoxAnswerer::BoxAnswerer(DWORD thread, std::string answer, std::function<void(const std::string&)> note)
    : m_thread(thread), m_answer(std::move(answer)), m_note(std::move(note)), m_watcher([this] { Watch(); }) {
}

BoxAnswerer::~BoxAnswerer() {
    // Ends the loop after the pass under way; the join keeps the members alive until the thread is
    // done with them.
    m_stop = true;
    m_watcher.join();
}

void BoxAnswerer::SetAnswer(std::string answer) {
    const std::lock_guard lock(m_answerLock);
    m_answer = std::move(answer);
}

bool BoxAnswerer::Waiting() {
    const std::lock_guard lock(m_answerLock);
    return m_answer == "wait";
}

void BoxAnswerer::Watch() {
    std::set<HWND> answered;
    while (!m_stop) {
        std::vector<HWND> boxes;
        ::EnumThreadWindows(m_thread, CollectBox, reinterpret_cast<LPARAM>(&boxes));
        // A window handle is used again once its box is gone.
        std::erase_if(answered,
                      [&](HWND old) { return std::find(boxes.begin(), boxes.end(), old) == boxes.end(); });
        const bool waiting = Waiting();
        for (HWND box : boxes) {
            // A box stays listed until its posted click is handled, so `answered` keeps it from
            // being noted twice. While waiting nothing is inserted, so a later answer still
            // reaches it.
            if (waiting || !answered.insert(box).second) continue;
            const std::wstring text = TextOf(::GetDlgItem(box, kMessageTextId));
            m_note(platform::Narrow(TextOf(box)) + ": " + platform::Narrow(text));
            const int button = [&] {
                const std::lock_guard lock(m_answerLock);
                return ButtonFor(box, m_answer);
            }();
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace host
