#pragma once
// The handler tail of a routine, and the rules that make a routine an entry
// routine (an event procedure or Sub Main) that logs instead of raising.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "settings/style.h"
#include "vbide/vbide.h"

namespace AddIn {

struct HandlerTail {
    std::string ExitLabel;
    std::string ExitLine;
    std::string ErrorLabel;
    std::string AssertLine;
    std::string PrintLine;
    std::string ActionLine;
    std::string ResumeLine;
    std::string Text;
};

// "(Get)", "(Let)", "(Set)" or "" for kind 0.
std::string KindSuffix(int32_t kind);

// What a routine's tail depends on, read from the IDE once.
struct RoutineFacts {
    std::string moduleName;
    std::string name;
    std::string routineType; // "Sub", "Function" or "Property" (GetRoutineType)
    int32_t kind = 0;
    int32_t memberScope = 0;
    bool entryRoutine = false; // logs instead of raising (IsEntryRoutine)
    bool classTerminate = false;
};

// The tail of one routine before it is written or matched: the one
// description that both the insertion and the status check work from.
struct TailDescription {
    bool classTerminate = false; // the ErrorRestore form; nothing else applies
    std::string exitLine;        // "Exit Sub" ...
    std::string qualified;       // the routine's name as the Debug.Print and Err.Raise lines give it
    bool printWanted = false;    // the settings want the Debug.Print line
    bool assertWanted = false;   // and the Debug.Assert False line
    bool logs = false;           // the action is the log call (an entry Sub), not Err.Raise
    bool raiseWithLine = false;  // Err.Raise gives Erl in the source
    std::string logCall;         // the log call with %r filled in, %d %t %u still in it
};

// Pure: the tail the settings give the routine. Filling in %r can overflow (ReplaceChars).
TailDescription DescribeTail(const RoutineFacts& facts, const HandlerStyle& style);
// Pure: the pattern TestForOldStuff matches a routine's tail with. It holds the
// print and assert lines whatever the settings; its action line has "*" for
// "", %d, %t and %u, and every other character of it stands for itself.
HandlerTail TailPattern(TailDescription tail);
// The tail to write: %d and %t become the date and the date with the time,
// then %u the user name, asked of `userName` only then.
HandlerTail WriteTail(TailDescription tail, std::string_view date, std::string_view dateTime,
                      const std::function<std::string()>& userName);

// The routine's facts, then its tail: the pattern (patternMode) or the text to write.
// `routineType`, when given, receives the routine's GetRoutineType, read on the way.
HandlerTail LastBit(vbide::Member& member, int32_t kind, const HandlerStyle& style, bool patternMode,
                    bool& entryRoutine, std::string* routineType = nullptr);

bool CheckAtTop(std::string_view name, vbide::VBControls* controls, int32_t componentType);
bool ControlExists(vbide::VBControls* controls, std::string_view name);
bool CheckWithEvents(vbide::Member& member, bool designerMode);

} // namespace AddIn
