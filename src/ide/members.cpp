/*
 * Serves the list of a module's members from a cache that is checked against the procedure index
 * on each count or lookup. Count and both forms of Item call Refresh first, which rebuilds the
 * deque and the name map together when the index reports another structure version. A reference
 * that Item gave out ends with the next rebuild, so hold one only as long as the structure stands.
 */
#include "ide/members.h"

#include "errors/vb_error.h"
#include "ide/code_module.h"
#include "util/vbstring.h"

namespace ide {

int32_t MemberImpl::CodeLocation() const {
    // Procedure numbers start at 1, so 0 marks a declaration, whose line was fixed at the rebuild.
    // A procedure's line is asked of the index now, since edits inside bodies move it without a
    // new structure version.
    if (m_proc == 0) return m_line;
    return m_owner.Module().Index().BodyLine(m_proc);
}

vbide::Members& MemberImpl::Collection() {
    return m_owner;
}
vbide::VBE& MemberImpl::VBE() {
    return m_owner.VBE();
}

size_t MembersImpl::NameHash::operator()(std::string_view name) const {
    return static_cast<size_t>(vb::TextHash(name));
}

bool MembersImpl::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return vb::TextEqual(a, b);
}

void MembersImpl::Refresh() const {
    ProcIndex& index = m_module.Index();
    const uint64_t version = index.StructureVersion();
    if (version == m_version) return;
    m_version = version;
    m_items.clear();
    m_byName.clear();
    const std::vector<DeclaredMember>& declarations = m_module.Declarations();
    const int32_t procs = index.ProcCount();
    m_byName.reserve(declarations.size() + static_cast<size_t>(procs));
    auto add = [&](const std::string& name, int32_t type, int32_t scope, bool isStatic, int32_t line,
                   int32_t proc) {
        if (m_byName.count(name) != 0) return; // a property's later accessors, or a name declared twice
        m_items.emplace_back(const_cast<MembersImpl&>(*this), name, type, scope, isStatic, line, proc);
        // The key has to view the stored item's name: the `name` argument belongs to a declaration
        // or block that may go away before this map does.
        m_byName.emplace(m_items.back().NameText(), m_items.size() - 1);
    };
    for (const auto& member : declarations)
        add(member.name, member.type, member.scope, false, member.line, 0);
    for (int32_t i = 1; i <= procs; ++i) {
        const ProcBlock& block = index.Proc(i);
        add(block.name, block.kind == 0 ? vbide::mt::Method : vbide::mt::Property, block.scope,
            block.isStatic, 0, i);
    }
}

int32_t MembersImpl::Count() const {
    Refresh();
    return static_cast<int32_t>(m_items.size());
}

vbide::Member& MembersImpl::Item(int32_t index) {
    Refresh();
    if (index < 1 || index > static_cast<int32_t>(m_items.size())) vb::Raise(vb::errnum::SubscriptOutOfRange);
    return m_items[static_cast<size_t>(index - 1)];
}

vbide::Member& MembersImpl::Item(std::string_view name) {
    Refresh();
    auto it = m_byName.find(name);
    if (it == m_byName.end()) vb::Raise(vb::errnum::SubscriptOutOfRange);
    return m_items[it->second];
}

vbide::CodeModule& MembersImpl::Parent() {
    return m_module;
}
vbide::VBE& MembersImpl::VBE() {
    return m_module.VBE();
}

} // namespace ide
