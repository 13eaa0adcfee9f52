/*
 * Makes click sources and passes a control's clicks to the ones still held; the list itself keeps
 * only weak references and so prolongs no source's life.
 */
#include "ide/events.h"

#include <algorithm>

namespace ide {

std::shared_ptr<vbide::CommandBarEvents> EventsImpl::CommandBarEvents(vbide::CommandBarControl& control) {
    // Dropped sources are swept out here, when a new one is made; Click only skips them.
    m_sources.erase(std::remove_if(m_sources.begin(), m_sources.end(), [](auto& s) { return s.expired(); }),
                    m_sources.end());
    auto source = std::make_shared<CommandBarEventsImpl>(control);
    m_sources.push_back(source);
    return source;
}

void EventsImpl::Click(vbide::CommandBarControl& control) {
    // A snapshot: a sink may make or drop sources while it runs.
    std::vector<std::shared_ptr<CommandBarEventsImpl>> live;
    for (auto& weak : m_sources)
        if (auto source = weak.lock(); source && source->Control() == &control)
            live.push_back(std::move(source));
    // The same two flags go to each source in turn, so they carry over from one sink to the next.
    bool handled = false;
    bool cancelDefault = false;
    for (auto& source : live)
        source->Raise(handled, cancelDefault);
}

} // namespace ide
