#pragma once
// The controls of a designer (form, user control, property page, user
// document), as its file's designer block lists them.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vbide/project.h"

namespace ide {

class ControlInfo final : public vbide::VBControl {
public:
    ControlInfo(std::string className, std::string name, int32_t index);
    std::string ClassName() const override { return m_className; }
    std::string Property(std::string_view name) const override;

    const std::string& Name() const { return m_name; }
    int32_t ArrayIndex() const { return m_index; }
    // A design property as the file writes it (strings unquoted, comments dropped).
    void SetProperty(std::string name, std::string value);

private:
    std::string m_className;
    std::string m_name;
    int32_t m_index;
    std::vector<std::pair<std::string, std::string>> m_properties;
};

class DesignerControls final : public vbide::VBControls {
public:
    int32_t Count() const override { return static_cast<int32_t>(m_controls.size()); }
    vbide::VBControl& Item(int32_t index) override; // from 1; error 9 out of range
    vbide::VBControl& Item(std::string_view name) override;
    ControlInfo& Add(std::string className, std::string name, int32_t index = -1);

private:
    std::vector<std::unique_ptr<ControlInfo>> m_controls;
};

} // namespace ide
