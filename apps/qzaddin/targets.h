#pragma once
// What a command works on: the modules chosen by --module (all by default)
// and the routines chosen by --routine, checked before anything is done.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ide/ide.h"

namespace ui {
class ListItem;
}

namespace cli {

class Session;

// The modules with code that the names choose (every one when none is
// given), in the IDE's order; exit 3 for a name no project has.
std::vector<ide::ComponentImpl*> ChooseModules(Session& session, const std::vector<std::string>& names);

// One --routine: a name, a property accessor "Name(Get)", or "(Declarations)".
struct RoutineSpec {
    std::string name;            // Windows-1252, as the module spells it
    std::optional<int32_t> kind; // nullopt: every routine of that name
    bool declarations = false;
    std::string typed; // as given on the command line

    // A row of the main window's routine list ("(Declarations)", or a name and its Type column).
    bool Matches(const ui::ListItem& row) const;
};

// Parses the --routine names (exit 2 for a malformed one) and checks that
// each names a routine of at least one chosen module (exit 3 otherwise).
std::vector<RoutineSpec> ChooseRoutines(const std::vector<ide::ComponentImpl*>& modules,
                                        const std::vector<std::string>& names);

// The component of the IDE's project `project` (from 0) that a module row names; nullptr when none.
ide::ComponentImpl* ComponentOfRow(ide::Ide& ide, int project, const std::string& rowText);

// A routine row as the user names it: "Name", "Name(Get)", "(Declarations)" (UTF-8).
std::string RoutineLabel(const ui::ListItem& row);
// The line of the module's file where the row's routine is declared (the
// declarations section: its first line); 0 when it has none.
int32_t RoutineFileLine(const ide::ComponentImpl& component, const ui::ListItem& row);

// The row's routine ends on the line of its declaration, so the add-in gives it no error handling.
bool IsOnOneLine(ide::ComponentImpl& component, const ui::ListItem& row);
bool IsOnOneLine(ide::ComponentImpl& component, const std::string& name, int32_t kind);
// Why a routine on one line is left without error handling, for a message.
inline constexpr const char* kOneLineRefusal =
    "a routine on one line (its End on the line of its declaration) is not given error handling; "
    "put its statements on lines of their own first";

// The type of a component as a word: "Module", "Class", "Form", ...
const char* ComponentTypeWord(int32_t type);

} // namespace cli
