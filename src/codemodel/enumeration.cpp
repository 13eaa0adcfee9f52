/*
 * Lists a component's routines in one walk over its module's members: a method counts by where it
 * starts, a property by which accessors ProcExists finds. Progress goes to one sink shared by the
 * whole program, which may be absent.
 */
#include "codemodel/enumeration.h"

#include <set>
#include <utility>

#include "errors/vb_error.h"

namespace AddIn {
namespace {

ProgressSink* g_progressSink = nullptr;

} // namespace

// The pointer is kept, not owned: the sink must stay alive until another one or nullptr is set.
void SetProgressSink(ProgressSink* sink) {
    g_progressSink = sink;
}
ProgressSink* CurrentProgressSink() {
    return g_progressSink;
}

void GetRoutineNames(vbide::VBE& vbe, const std::string& projectName, const std::string& componentName,
                     std::vector<RoutineEntry>& list, bool progress) {
    vb::Frame frame("AddIn.GetRoutineNames");
    frame.Step(1);
    vbide::VBComponent& component = vbe.VBProjects().Item(projectName).VBComponents().Item(componentName);
    frame.Step(2);
    vbide::CodeModule* module = component.CodeModule();
    if (!module) return;

    frame.Step(3);
    list.assign(1, RoutineEntry{kDeclarationsEntry, 0});
    frame.Step(4);
    vbide::Members& members = module->Members();
    const int32_t count = members.Count();
    ProgressSink* sink = CurrentProgressSink();
    // The maximum is twice what the loop below reaches: 10 members give a maximum of 20 and a last
    // value of 10. It is set even when `progress` is false.
    if (sink) sink->Progress2Max(2 * count);

    frame.Step(5);
    const int32_t declarationLines = module->CountOfDeclarationLines();
    std::set<std::pair<std::string, int32_t>> listed; // accessors already in the list
    for (int32_t i = 1; i <= count; ++i) {
        frame.Step(6);
        vbide::Member& member = members.Item(i);
        if (progress && sink) sink->Progress2Value(i);
        frame.Step(7);
        switch (member.Type()) {
        case vbide::mt::Method: {
            std::string name = member.Name();
            frame.Step(8);
            if (module->ProcStartLine(name, vbide::pk::Proc) > declarationLines)
                list.push_back(RoutineEntry{std::move(name), vbide::pk::Proc});
            break;
        }
        case vbide::mt::Property: {
            const std::string name = member.Name();
            frame.Step(9);
            for (int32_t kind : {vbide::pk::Let, vbide::pk::Set, vbide::pk::Get}) {
                // Two members of the same name would both find the same accessors, so the set lets
                // each name and kind in once.
                if (ProcExists(member, kind) && listed.emplace(name, kind).second)
                    list.push_back(RoutineEntry{name, kind});
            }
            break;
        }
        default:
            break;
        }
    }
}

bool ProcExists(vbide::Member& member, int32_t kind) {
    bool found = false;
    const bool asked =
        vb::ResumeNext([&] { found = member.Collection().Parent().HasProc(member.Name(), kind); });
    if (asked && found) return true;
    // The failure is the answer, not an error to report: it leaves no error behind, as a failed
    // ProcBodyLine caught here would not.
    vb::Err().Clear();
    vb::ResetUnwindChain();
    return false;
}

} // namespace AddIn
