// The indentation and line-numbering engines over the routine bodies of a
// generated project, and the routine operations over the whole project in
// our IDE; items per second are lines per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "codemodel/enumeration.h"
#include "commands/routine_numbers.h"
#include "ide/ide.h"
#include "linenumbers/engine.h"
#include "platform/scripted.h"
#include "settings/globals.h"
#include "tidy/engine.h"
#include "tidy/routine_tidy.h"
#include "util/common32.h"

namespace {

namespace fs = std::filesystem;

// The services the engines may ask for: an in-memory store, a fixed clock.
platform::ScriptedPlatform g_platform;
using Common32::List;

// Seed and line count are part of the project directory's name, so changing either one generates a
// new project instead of reusing the old.
constexpr int kSeed = 11;
constexpr int kLines = 200000;
// Comments indented with the code, as the settings' default has it.
constexpr AddIn::FormatStyle kStyle{false, 1};

fs::path GeneratorScript() {
    // QZ_GENERATOR is a macro that has to be defined when this is compiled; an empty path means
    // there is no generator, and Project gives up.
    return fs::path(QZ_GENERATOR);
}

fs::path Project() {
    const fs::path dir = fs::temp_directory_path() /
                         ("qz-engines-bench-s" + std::to_string(kSeed) + "-l" + std::to_string(kLines));
    // The marker is written after the generator has succeeded, so a directory left by a run that
    // broke off is not taken for a finished project.
    if (fs::exists(dir / ".done")) return dir;
    const fs::path script = GeneratorScript();
    if (script.empty()) return {};
    const std::string cmd = "python3 '" + script.string() + "' --quiet --out '" + dir.string() + "' --seed " +
                            std::to_string(kSeed) + " --lines " + std::to_string(kLines);
    if (std::system(cmd.c_str()) != 0) return {};
    std::ofstream(dir / ".done").put('\n');
    return dir;
}

// Every routine body of the project's modules: the lines after the
// declaration (and its continuation lines) up to and including the End line.
std::vector<List> RoutineBodies() {
    // The whole line must match from its first column, so an indented line or a `Private Declare
    // Function` is not taken for a routine. The expressions are static because compiling them is
    // slow.
    static const std::regex declaration(
        R"(^((Public|Private|Friend) +)?(Static +)?(Sub|Function|Property +(Get|Let|Set)) .*)");
    // The word boundary and the open tail accept a comment after the closing statement.
    static const std::regex closing(R"(^End (Sub|Function|Property)\b.*)");
    std::vector<List> bodies;
    const fs::path dir = Project();
    if (dir.empty()) return bodies;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl") continue;
        // Binary mode keeps the CR LF pairs, on which the text is split below.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const List lines = Common32::GetList(text.str(), "\r\n", true);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!std::regex_match(lines[i], declaration)) continue;
            while (i < lines.size() && lines[i].ends_with(" _"))
                ++i;
            List body;
            for (++i; i < lines.size(); ++i) {
                body.push_back(lines[i]);
                // The test comes after the push, so the End line belongs to the body. Without an
                // End line the body runs to the end of the file.
                if (std::regex_match(lines[i], closing)) break;
            }
            bodies.push_back(std::move(body));
        }
    }
    return bodies;
}

// As the routine operation numbers: the whole list, the closing line included.
void AddNumbers(List& body) {
    try {
        modLine::AddLineNumbers(body);
    } catch (...) {
        // A routine too long for the number field is left part-numbered; the generator writes none.
    }
}

// The same routines at three stages, index for index, so that each engine gets the kind of input
// it meets in use.
struct Corpus {
    std::vector<List> raw;
    std::vector<List> tidied;   // as the numberer receives them
    std::vector<List> numbered; // as the stripper receives them
    // Counted over the raw bodies, End lines included, and used as the item count for all three
    // stages.
    int64_t lines = 0;
};

const Corpus& TheCorpus() {
    // Built once, at the first call. The benchmarks call it before their timed loops, so
    // generating and preparing the project does not count.
    static const Corpus corpus = [] {
        Tidy::ReadInTidy(g_keywordTables);
        Corpus c;
        c.raw = RoutineBodies();
        for (const auto& body : c.raw)
            c.lines += static_cast<int64_t>(body.size());
        c.tidied = c.raw;
        for (auto& body : c.tidied) {
            // Numbers go first, so that the indentation is worked out on the bare code.
            modLine::RemoveLineNumbers(body);
            Tidy::TidyUpCode(body, g_sOpeners, g_sClosers, 1, kStyle);
        }
        // Each stage starts from the one before, so the order of these steps matters: numbers are
        // added to code that is already indented.
        c.numbered = c.tidied;
        for (auto& body : c.numbered)
            AddNumbers(body);
        return c;
    }();
    return corpus;
}

// Runs `engine` over a fresh copy of `input` per iteration; the copy is not timed.
template <class Engine> void Run(benchmark::State& state, const std::vector<List>& input, Engine engine) {
    const Corpus& corpus = TheCorpus();
    // Empty when Project failed. The benchmark is then reported as an error, and the loop must not
    // be entered.
    if (input.empty()) {
        state.SkipWithError("no generated project (python3 and the generator script are needed)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The engines change the list in place, so without a fresh copy the second iteration would
        // measure lines already treated.
        std::vector<List> work = input;
        state.ResumeTiming();
        for (auto& body : work)
            engine(body);
        benchmark::DoNotOptimize(work.data());
        state.PauseTiming();
        // Freeing the treated lines is kept out of the time, like the copy.
        work.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * corpus.lines);
    state.counters["lines"] = static_cast<double>(corpus.lines);
}

void BM_TidyUpCode(benchmark::State& state) {
    Run(state, TheCorpus().raw,
        [](List& body) { Tidy::TidyUpCode(body, g_sOpeners, g_sClosers, 1, kStyle); });
}

void BM_TidyUpCodeAlreadyTidy(benchmark::State& state) {
    // The indentation is already right here, so this shows the cost of a pass that has nothing to
    // move.
    Run(state, TheCorpus().tidied,
        [](List& body) { Tidy::TidyUpCode(body, g_sOpeners, g_sClosers, 1, kStyle); });
}

void BM_AddLineNumbers(benchmark::State& state) {
    Run(state, TheCorpus().tidied, AddNumbers);
}

void BM_RemoveLineNumbers(benchmark::State& state) {
    Run(state, TheCorpus().numbered, [](List& body) { modLine::RemoveLineNumbers(body); });
}

void BM_RemoveLineNumbersNoneThere(benchmark::State& state) {
    // There are no numbers to strip, which leaves the cost of looking for them.
    Run(state, TheCorpus().tidied, [](List& body) { modLine::RemoveLineNumbers(body); });
}

// One line of `state.range(0)` single-line Ifs joined by colons, as the engines
// get it: the work on a line must grow with its length, not with its square.
List LongLineBody(int64_t statements) {
    std::string line;
    // `If x Then: ` is 11 characters, so the line is built without reallocation: 32000 statements
    // take 352000 characters before the last one is dropped.
    line.reserve(static_cast<size_t>(statements) * 11);
    for (int64_t i = 0; i < statements; ++i)
        line += "If x Then: ";
    // Drops the space after the last colon. `statements` must be at least 1, or there is no
    // character to drop.
    line.pop_back();
    return {line, "End Sub"};
}

template <class Engine> void RunLongLine(benchmark::State& state, Engine engine) {
    // These benchmarks do not use TheCorpus, so the keyword tables are read in here.
    Tidy::ReadInTidy(g_keywordTables);
    const List input = LongLineBody(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        List work = input;
        state.ResumeTiming();
        engine(work);
        benchmark::DoNotOptimize(work.data());
    }
    // Counts the bytes of the long line, without the End Sub. The two sizes differ by a factor of
    // 6.25: for linear work the bytes per second stay about level, while quadratic work would cut
    // them to about a sixth.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.front().size()));
}

void BM_TidyUpCodeLongLine(benchmark::State& state) {
    RunLongLine(state, [](List& body) { Tidy::TidyUpCode(body, g_sOpeners, g_sClosers, 1, kStyle); });
}

void BM_AddLineNumbersLongLine(benchmark::State& state) {
    RunLongLine(state, AddNumbers);
}

void BM_RemoveLineNumbersLongLine(benchmark::State& state) {
    RunLongLine(state, [](List& body) { modLine::RemoveLineNumbers(body); });
}

// The routine operations through our IDE over every routine of the project,
// loaded afresh (not timed) for each iteration.
template <class Operation> void RunOnProject(benchmark::State& state, Operation operation) {
    const fs::path dir = Project();
    if (dir.empty()) {
        state.SkipWithError("no generated project (python3 and the generator script are needed)");
        return;
    }
    // Called for its side effect: it reads in the keyword tables that the operations are given.
    TheCorpus();
    fs::path vbp;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".vbp") vbp = entry.path();
    int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The operations change the modules' code, so each iteration needs a newly loaded project.
        auto ide = std::make_unique<ide::Ide>();
        ide->Load(vbp);
        struct Target {
            vbide::CodeModule* module;
            std::vector<AddIn::RoutineEntry> routines;
        };
        std::vector<Target> targets;
        // Reset each time, so that after the loop it holds the lines of one load, not the sum of
        // all iterations.
        lines = 0;
        vbide::VBProject& project = ide->VBProjects().Item(1);
        // The collections count from 1, so Count itself is a valid index.
        for (int32_t c = 1; c <= project.VBComponents().Count(); ++c) {
            vbide::VBComponent& component = project.VBComponents().Item(c);
            // A component without a code module has no routines to work on.
            if (!component.CodeModule()) continue;
            Target target{component.CodeModule(), {}};
            AddIn::GetRoutineNames(*ide, project.Name(), component.Name(), target.routines, false);
            lines += target.module->CountOfLines();
            targets.push_back(std::move(target));
        }
        state.ResumeTiming();
        // Entry 0 of each routine list is passed over, so a list with fewer than two entries
        // causes no call. Looking up the member by name is part of the measured time.
        for (auto& target : targets)
            for (size_t r = 1; r < target.routines.size(); ++r)
                operation(target.module->Members().Item(target.routines[r].Name), target.routines[r].Kind);
        state.PauseTiming();
        // The module pointers in `targets` point into this IDE and are not used after it is gone.
        // Taking it down is not timed.
        ide.reset();
        state.ResumeTiming();
    }
    // Lines as counted before the operation ran, so added or joined lines do not affect the rate.
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_Tidy_Routine(benchmark::State& state) {
    RunOnProject(state, [](vbide::Member& member, int32_t kind) {
        Tidy::Tidy_Routine(member, kind, g_keywordTables, kStyle);
    });
}
void BM_AddLineNumbers_Mem(benchmark::State& state) {
    RunOnProject(state, [](vbide::Member& member, int32_t kind) {
        AddIn::AddLineNumbers_Mem(member, kind, g_keywordTables, kStyle);
    });
}
void BM_RemoveLineNumbers_Member(benchmark::State& state) {
    RunOnProject(state, AddIn::RemoveLineNumbers_Member);
}

BENCHMARK(BM_TidyUpCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TidyUpCodeAlreadyTidy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddLineNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveLineNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveLineNumbersNoneThere)->Unit(benchmark::kMillisecond);
// The two lengths are there to be compared: the time should grow about as the length does.
BENCHMARK(BM_TidyUpCodeLongLine)->Arg(32000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddLineNumbersLongLine)->Arg(32000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveLineNumbersLongLine)->Arg(32000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tidy_Routine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddLineNumbers_Mem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveLineNumbers_Member)->Unit(benchmark::kMillisecond);

} // namespace
