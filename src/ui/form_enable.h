#pragma once
// clsFormEnable: locks a window while long work runs. SetForm disables the
// window and its enabled controls of the kinds a user commands through and
// shows the hourglass; the object's end enables exactly those controls again,
// gives the window its enabled state back and restores the pointer, also when
// the work ends through a failure (which stays pending for the report).
#include <memory>
#include <vector>

#include "ui/controls/form.h"
#include "ui/mp.h"

namespace ui {

// The main window implements this: its DoStatus without arguments runs when a
// lock on it ends (a form named "frmQZAddIn" that derives from StatusReporter).
class StatusReporter {
public:
    virtual ~StatusReporter() = default;
    virtual void DoStatus() = 0;
};

} // namespace ui

class clsFormEnable {
public:
    clsFormEnable() = default;
    ~clsFormEnable();
    clsFormEnable(const clsFormEnable&) = delete;
    clsFormEnable& operator=(const clsFormEnable&) = delete;

    void SetForm(ui::Form& form);

private:
    ui::Form* m_form = nullptr;
    std::vector<ui::Control*> m_disabled;
    bool m_formEnabled = true;
    std::unique_ptr<MP> m_pointer;
};
