#pragma once
// The routines of one component, as the routine list and the statistics show them.
#include <cstdint>
#include <string>
#include <vector>

#include "vbide/vbide.h"

namespace AddIn {

inline constexpr const char* kDeclarationsEntry = "(Declarations)";

struct RoutineEntry {
    std::string Name;
    int32_t Kind = 0;
    bool operator==(const RoutineEntry&) const = default;
};

// Where listing reports its progress (the main window's second bar). Until a
// window installs one, reports go nowhere.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Progress2Max(int32_t max) = 0;
    virtual void Progress2Value(int32_t value) = 0;
};
void SetProgressSink(ProgressSink* sink);
ProgressSink* CurrentProgressSink();

// Replaces `list` with "(Declarations)" and one entry per Sub/Function and
// per existing property accessor (Let, Set, Get); leaves it untouched for a
// component without code.
void GetRoutineNames(vbide::VBE& vbe, const std::string& projectName, const std::string& componentName,
                     std::vector<RoutineEntry>& list, bool progress);

// True when the member's module holds a routine of its name and that kind. Never fails.
bool ProcExists(vbide::Member& member, int32_t kind);

} // namespace AddIn
