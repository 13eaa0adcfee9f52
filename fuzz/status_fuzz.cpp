// The status of every routine of a module made from any text, as the main
// window lists it: no failure, a status from 0 to 4. A routine without error
// handling that then gets the standard block reads OK under the same
// settings, unless its code already holds an "Exit_Routine:" line, which the
// status takes for the start of the tail, or its closing line is found among
// the continuation lines of its declaration (only in text the IDE would not
// take: "Sub _" followed by "End ("), or its declaration has no "(", which
// the IDE never leaves.
//
// Options byte: bits 0-1 the kind of module, bits 2-5 the settings line,
// debug, print and include.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "generator/insertion.h"
#include "ide/ide.h"
#include "routine_walk.h"
#include "settings/globals.h"
#include "settings/settings.h"
#include "util/vbstring.h"

namespace {

struct Kind {
    const char* name;
    int32_t type;
};
constexpr Kind kKinds[] = {{"Module1", vbide::ct::StdModule},
                           {"Class1", vbide::ct::ClassModule},
                           {"Form1", vbide::ct::VBForm},
                           {"UserControl1", vbide::ct::UserControl}};

bool HoldsExitLabel(vbide::CodeModule& module, const AddIn::RoutineEntry& r) {
    const std::string code = AddIn::RemoveComments(module, r.Name, r.Kind);
    for (const auto& line : Common32::GetList(code, "\r\n", true)) {
        const size_t b = line.find_first_not_of(" \t");
        if (b != std::string::npos && vb::TrimView(std::string_view(line).substr(b)) == "Exit_Routine:")
            return true;
    }
    return false;
}

// The IDE writes "()" behind every routine name; without it the type word is
// looked for in the body, which the block then changes.
bool DeclarationHasParenthesis(vbide::CodeModule& module, const AddIn::RoutineEntry& r) {
    const int32_t end = module.ProcStartLine(r.Name, r.Kind) + module.ProcCountLines(r.Name, r.Kind);
    for (int32_t line = module.ProcBodyLine(r.Name, r.Kind); line < end; ++line) {
        const std::string text = module.Lines(line, 1);
        if (text.find('(') != std::string::npos) return true;
        if (!text.ends_with(" _")) break;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AddIn::GetSettings(g_connection);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::Input in;
    if (!qzfuzz::Read(data, size, in)) return 0;
    const Kind kind = kKinds[in.options & 3];
    g_iLine = static_cast<int16_t>((in.options >> 2) & 1);
    g_iDebug = static_cast<int16_t>((in.options >> 3) & 1);
    g_iPrint = static_cast<int16_t>((in.options >> 4) & 1);
    g_iInclude = static_cast<int16_t>((in.options >> 5) & 1);

    ide::Ide ide;
    vbide::VBProject& project = ide.AddProject("Project1");
    vbide::VBComponent& component = ide.AddComponent(project, kind.name, kind.type, in.text);
    if (kind.type == vbide::ct::VBForm) {
        ide.AddControl(component, "VB.CommandButton", "cmdOK");
        ide.AddControl(component, "VB.CommandButton", "cmdArr", 0);
        ide.AddControl(component, "VB.CommandButton", "cmdArr", 1);
    }
    vbide::CodeModule& module = *component.CodeModule();

    for (const auto& r : qzfuzz::WalkRoutines(ide, "Project1", kind.name)) {
        if (r.status != AddIn::status::Missing) continue;
        if (kind.type == vbide::ct::ClassModule && vb::TextEqual(r.routine.Name, "Class_Terminate")) continue;
        const std::string before = module.Lines(1, module.CountOfLines());
        bool exitLabel = false;
        bool added = false;
        std::string message;
        bool ownClosingLine = false;
        bool parenthesis = false;
        const vb::ErrorRecord e = qzfuzz::Try([&] {
            exitLabel = HoldsExitLabel(module, r.routine);
            int32_t first = 0, last = 0, body = 0;
            AddIn::FirstAndLast(module, r.routine.Name, r.routine.Kind, first, last, body);
            ownClosingLine = last >= body;
            parenthesis = DeclarationHasParenthesis(module, r.routine);
            added = AddIn::AddRoutineErrorHandling(module.Members().Item(r.routine.Name), r.routine.Kind,
                                                   AddIn::CurrentHandlerStyle(), message);
        });
        if (e.number != 0 && !qzfuzz::NoParenthesis(e))
            qzfuzz::Fail("adding error handling failed", qzfuzz::Describe(e));
        if (!added || exitLabel || !ownClosingLine || !parenthesis) continue;
        int32_t status = -1;
        qzfuzz::NoError(qzfuzz::Try([&] {
                            const std::string code =
                                AddIn::RemoveComments(module, r.routine.Name, r.routine.Kind);
                            status = AddIn::GetRoutineStatus(module, r.routine.Name, r.routine.Kind, code,
                                                             AddIn::CurrentHandlerStyle());
                        }),
                        "status after adding failed");
        if (status != AddIn::status::Ok)
            qzfuzz::Fail("a fresh block does not read OK",
                         r.routine.Name + " kind " + std::to_string(r.routine.Kind) + " status " +
                             std::to_string(status) + "\n" + before + "\n-- after\n" +
                             module.Lines(1, module.CountOfLines()));
        break; // one insertion per input keeps every run short
    }
    return 0;
}
