#pragma once
// The end of a command that changed code: each module whose part of the
// command succeeded is written (or, with --dry-run, shown as a diff); a
// module whose part failed keeps its file exactly as it was.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_message_box.h"
#include "ide/ide.h"
#include "options.h"

namespace cli {

class Session;

// Lines of a file's text as an editor numbers them (a last line without a line end counts).
size_t LineCount(std::string_view text);

using Outcomes = std::map<const ide::ComponentImpl*, CliMessageBox::Outcome>;

// The bytes saving would write, when they differ from the file's; built once.
std::optional<std::string> NewText(const ide::ComponentImpl& component);

// Returns the exit code: 4 when a module failed, was refused or could not be
// written; else 0. With --dry-run, --check or a module from stdin it writes
// nothing and leaves the ending to FinishWithoutWriting (preview.h).
int FinishWrites(Session& session, const std::vector<ide::ComponentImpl*>& modules, const Outcomes& outcomes,
                 const Options& options);

} // namespace cli
