#include "targets.h"

#include <set>

#include "cli_error.h"
#include "codemodel/enumeration.h"
#include "codemodel/routine_layout.h"
#include "errors/vb_error.h"
#include "session.h"
#include "text_encoding.h"
#include "ui/browser_rows.h"
#include "ui/controls/list_view.h"
#include "util/vbstring.h"

namespace cli {
namespace {

// "Total(Get)" gives the name "Total" and the kind Get; plain "Total" leaves the kind unset. The
// declarations entry is tested first because it starts with a parenthesis itself and would
// otherwise be refused as an unknown accessor.
RoutineSpec ParseRoutine(const std::string& typed) {
    RoutineSpec routine;
    routine.typed = typed;
    const std::string text = ArgumentText(vb::Trim(typed));
    if (vb::TextEqual(text, AddIn::kDeclarationsEntry)) {
        routine.declarations = true;
        return routine;
    }
    routine.name = text;
    const size_t open = text.find('(');
    if (open != std::string::npos) {
        const std::string kind = text.substr(open);
        routine.name = vb::Trim(text.substr(0, open));
        if (vb::TextEqual(kind, "(Get)"))
            routine.kind = vbide::pk::Get;
        else if (vb::TextEqual(kind, "(Let)"))
            routine.kind = vbide::pk::Let;
        else if (vb::TextEqual(kind, "(Set)"))
            routine.kind = vbide::pk::Set;
        else
            Fail(exitcode::Usage,
                 "--routine " + typed + ": a property accessor is written Name(Get), Name(Let) or Name(Set)");
    }
    // Reached by an empty argument, and by "(Get)" with nothing in front of it.
    if (routine.name.empty()) Fail(exitcode::Usage, "--routine " + typed + ": no routine name");
    return routine;
}

// The module holds a routine of that name (and kind, when given).
bool Holds(ide::ComponentImpl& component, const RoutineSpec& routine) {
    if (routine.declarations) return true;
    vbide::Member* member = nullptr;
    try {
        // Item throws for a name the module does not have; here that is simply the answer no.
        member = &component.Code()->Members().Item(routine.name);
    } catch (const vb::Error&) {
        return false;
    }
    if (routine.kind) return AddIn::ProcExists(*member, *routine.kind);
    // Without a kind, one procedure or accessor of that name is enough.
    for (int32_t kind : {vbide::pk::Proc, vbide::pk::Let, vbide::pk::Set, vbide::pk::Get})
        if (AddIn::ProcExists(*member, kind)) return true;
    return false;
}

// The modules' names for a message, the first few of a long list.
std::string NameList(const std::vector<ide::ComponentImpl*>& modules) {
    // With 10 modules the list shows the first eight names and then ", ... 10 in all".
    constexpr size_t kShown = 8;
    std::string list;
    for (size_t i = 0; i < modules.size() && i < kShown; ++i)
        list += (i ? ", " : "") + DisplayText(modules[i]->Name());
    if (modules.size() > kShown) list += ", ... " + std::to_string(modules.size()) + " in all";
    return list;
}

} // namespace

// The outer loop runs over the components, not the names, so the result keeps the session's order
// and a module named twice is taken once. One name takes every component that bears it.
std::vector<ide::ComponentImpl*> ChooseModules(Session& session, const std::vector<std::string>& names) {
    std::vector<ide::ComponentImpl*> all = session.CodeComponents();
    if (names.empty()) return all;
    std::vector<std::string> wanted;
    for (const std::string& name : names)
        wanted.push_back(ArgumentText(vb::Trim(name)));
    std::vector<ide::ComponentImpl*> chosen;
    // Indexes into `wanted`, which runs parallel to `names`; the message below can therefore quote
    // the name as it was typed.
    std::set<size_t> found;
    for (ide::ComponentImpl* component : all) {
        bool take = false;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (vb::TextEqual(component->Name(), wanted[i])) {
                take = true;
                found.insert(i);
            }
        }
        if (take) chosen.push_back(component);
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (found.count(i)) continue;
        Fail(exitcode::BadInput,
             "no module named " + names[i] + " (the modules are: " + NameList(all) + "); nothing written");
    }
    return chosen;
}

bool RoutineSpec::Matches(const ui::ListItem& row) const {
    const RoutineRecord& routine = RoutineOf(row);
    // The declarations row and the declarations spec match only each other; a routine's row is
    // never compared with a declarations spec by name.
    if (routine.declarations) return declarations;
    if (declarations || !vb::TextEqual(row.Text(), name)) return false;
    return !kind || routine.kind == *kind;
}

std::vector<RoutineSpec> ChooseRoutines(const std::vector<ide::ComponentImpl*>& modules,
                                        const std::vector<std::string>& names) {
    std::vector<RoutineSpec> specs;
    for (const std::string& typed : names)
        specs.push_back(ParseRoutine(typed));
    for (const RoutineSpec& routine : specs) {
        bool held = false;
        // Once one module holds the routine, the others are not asked.
        for (ide::ComponentImpl* component : modules)
            held = held || Holds(*component, routine);
        if (held) continue;
        Fail(exitcode::BadInput, "no routine " + routine.typed + " in " +
                                     (modules.size() == 1 ? "module " : "modules ") + NameList(modules) +
                                     "; nothing written");
    }
    return specs;
}

ide::ComponentImpl* ComponentOfRow(ide::Ide& ide, int project, const std::string& rowText) {
    // A failed lookup of the project or of the component ends in nullptr, so callers must test the
    // result.
    try {
        return &ide::Ide::Impl(ide.Project(static_cast<size_t>(project)).VBComponents().Item(rowText));
    } catch (const vb::Error&) {
        return nullptr;
    }
}

std::string RoutineLabel(const ui::ListItem& row) {
    const std::string kind = KindText(RoutineOf(row).kind);
    return DisplayText(row.Text()) + (kind.empty() ? "" : "(" + kind + ")");
}

bool IsOnOneLine(ide::ComponentImpl& component, const std::string& name, int32_t kind) {
    if (!component.Code()) return false;
    try {
        return AddIn::detail::LocateRoutine(*component.Code(), name, kind).OnOneLine();
    } catch (const vb::Error&) {
        return false;
    }
}

bool IsOnOneLine(ide::ComponentImpl& component, const ui::ListItem& row) {
    const RoutineRecord& routine = RoutineOf(row);
    return !routine.declarations && IsOnOneLine(component, row.Text(), routine.kind);
}

// Finds the line within the code module first, then converts it to a line of the file. 0 means
// there is no line to show, which cannot be mistaken for a real one because lines count from 1.
int32_t RoutineFileLine(const ide::ComponentImpl& component, const ui::ListItem& row) {
    const ide::CodeModuleImpl* code = component.Code();
    if (!code || !component.File()) return 0;
    const RoutineRecord& routine = RoutineOf(row);
    if (routine.declarations) return code->CountOfLines() > 0 ? component.FileLineOf(1) : 0;
    const int32_t kind = routine.kind;
    try {
        // ProcBodyLine needs the kind as well as the name, since a property's Get, Let and Set
        // share one name.
        return component.FileLineOf(code->ProcBodyLine(row.Text(), kind));
    } catch (const vb::Error&) {
        return 0;
    }
}

const char* ComponentTypeWord(int32_t type) {
    switch (type) {
    case vbide::ct::StdModule:
        return "Module";
    case vbide::ct::ClassModule:
        return "Class";
    case vbide::ct::MSForm:
    case vbide::ct::VBForm:
        return "Form";
    case vbide::ct::VBMDIForm:
        return "MDIForm";
    case vbide::ct::PropPage:
        return "PropertyPage";
    case vbide::ct::UserControl:
        return "UserControl";
    case vbide::ct::DocObject:
        return "UserDocument";
    case vbide::ct::ActiveXDesigner:
        return "Designer";
    default:
        return "Other";
    }
}

} // namespace cli
