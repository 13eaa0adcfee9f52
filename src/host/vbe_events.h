#pragma once
// The sink on one of the add-in's buttons: its clicks run the button's command.
#include <memory>

#include "vbide/commandbars.h"

namespace AddIn {
struct AddInContext;
}

// Parameter words of the add-in's buttons; the dispatcher compares them exactly.
namespace cmd {
inline constexpr const char* CodeAdd = "code add";
inline constexpr const char* CodeLine = "code line";
inline constexpr const char* CodeTidy = "code tidy";
inline constexpr const char* CloseWindows = "close windows";
inline constexpr const char* CodeComment = "code comment";
inline constexpr const char* Check = "check";
inline constexpr const char* Tool = "tool";
} // namespace cmd

class clsVBEEvents {
public:
    // The commands work by `context`, which outlives the sink.
    explicit clsVBEEvents(AddIn::AddInContext& context) : m_context(context) {}
    // The sink receives its source's clicks, so it stays where it was made.
    clsVBEEvents(const clsVBEEvents&) = delete;
    clsVBEEvents& operator=(const clsVBEEvents&) = delete;

    // Set cMenu: from now on this sink receives the source's clicks.
    void SetcMenu(std::shared_ptr<vbide::CommandBarEvents> source);
    const std::shared_ptr<vbide::CommandBarEvents>& cMenu() const { return m_cMenu; }

    // Runs the command of the clicked button's parameter word; `handled`
    // becomes true when it ran without failure. A failure is reported and
    // the click ends normally.
    void cMenu_Click(vbide::CommandBarControl& CommandBarControl, bool& handled, bool& CancelDefault);

private:
    AddIn::AddInContext& m_context;
    std::shared_ptr<vbide::CommandBarEvents> m_cMenu;
};
