// A module-wide edit over one large module, as the error-handling generator
// does it: for every routine find its lines, insert two lines and delete one.
// The time must grow near-linearly with the module's size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ide/ide.h"

namespace {

// A module of about `lines` lines: declarations, then routines of varied
// shape (comments above, properties, continued declarations, trailing comments).
std::string MakeModule(int lines) {
    std::string text =
        "Option Explicit\r\nPrivate m_lValue As Long\r\nPrivate WithEvents m_obj As clsThing\r\n\r\n";
    int count = 4;
    for (int i = 0; count < lines; ++i) {
        const std::string n = std::to_string(i);
        std::string body;
        const int size = 6 + i % 23;
        for (int j = 0; j < size; ++j)
            body += j % 5 == 0 ? "\t' step " + std::to_string(j) + "\r\n"
                               : "\tm_lValue = m_lValue + " + n + "\r\n";
        switch (i % 4) {
        case 0:
            text += "' Routine " + n + "\r\nPublic Sub Work" + n + "(ByVal a As Long)\r\n" + body +
                    "End Sub\r\n\r\n";
            break;
        case 1:
            text += "Private Function Calc" + n + "( _\r\n    ByVal a As Long) As Long\r\n" + body +
                    "End Function\r\n' after\r\n\r\n";
            break;
        case 2:
            text += "Public Property Get Value" + n + "() As Long\r\n" + body + "End Property\r\n\r\n";
            break;
        default:
            text += "Public Property Let Value" + n + "(ByVal v As Long)\r\n" + body + "End Property\r\n\r\n";
            break;
        }
        count += size + 4;
    }
    return text;
}

void ModuleWideEdit(benchmark::State& state) {
    const std::string code = MakeModule(static_cast<int>(state.range(0)));
    int64_t routines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ide = std::make_unique<ide::Ide>();
        vbide::VBProject& project = ide->AddProject("Bench");
        vbide::CodeModule& module =
            *ide->AddComponent(project, "modBench", vbide::ct::StdModule, code).CodeModule();
        module.CountOfDeclarationLines(); // the first read of a loaded module is the loader's cost
        state.ResumeTiming();

        // The routine listing: walk the module block by block.
        std::vector<std::pair<std::string, int32_t>> names;
        for (int32_t line = module.CountOfDeclarationLines() + 1; line <= module.CountOfLines();) {
            int32_t kind = 0;
            std::string name = module.ProcOfLine(line, kind);
            line += module.ProcCountLines(name, kind);
            names.emplace_back(std::move(name), kind);
        }
        for (const auto& [name, kind] : names) {
            const int32_t start = module.ProcStartLine(name, kind);
            const int32_t body = module.ProcBodyLine(name, kind);
            benchmark::DoNotOptimize(start + module.ProcCountLines(name, kind));
            // The header goes after the declaration statement, continuation lines included.
            int32_t header = body;
            while (module.Lines(header, 1).ends_with(" _"))
                ++header;
            module.InsertLines(header + 1, "\tOn Error GoTo Error_Routine\r\n");
            const int32_t last = module.ProcStartLine(name, kind) + module.ProcCountLines(name, kind) - 1;
            benchmark::DoNotOptimize(module.Lines(last, 1));
            module.DeleteLines(header + 2);
        }
        routines = static_cast<int64_t>(names.size());
        state.PauseTiming();
        ide.reset();
        state.ResumeTiming();
    }
    state.counters["routines"] = static_cast<double>(routines);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(ModuleWideEdit)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
