// Every routine of generated projects without error handling gets the block,
// reads OK, and loses the block again without any other change to its module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "codemodel/enumeration.h"
#include "codemodel/ide_fixture.h"
#include "codemodel/routine.h"
#include "codemodel/status.h"
#include "generated_projects.h"
#include "generator/insertion.h"
#include "generator/removal.h"
#include "util/vbstring.h"

namespace {

// Loads the settings before each test, so the insertions of a test all work with the same ones.
class RoundTripTest : public qztest::AddInTest {
protected:
    RoundTripTest() { AddIn::GetSettings(); }
};

// Returns the first .vbp found, or an empty path when the folder has none. Directory order is not
// fixed, so the folder should hold just one.
std::filesystem::path ProjectFile(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".vbp") return entry.path();
    return {};
}

// The kind belongs to the key: Property Get, Let and Set procedures may share one name.
struct Target {
    std::string name;
    int32_t kind;
};

// Works in three passes over the module: add the block to every target, check every status, then
// remove every block. Neighbouring routines thus carry blocks during the later passes, and a step
// that reached beyond its own routine would show in the status or the final text.
void RoundTripModule(vbide::VBE& vbe, const std::string& projectName, vbide::VBComponent& component) {
    vbide::CodeModule* module = component.CodeModule();
    // A component may come without a code module, and then there is nothing to test.
    if (!module) return;
    SCOPED_TRACE(component.Name());
    const bool classModule = component.Type() == vbide::ct::ClassModule;

    std::vector<AddIn::RoutineEntry> routines;
    AddIn::GetRoutineNames(vbe, projectName, component.Name(), routines, false);
    std::vector<Target> targets;
    // The list is read from index 1; element 0 is not used as a routine.
    for (size_t i = 1; i < routines.size(); ++i) {
        const auto& r = routines[i];
        const std::string code = AddIn::RemoveComments(*module, r.Name, r.Kind);
        // Only routines without handling are taken, since insertion refuses the others.
        if (AddIn::GetRoutineStatus(*module, r.Name, r.Kind, code) != AddIn::status::Missing) continue;
        // A class's Class_Terminate gets the ErrorSave form, which is never read back.
        if (classModule && vb::TextEqual(r.Name, "Class_Terminate")) continue;
        targets.push_back({r.Name, r.Kind});
    }
    // Removal takes back exactly what insertion wrote, blank lines included.
    const std::string expected = module->Lines(1, module->CountOfLines());

    // Each pass looks the member up again by name, as the insertions before it have moved the
    // lines further down.
    for (const auto& t : targets) {
        std::string message;
        EXPECT_TRUE(AddIn::AddRoutineErrorHandling(module->Members().Item(t.name), t.kind, message))
            << t.name << ": " << message;
    }
    for (const auto& t : targets) {
        const std::string code = AddIn::RemoveComments(*module, t.name, t.kind);
        EXPECT_EQ(AddIn::GetRoutineStatus(*module, t.name, t.kind, code), AddIn::status::Ok) << t.name;
    }
    for (const auto& t : targets)
        AddIn::RemoveOld(module->Members().Item(t.name), t.kind);
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), expected);
}

// Turns the kind column of ROUTINES.tsv into a procedure kind. Any word other than the three
// property kinds, such as Sub or Function, counts as an ordinary procedure.
int32_t KindOf(const std::string& word) {
    if (word == "PropertyGet") return vbide::pk::Get;
    if (word == "PropertyLet") return vbide::pk::Let;
    if (word == "PropertySet") return vbide::pk::Set;
    return vbide::pk::Proc;
}

// The generator records the error-handling shape it wrote into each routine.
TEST_F(RoundTripTest, StatusOfEveryShapeTheGeneratorWrites) {
    namespace st = AddIn::status;
    // "On Local Error" is no "On Error " statement; an "On Error GoTo 0" after it is.
    const std::map<std::string, std::set<int32_t>> expected{
        {"std", {st::Ok}},
        {"std-extra-line", {st::ExtraCode}},
        {"std-raise-without-erl", {st::InError}},
        {"std-without-resume", {st::InError}},
        {"save-restore", {st::Some}},
        {"resume-next", {st::Some}},
        {"local-resume-next", {st::Missing, st::Some}},
        {"goto-handler", {st::Some}},
        {"none", {st::Missing}},
    };
    for (int seed : {1, 2}) {
        const auto dir = qztest::GeneratedProject(seed, 3000);
        ASSERT_TRUE(dir);
        ide::Ide ide;
        ide.Load(ProjectFile(*dir));
        vbide::VBComponents& components = vb::Deref(ide.ActiveVBProject()).VBComponents();
        std::ifstream tsv(*dir / "ROUTINES.tsv");
        std::string row;
        std::getline(tsv, row); // the column names
        while (std::getline(tsv, row)) {
            std::vector<std::string> f;
            std::istringstream fields(row);
            for (std::string field; std::getline(fields, field, '\t');)
                f.push_back(field);
            // The highest column used is f[7], so a row needs at least eight: f[1] is the
            // component, f[2] the routine, f[3] its kind and f[7] the shape of its handling.
            ASSERT_GE(f.size(), 8u) << row;
            vbide::CodeModule& module = vb::Deref(components.Item(f[1]).CodeModule());
            const int32_t kind = KindOf(f[3]);
            const auto status =
                AddIn::GetRoutineStatus(module, f[2], kind, AddIn::RemoveComments(module, f[2], kind));
            // at() throws for a shape that is not in the table, so a new shape from the generator
            // fails the test instead of being passed over.
            EXPECT_TRUE(expected.at(f[7]).contains(status))
                << status << " "
                << "seed " << seed << ": " << f[1] << "." << f[2] << " " << f[7];
        }
    }
}

TEST_F(RoundTripTest, GeneratedProjects) {
    for (int seed : {1, 2, 3}) {
        const auto dir = qztest::GeneratedProject(seed, 3000);
        ASSERT_TRUE(dir);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ide::Ide ide;
        ide.Load(ProjectFile(*dir));
        vbide::VBProject& project = vb::Deref(ide.ActiveVBProject());
        // The component collection counts from 1, so the loop includes Count().
        for (int32_t i = 1; i <= project.VBComponents().Count(); ++i) {
            vbide::VBComponent& component = project.VBComponents().Item(i);
            // ErrorOf catches an error raised in one module, so the loop goes on with the
            // remaining components; number 0 means that none was raised.
            const auto err = qztest::ErrorOf([&] { RoundTripModule(ide, project.Name(), component); });
            EXPECT_EQ(err.number, 0) << component.Name() << ": " << err.description << " at " << err.source;
        }
    }
}

} // namespace
