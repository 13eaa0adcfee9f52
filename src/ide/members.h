#pragma once
// CodeModule.Members: the declarations section's variables, constants,
// events and Declares, then one member per procedure name (a property once,
// at its first accessor), in the order of the code. Rebuilt only when the
// module's structure changes; a member's line is read when asked.
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vbide/code.h"

namespace ide {

class CodeModuleImpl;
class MembersImpl;

class MemberImpl final : public vbide::Member {
public:
    MemberImpl(MembersImpl& owner, std::string name, int32_t type, int32_t scope, bool isStatic, int32_t line,
               int32_t proc)
        : m_owner(owner), m_name(std::move(name)), m_type(type), m_scope(scope), m_static(isStatic),
          m_line(line), m_proc(proc) {}
    std::string Name() const override { return m_name; }
    const std::string& NameText() const { return m_name; }
    int32_t Type() const override { return m_type; }
    int32_t Scope() const override { return m_scope; }
    bool Static() const override { return m_static; }
    int32_t CodeLocation() const override;
    vbide::Members& Collection() override;
    vbide::VBE& VBE() override;

private:
    MembersImpl& m_owner;
    std::string m_name;
    int32_t m_type, m_scope;
    bool m_static;
    int32_t m_line; // declarations members
    int32_t m_proc; // procedure members: the number in the procedure index
};

class MembersImpl final : public vbide::Members {
public:
    explicit MembersImpl(CodeModuleImpl& module) : m_module(module) {}
    int32_t Count() const override;
    vbide::Member& Item(int32_t index) override;
    vbide::Member& Item(std::string_view name) override;
    vbide::CodeModule& Parent() override;
    vbide::VBE& VBE() override;
    CodeModuleImpl& Module() { return m_module; }

private:
    void Refresh() const;

    // Names as VB tells them apart: letter case ignored.
    struct NameHash {
        size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };

    CodeModuleImpl& m_module;
    mutable uint64_t m_version = 0;
    // A deque, whose members stay where they are as more are added: the keys below are their names.
    mutable std::deque<MemberImpl> m_items;
    mutable std::unordered_map<std::string_view, size_t, NameHash, NameEqual> m_byName;
};

} // namespace ide
