/*
 * Builds the closing part of a routine's error handling, either as text to insert or as a pattern
 * to compare existing code with. LastBit collects the facts about a routine, DescribeTail turns
 * them and the settings into a description, and TailPattern or WriteTail makes the action line
 * from it. Both end in Compose, so the two forms keep the same order of lines. A class's terminate
 * routine leaves this path early and gets a single action line without labels.
 */
#include "codemodel/handler_tail.h"

#include "codemodel/handler_texts.h"
#include "codemodel/routine.h"
#include "codemodel/routine_rules.h"
#include "errors/vb_error.h"
#include "platform/services.h"
#include "util/common32.h"
#include "util/like.h"
#include "util/vbstring.h"

namespace AddIn {

// An empty kind word gives an empty suffix, not "()".
std::string KindSuffix(int32_t kind) {
    const std::string word = KindWord(kind);
    return word.empty() ? word : "(" + word + ")";
}

std::string QualifiedRoutineName(const std::string& moduleName, const std::string& displayName, bool include,
                                 int32_t memberScope, const std::string& routineType, bool entryRoutine) {
    // With `include` off, a private entry Sub cmdOK_Click in Form1 becomes "Form1.cmdOK_Click",
    // while a private helper Sub Fill stays "Fill".
    if (include || memberScope == vbide::scope::Public || (routineType == "Sub" && entryRoutine))
        return moduleName + "." + displayName;
    return displayName;
}

bool IsEntryRoutine(vbide::Member& member, const std::string& name, int32_t componentType,
                    vbide::VBComponent& component) {
    // The answer decides between logging and raising in DescribeTail. Component types without a
    // case here, user controls among them, have no entry routines, so their routines raise.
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

bool IsClassTerminate(std::string_view name, int32_t componentType) {
    return componentType == vbide::ct::ClassModule && vb::TextEqual(name, kClassTerminate);
}

bool IsErrorRoutine(std::string_view name, int32_t kind, std::string_view loggingRoutine) {
    // A property accessor that shares its name with one of these routines does not count.
    if (kind != vbide::pk::Proc) return false;
    // An empty logging routine name matches nothing, but the save and restore routines are still
    // recognised.
    return (!loggingRoutine.empty() && vb::TextEqual(name, loggingRoutine)) ||
           vb::TextEqual(name, kErrorSave) || vb::TextEqual(name, kErrorRestore);
}

namespace {

HandlerTail ClassTerminateTail() {
    HandlerTail tail;
    tail.ActionLine = kClassTerminateAction;
    tail.Text = "\t" + tail.ActionLine;
    return tail;
}

std::string RaiseLine(const TailDescription& d) {
    // For Module1.Load with line numbers this gives: Err.Raise Err.Number, "Module1.Load(" & Erl &
    // "):" & Err.Source, Err.Description. Each raising routine puts its name in front of the
    // source it received, so the source grows into the call path.
    return "Err.Raise Err.Number, \"" + d.qualified + (d.raiseWithLine ? "(\" & Erl & \"):\"" : ":\"") +
           " & Err.Source, Err.Description";
}

// The labels and lines around the action (the log call or the raise line), and the text they make.
HandlerTail Compose(TailDescription&& d, bool withPrint, bool withAssert, std::string action) {
    HandlerTail tail;
    tail.ExitLabel = kExitLabel;
    tail.ExitLine = std::move(d.exitLine);
    tail.ErrorLabel = kErrorLabel;
    if (withPrint)
        tail.PrintLine = "Debug.Print \"" + d.qualified + "\", Err.Number, Err.Source, Err.Description";
    if (withAssert) tail.AssertLine = "Debug.Assert False";
    tail.ActionLine = std::move(action);
    // Only a logging tail goes on after its action; Err.Raise in the handler leaves the routine at
    // once, so a resume line behind it would never run.
    if (d.logs) tail.ResumeLine = kResumeLine;
    std::string& text = tail.Text;
    // Labels stand in column 1 and the other lines behind one tab. The tabs are only in Text, not
    // in the single line fields, and Text ends without a line break.
    text = tail.ExitLabel + "\r\n\t" + tail.ExitLine + "\r\n" + tail.ErrorLabel + "\r\n";
    if (!tail.PrintLine.empty()) text += "\t" + tail.PrintLine + "\r\n";
    if (!tail.AssertLine.empty()) text += "\t" + tail.AssertLine + "\r\n";
    text += "\t" + tail.ActionLine;
    if (!tail.ResumeLine.empty()) text += "\r\n\t" + tail.ResumeLine;
    return tail;
}

} // namespace

TailDescription DescribeTail(const RoutineFacts& facts, const HandlerStyle& style) {
    TailDescription d;
    // The remaining fields keep their defaults, so the flag must be tested before any of them is
    // used, as TailPattern and WriteTail do.
    if (facts.classTerminate) {
        d.classTerminate = true;
        return d;
    }
    d.qualified = QualifiedRoutineName(facts.moduleName, facts.name + KindSuffix(facts.kind), style.include,
                                       facts.memberScope, facts.routineType, facts.entryRoutine);
    d.exitLine = "Exit " + facts.routineType;
    d.printWanted = style.print;
    d.assertWanted = style.debug;
    // The log call is filled in even for a routine that raises: a failure of it shows the same either way.
    d.logCall =
        Common32::ReplaceChars(style.routine + " " + style.error, "%r", d.qualified, vb::Compare::Text);
    // Both conditions are needed: an entry routine that is a Function or a property raises like
    // any other.
    d.logs = facts.routineType == "Sub" && facts.entryRoutine;
    d.raiseWithLine = style.line;
    return d;
}

HandlerTail TailPattern(TailDescription d) {
    if (d.classTerminate) return ClassTerminateTail();
    // The names and the settings' text stand for themselves; only the stars put in here are wildcards.
    using Common32::ReplaceChars;
    // The literal text is escaped first and the stars are added after it; the other way round, the
    // stars would be escaped too. An empty argument "" becomes "*" in quotes and so accepts any
    // quoted text.
    std::string logCall = ReplaceChars(vb::LikeLiteral(d.logCall), "\"\"", "\"*\"", vb::Compare::Text);
    logCall = ReplaceChars(logCall, "%d", "*", vb::Compare::Text);
    logCall = ReplaceChars(logCall, "%t", "*", vb::Compare::Text);
    logCall = ReplaceChars(logCall, "%u", "*", vb::Compare::Text);
    std::string action = d.logs ? std::move(logCall) : vb::LikeLiteral(RaiseLine(d));
    // The pattern has the print and assert lines whatever the settings say; the description's
    // printWanted and assertWanted still tell which of them are wanted.
    return Compose(std::move(d), true, true, std::move(action));
}

HandlerTail WriteTail(TailDescription d, std::string_view date, std::string_view dateTime,
                      const std::function<std::string()>& userName) {
    if (d.classTerminate) return ClassTerminateTail();
    using Common32::ReplaceChars;
    std::string logCall = ReplaceChars(d.logCall, "%d", date, vb::Compare::Text);
    logCall = ReplaceChars(logCall, "%t", dateTime, vb::Compare::Text);
    // The user name comes last, so a "%d" or "%t" inside it stays as it is. It is read even when
    // the call has no %u or the routine raises.
    logCall = ReplaceChars(logCall, "%u", userName(), vb::Compare::Text);
    const bool withPrint = d.printWanted, withAssert = d.assertWanted;
    std::string action = d.logs ? std::move(logCall) : RaiseLine(d);
    return Compose(std::move(d), withPrint, withAssert, std::move(action));
}

HandlerTail LastBit(vbide::Member& member, int32_t kind, const HandlerStyle& style, bool patternMode,
                    bool& entryRoutine, std::string* routineType) {
    vb::Frame frame("AddIn.LastBit");
    frame.Step(1);
    // One reading of the clock serves both the date and the date with time, so they cannot fall on
    // different days around midnight.
    const platform::DateTime now = platform::Sys().Now();
    // Set before the lookups, so that the caller finds false if one of them fails.
    entryRoutine = false;

    frame.Step(2);
    RoutineFacts facts;
    facts.kind = kind;
    vbide::CodeModule& module = member.Collection().Parent();
    facts.moduleName = module.Name();
    facts.name = member.Name();
    facts.memberScope = member.Scope();
    vbide::VBComponent& component = module.Parent();
    const int32_t componentType = component.Type();

    frame.Step(3);
    entryRoutine = IsEntryRoutine(member, facts.name, componentType, component);
    facts.entryRoutine = entryRoutine;
    facts.classTerminate = IsClassTerminate(facts.name, componentType);

    frame.Step(4);
    // This comes before the class terminate exit, so the caller gets the routine type for that
    // routine as well, and a declaration without "(" fails for it too.
    facts.routineType = GetRoutineType(module, facts.name, kind);
    if (routineType) *routineType = facts.routineType;

    frame.Step(5);
    if (facts.classTerminate) return ClassTerminateTail();

    // Filling in the placeholders can overflow: step 7; the user name is read at step 8, when writing only.
    frame.Step(7);
    TailDescription tail = DescribeTail(facts, style);
    if (patternMode) return TailPattern(std::move(tail));
    // Formatted only here: the status check asks for the pattern form of every routine.
    return WriteTail(std::move(tail), platform::FormatGeneralDate(now, false),
                     platform::FormatGeneralDate(now, true), [&] {
                         frame.Step(8);
                         return Common32::UserName();
                     });
}

} // namespace AddIn
