#pragma once
// The handler tail of a routine, and the rules that make a routine an entry
// routine (an event procedure or Sub Main) that logs instead of raising.
#include <cstdint>
#include <string>
#include <string_view>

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

HandlerTail LastBit(vbide::Member& member, int32_t kind, std::string_view routine, std::string_view error,
                    bool include, bool line, bool debug, bool print, bool patternMode, bool& entryRoutine);

bool CheckAtTop(std::string_view name, vbide::VBControls* controls, int32_t componentType);
bool ControlExists(vbide::VBControls* controls, std::string_view name);
bool CheckWithEvents(vbide::Member& member, bool designerMode);

} // namespace AddIn
