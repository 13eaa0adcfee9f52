#pragma once
// Projects and the IDE's project list.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ide/component.h"
#include "ide/context.h"
#include "vbide/project.h"

namespace ide {

class ComponentList final : public vbide::VBComponents {
public:
    int32_t Count() const override { return static_cast<int32_t>(m_items.size()); }
    vbide::VBComponent& Item(int32_t index) override;         // from 1; error 9 out of range
    vbide::VBComponent& Item(std::string_view name) override; // letter case ignored; error 9 unknown
    ComponentImpl& At(size_t index) { return *m_items[index]; }
    // The first component of that name (letter case ignored); nullptr when none.
    ComponentImpl* Find(std::string_view name) const;
    ComponentImpl& Add(std::unique_ptr<ComponentImpl> component);

private:
    std::vector<std::unique_ptr<ComponentImpl>> m_items;
    // Names in lower case to the first component of that name: the add-in
    // looks components up by name for every action.
    std::unordered_map<std::string, ComponentImpl*> m_byName;
};

class ProjectImpl final : public vbide::VBProject {
public:
    ProjectImpl(IdeContext& context, std::string name, int32_t type)
        : m_context(context), m_name(std::move(name)), m_type(type) {}
    std::string Name() const override { return m_name; }
    int32_t Type() const override { return m_type; }
    vbide::VBComponents& VBComponents() override { return m_components; }
    vbide::VBE& VBE() override { return m_context.Root(); }

    ComponentList& Components() { return m_components; }
    IdeContext& Context() { return m_context; }
    // The project file it was loaded from ("" for loose files and projects made in memory).
    const std::filesystem::path& FilePath() const { return m_filePath; }
    void SetFilePath(std::filesystem::path path) { m_filePath = std::move(path); }

private:
    IdeContext& m_context;
    std::string m_name;
    int32_t m_type;
    ComponentList m_components;
    std::filesystem::path m_filePath;
};

class ProjectList final : public vbide::VBProjects {
public:
    int32_t Count() const override { return static_cast<int32_t>(m_items.size()); }
    vbide::VBProject& Item(int32_t index) override;
    vbide::VBProject& Item(std::string_view name) override;
    ProjectImpl& At(size_t index) { return *m_items[index]; }
    ProjectImpl& Add(std::unique_ptr<ProjectImpl> project);

private:
    std::vector<std::unique_ptr<ProjectImpl>> m_items;
};

} // namespace ide
