#include "codemodel/handler_tail.h"

#include "codemodel/handler_texts.h"
#include "codemodel/routine.h"
#include "errors/vb_error.h"
#include "codemodel/routine_rules.h"
#include "platform/services.h"
#include "util/common32.h"
#include "util/vbstring.h"

namespace AddIn {

std::string KindSuffix(int32_t kind) {
    switch (kind) {
    case vbide::pk::Get:
        return "(Get)";
    case vbide::pk::Let:
        return "(Let)";
    case vbide::pk::Set:
        return "(Set)";
    default:
        return {};
    }
}

std::string QualifiedRoutineName(const std::string& moduleName, const std::string& displayName, bool include,
                                 int32_t memberScope, const std::string& routineType, bool entryRoutine) {
    if (include || memberScope == vbide::scope::Public || (routineType == "Sub" && entryRoutine))
        return moduleName + "." + displayName;
    return displayName;
}

bool IsEntryRoutine(vbide::Member& member, const std::string& name, int32_t componentType,
                    vbide::VBComponent& component) {
    switch (componentType) {
    case vbide::ct::StdModule:
        return vb::LCase(name) == "main";
    case vbide::ct::VBForm:
    case vbide::ct::VBMDIForm:
    case vbide::ct::PropPage:
    case vbide::ct::DocObject:
        return CheckAtTop(name, component.Designer(), componentType) || CheckWithEvents(member, true);
    case vbide::ct::ClassModule:
        return CheckWithEvents(member, false);
    default:
        return false;
    }
}

bool IsClassTerminate(const std::string& name, int32_t componentType) {
    return componentType == vbide::ct::ClassModule && vb::TextEqual(name, "Class_Terminate");
}

HandlerTail LastBit(vbide::Member& member, int32_t kind, std::string_view routine, std::string_view error,
                    bool include, bool line, bool debug, bool print, bool patternMode, bool& entryRoutine) {
    vb::Frame frame("AddIn.LastBit");
    HandlerTail tail;
    frame.Step(1);
    const platform::DateTime now = platform::Sys().Now();
    entryRoutine = false;

    frame.Step(2);
    vbide::CodeModule& module = member.Collection().Parent();
    const std::string moduleName = module.Name();
    const std::string name = member.Name();
    const int32_t memberScope = member.Scope();
    vbide::VBComponent& component = module.Parent();
    const int32_t componentType = component.Type();

    frame.Step(3);
    entryRoutine = IsEntryRoutine(member, name, componentType, component);
    const bool classTerminate = IsClassTerminate(name, componentType);

    frame.Step(4);
    const std::string routineType = GetRoutineType(module, name, kind);
    const std::string qualified = QualifiedRoutineName(moduleName, name + KindSuffix(kind), include,
                                                       memberScope, routineType, entryRoutine);

    frame.Step(5);
    if (classTerminate) {
        tail.ActionLine = kClassTerminateAction;
        tail.Text = "\t" + tail.ActionLine;
        return tail;
    }

    frame.Step(6);
    tail.ExitLabel = kExitLabel;
    tail.ExitLine = "Exit " + routineType;
    tail.ErrorLabel = kErrorLabel;
    if (print || patternMode)
        tail.PrintLine = "Debug.Print \"" + qualified + "\", Err.Number, Err.Source, Err.Description";
    if (debug || patternMode) tail.AssertLine = "Debug.Assert False";

    frame.Step(7);
    using Common32::ReplaceChars;
    std::string logCall = std::string(routine) + " " + std::string(error);
    logCall = ReplaceChars(logCall, "%r", qualified, vb::Compare::Text);
    if (patternMode) {
        logCall = ReplaceChars(logCall, "\"\"", "\"*\"", vb::Compare::Text);
        logCall = ReplaceChars(logCall, "%d", "*", vb::Compare::Text);
        logCall = ReplaceChars(logCall, "%t", "*", vb::Compare::Text);
        logCall = ReplaceChars(logCall, "%u", "*", vb::Compare::Text);
    } else {
        // Formatted only here: the status check asks for the pattern form of every routine.
        logCall = ReplaceChars(logCall, "%d", platform::FormatGeneralDate(now, false), vb::Compare::Text);
        logCall = ReplaceChars(logCall, "%t", platform::FormatGeneralDate(now, true), vb::Compare::Text);
        frame.Step(8);
        logCall = ReplaceChars(logCall, "%u", Common32::UserName(), vb::Compare::Text);
    }

    frame.Step(9);
    if (routineType != "Sub" || !entryRoutine) {
        tail.ActionLine = "Err.Raise Err.Number, \"" + qualified + (line ? "(\" & Erl & \"):\"" : ":\"") +
                          " & Err.Source, Err.Description";
    } else {
        tail.ActionLine = std::move(logCall);
        tail.ResumeLine = kResumeLine;
    }

    frame.Step(10);
    std::string& text = tail.Text;
    text = tail.ExitLabel + "\r\n\t" + tail.ExitLine + "\r\n" + tail.ErrorLabel + "\r\n";
    if (!tail.PrintLine.empty()) text += "\t" + tail.PrintLine + "\r\n";
    if (!tail.AssertLine.empty()) text += "\t" + tail.AssertLine + "\r\n";
    text += "\t" + tail.ActionLine;
    if (!tail.ResumeLine.empty()) text += "\r\n\t" + tail.ResumeLine;
    return tail;
}

} // namespace AddIn
