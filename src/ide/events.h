#pragma once
// VBE.Events: click sources of command-bar controls. A source reaches its
// sink while someone holds it; a dropped source hears nothing.
#include <memory>
#include <vector>

#include "vbide/commandbars.h"

namespace ide {

class CommandBarEventsImpl final : public vbide::CommandBarEvents {
public:
    explicit CommandBarEventsImpl(vbide::CommandBarControl& control) : m_control(&control) {}
    void OnClick(ClickHandler handler) override { m_handler = std::move(handler); }
    vbide::CommandBarControl* Control() const { return m_control; }
    void Raise(bool& handled, bool& cancelDefault) {
        if (m_handler) m_handler(*m_control, handled, cancelDefault);
    }

private:
    vbide::CommandBarControl* m_control;
    ClickHandler m_handler;
};

class EventsImpl final : public vbide::Events {
public:
    std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(vbide::CommandBarControl& control) override;
    // Raises Click on every live source of the control, in the order they were made.
    void Click(vbide::CommandBarControl& control);

private:
    std::vector<std::weak_ptr<CommandBarEventsImpl>> m_sources;
};

} // namespace ide
