// Generated VB6 projects: loading reads every routine where the generator put
// it, and loading then saving changes no byte.
#include <fstream>
#include <sstream>

#include "file_fixture.h"
#include "generated_projects.h"
#include "ide_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace vbide;

// The kind is kept beside the name because a property's Get, Let and Set share one name and only
// the kind tells them apart.
struct RoutineRow {
    std::string module, name;
    int32_t kind, declaration, end;
};

// Fields are taken by position, so file and scope are read only to step past them. A row with a
// missing or non-numeric line number makes std::stoi throw, and a file that cannot be opened gives
// an empty list.
std::vector<RoutineRow> ReadRoutines(const fs::path& tsv) {
    std::vector<RoutineRow> rows;
    std::ifstream in(tsv);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string file, module, name, kind, scope, declaration, end;
        std::getline(fields, file, '\t');
        std::getline(fields, module, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, scope, '\t');
        std::getline(fields, declaration, '\t');
        std::getline(fields, end, '\t');
        // Words other than the three property kinds fall through to pk::Proc.
        const int32_t k = kind == "PropertyGet"   ? pk::Get
                          : kind == "PropertyLet" ? pk::Let
                          : kind == "PropertySet" ? pk::Set
                                                  : pk::Proc;
        rows.push_back({module, name, k, std::stoi(declaration), std::stoi(end)});
    }
    return rows;
}

// Returns the first .vbp the directory iteration meets, in no set order, or an empty path when
// there is none.
fs::path VbpIn(const fs::path& folder) {
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".vbp") return entry.path();
    return {};
}

class Generated : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Generated, RoutinesSitWhereTheGeneratorPutThemAndNothingIsRewritten) {
    const auto [seed, lines] = GetParam();
    const auto generated = qztest::GeneratedProject(seed, lines);
    ASSERT_TRUE(generated);
    // Work on a copy: the generated folder is shared by the test programs.
    idetest::TempFolder folder;
    fs::copy(*generated, folder.Path(), fs::copy_options::recursive);
    // Taken before loading, so the last check covers whatever Load, the edits or SaveAll might
    // write to the folder.
    const auto before = idetest::Snapshot(folder.Path());

    ide::Ide ide;
    ide.Load(VbpIn(folder.Path()));
    VBComponents& components = ide.ActiveVBProject()->VBComponents();
    for (const RoutineRow& row : ReadRoutines(folder.Path() / "ROUTINES.tsv")) {
        CodeModule& module = *components.Item(row.module).CodeModule();
        EXPECT_EQ(module.ProcBodyLine(row.name, row.kind), row.declaration) << row.module << "." << row.name;
        // Start line plus line count minus 1 is the routine's last line: a start of 10 with 5
        // lines ends at 14. It may lie beyond the End line, so the check is not for equality.
        const int32_t last =
            module.ProcStartLine(row.name, row.kind) + module.ProcCountLines(row.name, row.kind) - 1;
        EXPECT_GE(last, row.end) << row.module << "." << row.name;
        int32_t kind = -1;
        EXPECT_EQ(module.ProcOfLine(row.end, kind), row.name);
        EXPECT_EQ(kind, row.kind);
        EXPECT_EQ(vb::TrimView(module.Lines(row.end, 1)).substr(0, 4), "End ")
            << row.module << "." << row.name;
    }
    for (int32_t i = 1; i <= components.Count(); ++i) {
        ide::ComponentImpl& component = ide::Ide::Impl(components.Item(i));
        if (!component.Code()) continue;
        // Compared before the edits below, so a difference can only come from loading and
        // rebuilding the text.
        EXPECT_EQ(component.TextToSave(), component.OriginalText()) << component.Name();
        // An edit undone leaves the module unchanged.
        CodeModule& module = *component.CodeModule();
        const int32_t middle = module.CountOfLines() / 2 + 1;
        module.InsertLines(middle, "\t' passing through\r\n");
        EXPECT_TRUE(component.Changed());
        // The inserted text ends in a line break, so it adds two lines, the comment and an empty
        // one, and both must go.
        module.DeleteLines(middle, 2);
        EXPECT_FALSE(component.Changed()) << component.Name();
    }
    EXPECT_TRUE(ide.SaveAll().empty());
    EXPECT_EQ(idetest::Snapshot(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Generated,
                         ::testing::Values(std::pair{1, 2000}, std::pair{2, 3000}, std::pair{3, 1500}));

} // namespace
