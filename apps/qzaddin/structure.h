#pragma once
// Modules whose procedures do not open and close in turn: an End Sub with no
// procedure open, or a procedure that never ends. The IDE reads such a module
// all the same, guessing where its procedures end, so the tool refuses to
// change it rather than write handlers and numbers at the wrong places.
#include <string>
#include <string_view>
#include <vector>

#include "ide/ide.h"

namespace cli {

// "" when every procedure of the module ends before the next begins;
// otherwise the line of the file and what is wrong there ("12: End Sub stands ...").
std::string StructureProblem(const ide::ComponentImpl& component);

// False for a statement that is surely no #If or #End If, no procedure's
// declaration or End, and no Type or Enum: blank lines, comments, and statements whose first word
// (behind a line number, for End) is not one such statements begin with.
// The check passes over those without parsing them.
bool MayOpenOrClose(std::string_view statement);

// Exit 3 naming the file, for the first of `modules` that has a problem; the modules are read by up
// to `threads` threads at once.
void RefuseMalformed(const std::vector<ide::ComponentImpl*>& modules, int threads = 1);

} // namespace cli
