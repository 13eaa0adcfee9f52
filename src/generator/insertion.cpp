#include "generator/insertion.h"

#include <algorithm>

#include "codemodel/handler_tail.h"
#include "codemodel/handler_texts.h"
#include "codemodel/routine.h"
#include "codemodel/routine_layout.h"
#include "codemodel/routine_rules.h"
#include "errors/vb_error.h"
#include "platform/services.h"
#include "util/common32.h"
#include "util/messages.h"
#include "util/vbstring.h"

namespace AddIn {
std::string HandlerHeader(std::string_view standardText, bool after, bool classTerminate) {
    if (classTerminate) {
        const auto& line = kClassTerminateHeaderLines;
        return "\t" + std::string(line[0]) + "\r\n\t\t" + std::string(line[1]) + "\r\n\t" +
               std::string(line[2]) + "\r\n\t" + std::string(line[3]);
    }
    std::string standardBlock;
    if (!standardText.empty())
        standardBlock = MarkerLine(kStartMarker) + "\r\n" + std::string(standardText) + "\r\n" +
                        MarkerLine(kEndMarker) + "\r\n";
    const std::string statement = "\t" + std::string(kOnErrorStatement) + "\r\n";
    return after ? statement + standardBlock : standardBlock + statement;
}

bool AddRoutineErrorHandling(vbide::Member& member, int32_t kind, const HandlerStyle& style,
                             std::string& message) {
    vb::Frame frame("AddIn.AddRoutineErrorHandling");
    frame.Step(1);
    message.clear();
    const platform::DateTime now = platform::Sys().Now();
    const std::string dateTime = platform::FormatGeneralDate(now, true);
    const std::string date = platform::FormatGeneralDate(now, false);

    frame.Step(2);
    vbide::CodeModule& module = member.Collection().Parent();
    const std::string moduleName = module.Name();
    const std::string name = member.Name();
    const int32_t memberScope = member.Scope();
    platform::Sys().DoEvents();

    frame.Step(3);
    const std::string displayName = name + KindSuffix(kind);
    if (IsErrorRoutine(name, kind, style.routine)) {
        message = GetMessage(msg::ErrorRoutineLeftAlone, {displayName});
        return false;
    }

    frame.Step(4);
    const detail::RoutineLayout routine = detail::LocateRoutine(module, name, kind);
    const std::string codeText = detail::CodeText(routine);
    // The block would land in whatever follows the routine, or split its declaration.
    if (routine.OnOneLine()) {
        message = GetMessage(msg::NotToBeAdded, {displayName});
        return false;
    }

    frame.Step(5);
    if (modSearchText::StringInRoutine(codeText, kOnErrorStatement)) {
        message = GetMessage(msg::AlreadyHandled);
        return false;
    }
    if (modSearchBin::StringInRoutine(codeText, kAnyOnError)) {
        message = GetMessage(msg::SomeHandling);
        return false;
    }

    frame.Step(6);
    bool entryRoutine = false;
    // The routine's type is read once, on the way to the tail: nothing changes the module in between.
    std::string routineType;
    const HandlerTail tail = LastBit(member, kind, style, false, entryRoutine, &routineType);

    frame.Step(7);
    const std::string qualified =
        QualifiedRoutineName(moduleName, displayName, style.include, memberScope, routineType, entryRoutine);

    frame.Step(8);
    using Common32::ReplaceChars;
    std::string standard = ReplaceChars(style.add, "%r", qualified, vb::Compare::Text);
    standard = ReplaceChars(standard, "%t", dateTime, vb::Compare::Text);
    standard = ReplaceChars(standard, "%d", date, vb::Compare::Text);
    frame.Step(9);
    standard = ReplaceChars(standard, "%u", Common32::UserName(), vb::Compare::Text);

    frame.Step(11);
    const std::string header =
        HandlerHeader(standard, style.after, IsClassTerminate(name, module.Parent().Type()));

    // The tail goes in first, so the first code line still stands where it was found.
    frame.Step(12);
    module.InsertLines(routine.lastLine, tail.Text);
    frame.Step(13);
    module.InsertLines(routine.firstCodeLine, header);
    return true;
}

} // namespace AddIn
