#pragma once
// The end of a command that writes nothing: --check lists the files that
// would change, --dry-run shows their diff, and a module read from stdin
// goes to stdout as the command left it.
#include <vector>

#include "options.h"
#include "writes.h"

namespace cli {

class Session;

// Returns the exit code: 4 when a module failed or the real run would refuse
// it (read-only); else 1 with --check when a file would change; else 0.
int FinishWithoutWriting(Session& session, const std::vector<ide::ComponentImpl*>& modules,
                         const Outcomes& outcomes, const Options& options);

} // namespace cli
