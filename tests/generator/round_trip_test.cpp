// Every routine of generated projects without error handling gets the block,
// reads OK, and loses the block again without any other change to its module;
// a class's Class_Terminate likewise with the form it gets instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "codemodel/enumeration.h"
#include "codemodel/ide_fixture.h"
#include "codemodel/routine.h"
#include "codemodel/routine_rules.h"
#include "codemodel/status.h"
#include "generated_projects.h"
#include "generator/insertion.h"
#include "generator/removal.h"
#include "util/vbstring.h"

namespace {

class RoundTripTest : public qztest::AddInTest {
protected:
    // gtest builds a new fixture for each test, so the settings are loaded again before every test
    // body. The tests below read them through CurrentHandlerStyle() and g_sRoutine.
    RoundTripTest() { AddIn::GetSettings(g_connection); }
};

// Gives the first .vbp file met directly in dir, without going into subfolders. The order of
// directory_iterator is unspecified, so with two project files either may come back; with none the
// path is empty, and the callers hand it to Load unchecked.
std::filesystem::path ProjectFile(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".vbp") return entry.path();
    return {};
}

// A routine to treat, held by value so that the list does not depend on line positions, which
// shift as blocks go in. The kind goes with the name because the Get, Let and Set procedures of a
// property share one name.
struct Target {
    std::string name;
    int32_t kind;
};

// Works in separate passes over the same targets: insert into all of them, check all, then remove
// from all. A block that upsets a neighbouring routine therefore shows up in the status pass or in
// the final text. Failures are EXPECTs, so one bad routine does not hide the others.
void RoundTripModule(vbide::VBE& vbe, const std::string& projectName, vbide::VBComponent& component) {
    vbide::CodeModule* module = component.CodeModule();
    if (!module) return;
    SCOPED_TRACE(component.Name());

    std::vector<AddIn::RoutineEntry> routines;
    // Fills routines; the loop below begins at index 1, so entry 0 is not treated as a routine.
    AddIn::GetRoutineNames(vbe, projectName, component.Name(), routines, false);
    std::vector<Target> targets;
    for (size_t i = 1; i < routines.size(); ++i) {
        const auto& r = routines[i];
        const std::string code = AddIn::RemoveComments(*module, r.Name, r.Kind);
        // Routines that already hold some handling are left out. The targets thus start without
        // any, and the text recorded below is the state that removal has to bring back.
        if (AddIn::GetRoutineStatus(*module, r.Name, r.Kind, code, AddIn::CurrentHandlerStyle()) !=
            AddIn::status::Missing)
            continue;
        // The routines the handling calls are refused (insertion_test.cpp).
        if (AddIn::IsErrorRoutine(r.Name, r.Kind, g_sRoutine)) continue;
        targets.push_back({r.Name, r.Kind});
    }
    // Removal takes back exactly what insertion wrote, blank lines included.
    const std::string expected = module->Lines(1, module->CountOfLines());

    // The member is looked up by name for each call rather than kept, since every insertion
    // changes the module. The kind then tells which procedure of a property is meant.
    for (const auto& t : targets) {
        std::string message;
        EXPECT_TRUE(AddIn::AddRoutineErrorHandling(module->Members().Item(t.name), t.kind,
                                                   AddIn::CurrentHandlerStyle(), message))
            << t.name << ": " << message;
    }
    // Runs after the last insertion, so a routine is also judged with the blocks of later targets
    // in place. The comments are stripped anew because the code has changed since the first
    // status.
    for (const auto& t : targets) {
        const std::string code = AddIn::RemoveComments(*module, t.name, t.kind);
        EXPECT_EQ(AddIn::GetRoutineStatus(*module, t.name, t.kind, code, AddIn::CurrentHandlerStyle()),
                  AddIn::status::Ok)
            << t.name;
    }
    // Removal goes in the order of insertion, not in reverse, so the first blocks come out while
    // later routines still have theirs.
    for (const auto& t : targets)
        AddIn::RemoveOld(module->Members().Item(t.name), t.kind);
    // Compares the whole module, which also catches changes outside the targets. A module without
    // targets passes trivially, as nothing was done to it.
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), expected);
}

// Turns the kind word of a ROUTINES.tsv row into the code model's constant. Any word other than
// the three property kinds, an unknown one included, gives Proc.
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
        {"save-restore", {st::Ok}},
        {"resume-next", {st::Some}},
        {"local-resume-next", {st::Missing, st::Some}},
        {"goto-handler", {st::Some}},
        {"none", {st::Missing}},
    };
    // Nothing is inserted here: the status is read from the code as generated and compared with
    // the shape recorded beside it.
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
            // Splits the row at tabs. Of the fields, f[1] is the component, f[2] the routine, f[3]
            // the kind word and f[7] the shape. An empty field after a trailing tab is not pushed,
            // because getline then finds nothing to read.
            std::vector<std::string> f;
            std::istringstream fields(row);
            for (std::string field; std::getline(fields, field, '\t');)
                f.push_back(field);
            // The highest index used below is 7, so a shorter row has to stop the test before it
            // is read out of bounds.
            ASSERT_GE(f.size(), 8u) << row;
            vbide::CodeModule& module = vb::Deref(components.Item(f[1]).CodeModule());
            const int32_t kind = KindOf(f[3]);
            const auto status = AddIn::GetRoutineStatus(
                module, f[2], kind, AddIn::RemoveComments(module, f[2], kind), AddIn::CurrentHandlerStyle());
            // A shape missing from the table makes at() throw, so a new shape in the generator
            // fails here until it gets an entry. Where the set has two values, as for
            // "local-resume-next", either status passes.
            EXPECT_TRUE(expected.at(f[7]).contains(status))
                << status << " "
                << "seed " << seed << ": " << f[1] << "." << f[2] << " " << f[7];
        }
    }
}

// The form a class's Class_Terminate gets reads OK and comes out again to the
// byte, wherever the routine's code begins and however it was indented since.
TEST_F(RoundTripTest, ClassTerminateFormComesOutAgain) {
    using qztest::Code;
    const struct {
        const char* label;
        std::string code;
        std::function<void(vbide::CodeModule&)> edit; // after the form went in
    } cases[] = {
        {"a body", Code({"Private Sub Class_Terminate()", "    Set m_items = Nothing", "End Sub"}), nullptr},
        {"no body", Code({"Private Sub Class_Terminate()", "End Sub"}), nullptr},
        {"leading comment and blank lines",
         Code({"Private Sub Class_Terminate()", "    ' let go of the items", "", "    Set m_items = Nothing",
               "", "End Sub"}),
         nullptr},
        {"indented again and a comment inside the header",
         Code({"Private Sub Class_Terminate()", "    Set m_items = Nothing", "End Sub"}),
         [](vbide::CodeModule& m) {
             // Every line from the second on is trimmed and indented by two spaces, declarations
             // and blank lines included; a blank line becomes two spaces. After this the text can
             // no longer equal the one recorded before the insertion.
             for (int32_t line = 2; line <= m.CountOfLines(); ++line) {
                 const std::string text = m.Lines(line, 1);
                 m.ReplaceLine(line, "  " + std::string(vb::TrimView(text)));
             }
             m.InsertLines(3, "  ' keep the error in flight");
         }},
    };
    for (const auto& c : cases) {
        ide::Ide ide;
        vbide::VBProject& project = ide.AddProject("Project1", vbide::prj::ActiveXDll);
        const std::string declarations = "Option Explicit\r\nPrivate m_items As Collection\r\n\r\n";
        vbide::CodeModule& module =
            *ide.AddComponent(project, "clsItems", vbide::ct::ClassModule, declarations + c.code)
                 .CodeModule();
        // Reads the module afresh on each call, as module is captured by reference. The same
        // lambda thus serves before the insertion, with the form in place and after the removal.
        const auto status = [&] {
            return AddIn::GetRoutineStatus(module, "Class_Terminate", vbide::pk::Proc,
                                           AddIn::RemoveComments(module, "Class_Terminate", vbide::pk::Proc),
                                           AddIn::CurrentHandlerStyle());
        };
        // Both must be taken before the form goes in: they are what the removal is measured
        // against.
        const std::string before = module.Lines(1, module.CountOfLines());
        const int32_t statusBefore = status();
        std::string message;
        // An ASSERT, since the remaining checks mean nothing when the form did not go in.
        ASSERT_TRUE(AddIn::AddRoutineErrorHandling(module.Members().Item("Class_Terminate"), vbide::pk::Proc,
                                                   AddIn::CurrentHandlerStyle(), message))
            << c.label << ": " << message;
        if (c.edit) c.edit(module);
        EXPECT_EQ(status(), AddIn::status::Ok) << c.label << "\n" << module.Lines(1, module.CountOfLines());
        AddIn::RemoveOld(module.Members().Item("Class_Terminate"), vbide::pk::Proc);
        // An edited module has no recorded text to return to, so the check is that no "Err" is
        // left anywhere in it. find() is case-sensitive: the word "error" in the inserted comment
        // does not match and may stay.
        if (c.edit) {
            EXPECT_EQ(module.Lines(1, module.CountOfLines()).find("Err"), std::string::npos) << c.label;
        } else {
            EXPECT_EQ(module.Lines(1, module.CountOfLines()), before) << c.label;
        }
        // Holds for edited cases too: whatever the status was at the start, a leftover piece of
        // the form must not change it.
        EXPECT_EQ(status(), statusBefore) << c.label;
    }
}

// Without its restore call the form is in error, and removal still takes out its header.
TEST_F(RoundTripTest, ClassTerminateHeaderWithoutItsRestoreCall) {
    ide::Ide ide;
    vbide::VBProject& project = ide.AddProject("Project1");
    // The module holds this one routine and nothing else, so its last line is End Sub and its
    // whole text can be compared at the end.
    const std::string bare = qztest::Code({"Private Sub Class_Terminate()", "    x = 1", "End Sub"});
    vbide::CodeModule& module =
        *ide.AddComponent(project, "clsItems", vbide::ct::ClassModule, bare).CodeModule();
    std::string message;
    ASSERT_TRUE(AddIn::AddRoutineErrorHandling(module.Members().Item("Class_Terminate"), vbide::pk::Proc,
                                               AddIn::CurrentHandlerStyle(), message));
    // The last line is End Sub, so the line above it is the last one of the form.
    module.DeleteLines(module.CountOfLines() - 1); // the restore call
    EXPECT_EQ(AddIn::GetRoutineStatus(module, "Class_Terminate", vbide::pk::Proc,
                                      AddIn::RemoveComments(module, "Class_Terminate", vbide::pk::Proc),
                                      AddIn::CurrentHandlerStyle()),
              AddIn::status::InError);
    AddIn::RemoveOld(module.Members().Item("Class_Terminate"), vbide::pk::Proc);
    // The header goes even though its counterpart is missing, and the body line "x = 1" stays as
    // it was.
    EXPECT_EQ(module.Lines(1, module.CountOfLines()), bare);
}

// Runs the round trip over every component of three generated projects. The seed and component
// traces name the place of a failure among the many modules.
TEST_F(RoundTripTest, GeneratedProjects) {
    for (int seed : {1, 2, 3}) {
        const auto dir = qztest::GeneratedProject(seed, 3000);
        ASSERT_TRUE(dir);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ide::Ide ide;
        ide.Load(ProjectFile(*dir));
        vbide::VBProject& project = vb::Deref(ide.ActiveVBProject());
        // The component collection counts from 1, so Count() itself is a valid index.
        for (int32_t i = 1; i <= project.VBComponents().Count(); ++i) {
            vbide::VBComponent& component = project.VBComponents().Item(i);
            // ErrorOf turns an error raised in a module into a value. The error is then reported
            // with its component and source, and the loop goes on with the next component.
            const auto err = qztest::ErrorOf([&] { RoundTripModule(ide, project.Name(), component); });
            EXPECT_EQ(err.number, 0) << component.Name() << ": " << err.description << " at " << err.source;
        }
    }
}

} // namespace
