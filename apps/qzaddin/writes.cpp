#include "writes.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli_error.h"
#include "diff.h"
#include "errors/vb_error.h"
#include "ide/module_file.h"
#include "ide/text_lines.h"
#include "platform/profile_file.h"
#include "session.h"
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
    // Modules are staged in groups, and a group is flushed to the disk while
    // the next is staged, then committed; each staged file holds a descriptor
    // until committed. What staging a group tells goes out just before its
    // "written" lines, as if each group were staged and committed in turn.
    constexpr size_t kGroup = 64;
    platform::AtomicWrites writes;
    struct Staged {
        ide::ComponentImpl* component;
        std::string label;
        std::string counts;
    };
    struct Group {
        std::vector<Staged> staged;
        std::string told; // stderr lines of its staging
    };
    Group filling, flushing;
    auto refuse = [&](const std::string& message) {
        code = exitcode::Refused;
        filling.told += "qzaddin: " + message + "\n";
    };
    auto commit = [&](Group& group) {
        std::fputs(group.told.c_str(), stderr);
        for (const Staged& s : group.staged) {
            try {
                s.component->CommitSave(writes);
                std::printf("%s %s %s\n", Paint("written", Color::Green, term.stdoutColor).c_str(), s.label.c_str(),
                            s.counts.c_str());
            } catch (const vb::Error& e) {
                code = exitcode::Refused;
                std::fprintf(stderr, "qzaddin: %s\n", DisplayText(e.Description()).c_str());
            }
        }
        group = {};
    };
    // TEST HOOK: stops the process just before its first write, so that a test
    // can change the files on disk in between and then continue it (SIGCONT).
#if defined(SIGSTOP)
    if (!dryRun && std::getenv("QZADDIN_TEST_STOP_BEFORE_WRITE")) std::raise(SIGSTOP);
#endif
    for (ide::ComponentImpl* component : modules) {
        const std::string label = Session::FileLabel(*component);
        const auto outcome = outcomes.find(component);
        if (outcome != outcomes.end() && !outcome->second.Ok()) {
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
        try {
            component->StageSave(writes, *after);
            filling.staged.push_back({component, label, std::move(counts)});
        } catch (const vb::Error& e) {
            refuse(DisplayText(e.Description()));
        }
        if (filling.staged.size() == kGroup) {
            commit(flushing); // flushed while this group was staged
            writes.StartFlush();
            flushing = std::move(filling);
            filling = {};
        }
    }
    commit(flushing);
    writes.StartFlush();
    commit(filling);
    if (changed == 0) std::fprintf(stderr, "qzaddin: no file changed\n");
    std::fflush(stdout);
    return code;
}

} // namespace cli
