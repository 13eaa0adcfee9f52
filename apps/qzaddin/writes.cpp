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
#include "session.h"
#include "test_stops.h"
#include "text_encoding.h"

namespace cli {
namespace {

// The bytes saving would write, when they differ from the file's; built once.
std::optional<std::string> NewText(const ide::ComponentImpl& component) {
    const ide::ModuleFile* file = component.File();
    if (!file || !component.Code() || component.Code()->EditCount() == file->savedEdits) return std::nullopt;
    std::string after = component.TextToSave();
    if (component.IsOriginalText(after)) return std::nullopt;
    return after;
}

} // namespace

size_t LineCount(std::string_view text) { return ide::CountLines(text); }

int FinishWrites(Session& session, const std::vector<ide::ComponentImpl*>& modules, const Outcomes& outcomes,
                 bool dryRun) {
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
    std::optional<platform::InterruptionHold> hold;
    if (!dryRun) hold.emplace();
    auto interruption = [&] { return hold ? hold->Pending() : std::string(); };
    platform::AtomicWrites writes;
    // Staged files are flushed in groups, each while the next is staged.
    constexpr size_t kFlushGroup = 64;
    if (!dryRun) TestStop(StopPoint::BeforeWrite);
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
        if (dryRun) {
            std::string before;
            try {
                before = component->OriginalText();
            } catch (const vb::Error& e) {
                refuse(DisplayText(e.Description()));
                continue;
            }
            const std::string diff = UnifiedDiff(label, before, *after);
            std::fwrite(diff.data(), 1, diff.size(), stdout);
            std::fprintf(stderr, "%s %s %s\n", Paint("would write", Color::Yellow, term.stderrColor).c_str(),
                         label.c_str(), counts.c_str());
            continue;
        }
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
            std::printf("%s %s %s\n", Paint("written", Color::Green, term.stdoutColor).c_str(), s.label.c_str(),
                        s.counts.c_str());
        } catch (const vb::Error& e) {
            std::fflush(stdout);
            refuse(DisplayText(e.Description()));
        }
        if (&s == &staged.front()) TestStop(StopPoint::AfterOneRename);
    }
    if (changed == 0) std::fprintf(stderr, "qzaddin: no file changed\n");
    if (const std::string signal = interruption(); !signal.empty())
        std::fprintf(stderr, "qzaddin: interrupted (%s) while writing; every file was written first\n",
                     signal.c_str());
    std::fflush(stdout);
    return code;
}

} // namespace cli
