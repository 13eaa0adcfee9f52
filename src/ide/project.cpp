/*
 * Keeps components and projects in the order they were added and hands them out by index from 1 or
 * by name. Both lists own their items through unique_ptr, so a reference stays good while the
 * vector grows. Components are found by name through a lower-case map that Add fills, projects by
 * a scan.
 */
#include "ide/project.h"

#include "errors/vb_error.h"
#include "util/vbstring.h"

namespace ide {

vbide::VBComponent& ComponentList::Item(int32_t index) {
    if (index < 1 || index > Count()) vb::Raise(vb::errnum::SubscriptOutOfRange);
    return *m_items[static_cast<size_t>(index - 1)];
}

vbide::VBComponent& ComponentList::Item(std::string_view name) {
    auto found = m_byName.find(vb::LCase(name));
    if (found == m_byName.end()) vb::Raise(vb::errnum::SubscriptOutOfRange);
    return *found->second;
}

ComponentImpl* ComponentList::Find(std::string_view name) const {
    auto found = m_byName.find(vb::LCase(name));
    return found == m_byName.end() ? nullptr : found->second;
}

ComponentImpl& ComponentList::Add(std::unique_ptr<ComponentImpl> component) {
    // Must come before the move, which empties the pointer. If "form1" is added after "Form1", the
    // first keeps the entry and the second is reached by index only.
    m_byName.try_emplace(vb::LCase(component->Name()), component.get());
    m_items.push_back(std::move(component));
    return *m_items.back();
}

vbide::VBProject& ProjectList::Item(int32_t index) {
    if (index < 1 || index > Count()) vb::Raise(vb::errnum::SubscriptOutOfRange);
    return *m_items[static_cast<size_t>(index - 1)];
}

vbide::VBProject& ProjectList::Item(std::string_view name) {
    for (auto& item : m_items)
        if (vb::TextEqual(item->Name(), name)) return *item;
    vb::Raise(vb::errnum::SubscriptOutOfRange);
}

ProjectImpl& ProjectList::Add(std::unique_ptr<ProjectImpl> project) {
    m_items.push_back(std::move(project));
    return *m_items.back();
}

} // namespace ide
