/*
 * Keeps the controls that a designer lists and finds them by position or by name. Names of
 * controls and properties are compared without regard to letter case, and a lookup that finds
 * nothing raises an error instead of returning an empty value.
 */
#include "ide/designer.h"

#include "errors/vb_error.h"
#include "util/vbstring.h"

namespace ide {

ControlInfo::ControlInfo(std::string className, std::string name, int32_t index)
    : m_className(std::move(className)), m_name(std::move(name)), m_index(index) {}

std::string ControlInfo::Property(std::string_view name) const {
    if (vb::TextEqual(name, "Name")) return m_name;
    if (vb::TextEqual(name, "Index")) {
        // Add's default index of -1 means none was given; 0 is a real index and is reported.
        if (m_index < 0) vb::Raise(vb::errnum::ObjectDoesNotSupport);
        return std::to_string(m_index);
    }
    // SetProperty appends without looking for an earlier entry, so the first one set under a name
    // answers.
    for (const auto& [key, value] : m_properties)
        if (vb::TextEqual(key, name)) return value;
    vb::Raise(vb::errnum::ObjectDoesNotSupport);
}

void ControlInfo::SetProperty(std::string name, std::string value) {
    m_properties.emplace_back(std::move(name), std::move(value));
}

vbide::VBControl& DesignerControls::Item(int32_t index) {
    if (index < 1 || index > Count()) vb::Raise(vb::errnum::SubscriptOutOfRange);
    return *m_controls[static_cast<size_t>(index - 1)];
}

vbide::VBControl& DesignerControls::Item(std::string_view name) {
    for (auto& control : m_controls)
        if (vb::TextEqual(control->Name(), name)) return *control;
    vb::Raise(vb::errnum::SubscriptOutOfRange);
}

ControlInfo& DesignerControls::Add(std::string className, std::string name, int32_t index) {
    m_controls.push_back(std::make_unique<ControlInfo>(std::move(className), std::move(name), index));
    return *m_controls.back();
}

} // namespace ide
