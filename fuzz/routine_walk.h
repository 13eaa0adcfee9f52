#pragma once
// The main window's walk over a module: list its routines, then read each
// one's code text and error-handling status. Nothing on the way may fail,
// but for the one failure the code model defines for text the IDE never
// holds: a declaration without "(".
#include <string>
#include <vector>

#include "codemodel/enumeration.h"
#include "codemodel/routine.h"
#include "codemodel/status.h"
#include "fuzz_support.h"
#include "settings/globals.h"

namespace qzfuzz {

// A failure the code model raises on purpose for a declaration without "(".
inline bool NoParenthesis(const vb::ErrorRecord& e) {
    return e.number == vb::errnum::InvalidCall &&
           e.source.find("AddIn.GetRoutineType(5):") != std::string::npos;
}

struct RoutineStatus {
    AddIn::RoutineEntry routine;
    int32_t status = -1; // -1: the declaration has no "("
};

inline std::vector<RoutineStatus> WalkRoutines(vbide::VBE& vbe, const std::string& project,
                                               const std::string& component) {
    std::vector<AddIn::RoutineEntry> entries;
    NoError(Try([&] { AddIn::GetRoutineNames(vbe, project, component, entries, false); }), "listing failed");
    vbide::CodeModule& module = *vbe.VBProjects().Item(project).VBComponents().Item(component).CodeModule();
    std::vector<RoutineStatus> out;
    for (size_t i = 1; i < entries.size(); ++i) {
        RoutineStatus r{entries[i]};
        const vb::ErrorRecord e = Try([&] {
            const std::string code = AddIn::RemoveComments(module, r.routine.Name, r.routine.Kind);
            r.status = AddIn::GetRoutineStatus(module, r.routine.Name, r.routine.Kind, code,
                                               AddIn::CurrentHandlerStyle());
        });
        if (e.number != 0 && !NoParenthesis(e))
            Fail("status failed",
                 r.routine.Name + " kind " + std::to_string(r.routine.Kind) + ": " + Describe(e));
        if (e.number == 0 && (r.status < AddIn::status::Ok || r.status > AddIn::status::ExtraCode))
            Fail("status out of range", std::to_string(r.status));
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace qzfuzz
