#include "writes.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli_error.h"
#include "diff.h"
#include "errors/vb_error.h"
#include "ide/module_file.h"
#include "ide/text_lines.h"
#include "numbering_limit.h"
#include "platform/interruptions.h"
#include "platform/profile_file.h"
#include "preview.h"
#include "session.h"
#include "test_stops.h"
#include "text_encoding.h"

namespace cli {

std::optional<std::string> NewText(const ide::ComponentImpl& component) {
    const ide::ModuleFile* file = component.File();
    if (!file || !component.Code() || component.Code()->EditCount() == file->savedEdits) return std::nullopt;
    std::string after = component.TextToSave();
    if (component.IsOriginalText(after)) return std::nullopt;
    return after;
}

size_t LineCount(std::string_view text) { return ide::CountLines(text); }

int FinishWrites(Session& session, const std::vector<ide::ComponentImpl*>& modules, const Outcomes& outcomes,
                 const Options& options) {
    if (options.WritesNothing() || options.FromStdin())
        return FinishWithoutWriting(session, modules, outcomes, options);
    const Terminal& term = session.Term();
    session.Progress().Clear();
    int code = exitcode::Done;
    int changed = 0;
    auto refuse = [&](const std::string& message) {
        code = exitcode::Refused;
        std::fprintf(stderr, "qzaddin: %s\n", message.c_str());
    };
    struct Staged {
        ide::ComponentImpl* component;
        std::string label;
        std::string counts;
    };
    std::vector<Staged> staged;
    // The files are written all or nothing for an interruption (Ctrl-C): one
    // that comes while they are staged takes the temporaries back and writes
    // nothing; one that comes while they are renamed waits until every file is.
    platform::InterruptionHold hold;
    auto interruption = [&] { return hold.Pending(); };
    platform::AtomicWrites writes;
    // Staged files are flushed in groups, each while the next is staged.
    constexpr size_t kFlushGroup = 64;
    TestStop(StopPoint::BeforeWrite);
    for (ide::ComponentImpl* component : modules) {
        const std::string label = Session::FileLabel(*component);
        const auto outcome = outcomes.find(component);
        if (outcome != outcomes.end() && !outcome->second.Ok()) {
            if (outcome->second.numberFieldFull)
                refuse(label + ": " + NumberFieldFullText(*component));
            if (outcome->second.failed || NewText(*component)) refuse(label + ": not written; the file is left as it was");
            else code = exitcode::Refused;
            continue;
        }
        std::optional<std::string> after = NewText(*component);
        if (!after) continue;
        ++changed;
        std::string counts = "(" + std::to_string(component->OriginalLineCount()) + " -> " +
                             std::to_string(LineCount(*after)) + " lines)";
        if (!interruption().empty()) break;
        try {
            component->StageSave(writes, *after);
            staged.push_back({component, label, std::move(counts)});
            if (staged.size() % kFlushGroup == 0) writes.StartFlush();
        } catch (const vb::Error& e) {
            refuse(DisplayText(e.Description()));
        }
    }
    writes.StartFlush();
    if (!staged.empty()) TestStop(StopPoint::BeforeRename);
    if (const std::string signal = interruption(); !signal.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "qzaddin: interrupted (%s) before writing; nothing written\n", signal.c_str());
        return exitcode::Refused; // the hold ends the process by the signal once the temporaries are gone
    }
    for (const Staged& s : staged) {
        try {
            s.component->CommitSave(writes);
            if (!options.quiet)
                std::printf("%s %s %s\n", Paint("written", Color::Green, term.stdoutColor).c_str(), s.label.c_str(),
                            s.counts.c_str());
        } catch (const vb::Error& e) {
            std::fflush(stdout);
            refuse(DisplayText(e.Description()));
        }
        if (&s == &staged.front()) TestStop(StopPoint::AfterOneRename);
    }
    if (changed == 0 && !options.quiet) std::fprintf(stderr, "qzaddin: no file changed\n");
    if (const std::string signal = interruption(); !signal.empty())
        std::fprintf(stderr, "qzaddin: interrupted (%s) while writing; every file was written first\n",
                     signal.c_str());
    std::fflush(stdout);
    return code;
}

} // namespace cli
