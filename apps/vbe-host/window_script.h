#pragma once
// Drives the add-in's windows from a second thread, as a person's clicks
// and keys arrive: each step finds the window in front (or a control of it
// by the model's name, which the add-in's windows carry as a property),
// posts the mouse or key messages, and waits until the windows are idle
// again. Steps, separated by ";":
//
//   wait FORM            until the form of that name is the window in front
//   click CONTROL        a click on a button, check box or option button
//   tab CONTROL N        a click on tab N (from 1) of a tab strip
//   row CONTROL ROW [ctrl]    a click on a row of a list view: ROW is its number
//                        (from 1), its text, or TEXT@SECOND for the text and
//                        the second column's
//   header CONTROL N     a click on column header N (from 1)
//   button CONTROL KEY   a click on the toolbar button of that key
//   type CONTROL TEXT    the focus to a text box and TEXT typed into it
//   key esc|enter|tab|home|end|pgup|pgdn|alt+X   a key pressed on the control with the focus
//   close                the close box of the window in front
//   size W H             the window in front resized to a client area of W x H pixels
//   where CONTROL        prints the control's place in the client area of the
//                        window in front ("L T R B in W H", in pixels)
//   busy CONTROL         a click on a button, watching the window until it is
//                        idle again: disabled with the wait cursor meanwhile?
//   answer yes|no|default|wait   how the next boxes are answered ("wait": not yet)
//   shot PATH            a BMP picture of the box shown, else of the window in
//                        front (the screen when none is)
//   gui                  prints the process's window and GDI object counts
//   forms                prints the add-in's windows: name, shown or hidden, enabled or not
//   rows CONTROL         prints the number of rows of a list view
//   focus                prints the name of the control with the focus
//
// A step that fails or times out ends the host (exit code 3) after saying so.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "com_api.h"

namespace host {

class BoxAnswerer;

class WindowScript {
public:
    WindowScript(DWORD thread, const std::string& script, BoxAnswerer& boxes,
                 std::function<void(const std::string&)> note);
    ~WindowScript();
    WindowScript(const WindowScript&) = delete;
    WindowScript& operator=(const WindowScript&) = delete;

private:
    void Run();
    bool Step(const std::vector<std::string>& words);
    HWND Front() const;
    // The message box shown, if one is.
    HWND Box() const;
    HWND Control(const std::string& name) const;
    void Settle() const;
    std::string WatchBusy(HWND button) const;

    DWORD m_thread;
    std::vector<std::string> m_steps;
    BoxAnswerer& m_boxes;
    std::function<void(const std::string&)> m_note;
    std::atomic<bool> m_stop{false};
    std::thread m_runner;
};

// The windows of the thread, the USER and GDI objects the process holds and
// the GDI objects of the add-in's windows by its own count ("windows W user U
// gdi G drawing D"; D is "-" while the add-in is not loaded).
std::string GuiObjects(DWORD thread);

} // namespace host
