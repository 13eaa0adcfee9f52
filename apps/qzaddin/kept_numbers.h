#pragma once
// tidy --keep-line-numbers: tidying takes a routine's line numbers off, as the
// window's button does; the routines that had numbers are numbered again
// afterwards, for a team whose error reports read Erl.
#include <cstdint>
#include <string>
#include <vector>

#include "ide/ide.h"

namespace ui {
class ListItem;
class ListView;
} // namespace ui

namespace cli {

struct NumberedRoutine {
    std::string name; // as the module spells it
    int32_t kind = 0;
    bool Is(const ui::ListItem& routineRow) const;
};

// Whether the routine's body carries line numbers (stripping them would change it).
bool HasLineNumbers(ide::ComponentImpl& component, const std::string& name, int32_t kind);

// The routines of the window's list (only the marked ones when `markedOnly`) that carry line numbers.
std::vector<NumberedRoutine> NumberedRoutines(ide::ComponentImpl& component, ui::ListView& rows,
                                              bool markedOnly);

} // namespace cli
