#include "preview.h"

#include <cstdio>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli_error.h"
#include "diff.h"
#include "errors/vb_error.h"
#include "routine_limits.h"
#include "session.h"
#include "text_encoding.h"
#include "workers.h"

namespace cli {

int FinishWithoutWriting(Session& session, const std::vector<ide::ComponentImpl*>& modules,
                         const Outcomes& outcomes, const Options& options) {
    const Terminal& term = session.Term();
    session.Progress().Clear();
    Session::Stop(StopPoint::BeforeWrite);
#if defined(__GLIBC__)
    // Each module's diff takes a few buffers of its file's size and frees them:
    // kept in the heap, they are not mapped and unmapped again for every module
    // (that cost a dry run of a large project as much as the diffs themselves).
    if (options.dryRun) {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
    }
#endif
    EndReport report;
    auto refuse = [&](const std::string& message) { report.Refuse(message); };
    bool changes = false;
    for (const FileCopies& copies : ByFile(modules)) {
        ide::ComponentImpl* component = copies.front();
        const ModulePlan plan = PlanFile(copies, outcomes, session.Boundary());
        if (plan.kind == ModulePlan::Kind::Refused) {
            report.Refused(plan, "would not be written; the real run leaves it as it is");
            continue;
        }
        if (plan.kind == ModulePlan::Kind::Outside) {
            WarnOutside(session, plan, "the real run does not write it");
            continue;
        }
        const std::string& label = plan.label;
        const std::optional<std::string>& after = plan.after;
        // A read-only module was worked on all the same, so that its diff shows
        // what the real run would refuse; a dry run ends as that run would.
        // --check alone asks whether the code conforms, read-only or not (files
        // of a version control that locks them are read-only until checked out).
        if (component->ReadOnly()) {
            const std::string note = label + ": the file is read-only; the real run refuses this module";
            if (options.dryRun)
                refuse(note + (after ? " (its diff shows what it would do)" : ""));
            else if (after && !options.quiet)
                std::fprintf(stderr, "qzaddin: %s\n", note.c_str());
        }
        if (options.FromStdin()) {
            // A formatter's contract: the module as it now reads, changed or not.
            if (!options.check || options.dryRun) {
                std::string text;
                try {
                    text = after ? *after : component->OriginalText();
                } catch (const vb::Error& e) {
                    refuse(DisplayText(e.Description()));
                    continue;
                }
                if (!options.dryRun) std::fwrite(text.data(), 1, text.size(), stdout);
            }
        }
        if (!after) continue;
        changes = true;
        const std::string& counts = plan.counts;
        if (options.dryRun) {
            const WorkedModule* worked = WorkedElsewhere(*component);
            std::string made;
            const std::string* diff = &made;
            if (worked && worked->diff) {
                diff = &*worked->diff;
            } else {
                std::string before;
                try {
                    before = component->OriginalText();
                } catch (const vb::Error& e) {
                    refuse(DisplayText(e.Description()));
                    continue;
                }
                made = UnifiedDiff(label, before, *after);
            }
            std::fwrite(diff->data(), 1, diff->size(), stdout);
            if (!options.quiet)
                std::fprintf(stderr, "%s %s %s\n",
                             Paint("would write", Color::Yellow, term.stderrColor).c_str(), label.c_str(),
                             counts.c_str());
        } else if (options.check) {
            // What a CI job reads: one line per file that would change.
            std::printf("%s: would change %s\n", label.c_str(), counts.c_str());
        }
    }
    if (!changes && !options.quiet && !options.FromStdin())
        std::fprintf(stderr, "qzaddin: no file would change\n");
    std::fflush(stdout);
    if (report.Code() == exitcode::Done && options.check && changes) return exitcode::CheckFound;
    return report.Code();
}

} // namespace cli
