/*
 * Tracks windows in two lists: m_all owns every window added, while m_open points to the open ones
 * and sets the order Item counts in. Closing a code window or designer drops it from m_open only,
 * so pointers to it stay valid. A tool window is just hidden and can still be found.
 */
#include "ide/windows.h"

#include <algorithm>

#include "vbide/fwd.h"

namespace ide {

void WindowImpl::RefuseClose(int32_t number, std::string description) {
    if (description.empty()) description = vb::DescriptionOf(number);
    m_refusal = vb::ErrorRecord{number, std::move(description), {}, 0};
}

void WindowImpl::Close() {
    if (m_refusal) vb::Raise(m_refusal->number, m_refusal->description);
    switch (m_type) {
    case vbide::wt::MainWindow:
        return;
    case vbide::wt::CodeWindow:
    case vbide::wt::Designer:
        m_visible = false;
        m_list.Remove(*this);
        return;
    default:
        m_visible = false;
        return;
    }
}

vbide::Window& WindowList::Item(int32_t index) {
    if (index < 1 || index > Count()) vb::Raise(vb::errnum::SubscriptOutOfRange);
    return *m_open[static_cast<size_t>(index - 1)];
}

WindowImpl& WindowList::Add(int32_t type, std::string caption, const void* owner) {
    m_all.push_back(std::make_unique<WindowImpl>(*this, type, std::move(caption), owner));
    m_open.push_back(m_all.back().get());
    return *m_all.back();
}

WindowImpl* WindowList::Find(int32_t type, const void* owner) const {
    for (WindowImpl* window : m_open)
        if (window->Type() == type && window->Owner() == owner) return window;
    return nullptr;
}

void WindowList::Remove(WindowImpl& window) {
    // Later windows move up: with item 2 of 3 removed, the old item 3 becomes item 2. A window
    // already taken out matches nothing, so a second Close changes nothing here.
    m_open.erase(std::remove(m_open.begin(), m_open.end(), &window), m_open.end());
}

} // namespace ide
