#pragma once
// The members declared in a module's declarations section: variables,
// constants, events and Declare statements, in the order of the code.
#include <cstdint>
#include <string>
#include <vector>

#include "ide/line_store.h"

namespace ide {

struct DeclaredMember {
    std::string name;
    int32_t type = 0;  // vbide::mt
    int32_t scope = 1; // vbide::scope
    int32_t line = 0;  // first line of its statement
    bool isDeclare = false;
};

// Reads lines 1..lastLine (Type and Enum blocks are skipped, as the IDE lists none of them).
std::vector<DeclaredMember> ReadDeclarations(const LineStore& lines, int32_t lastLine);

} // namespace ide
