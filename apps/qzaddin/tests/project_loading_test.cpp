// Real projects as they come: module files without their name line or with a
// damaged one, two modules of one name, paths in the Windows code page, files
// shared by the projects of a group, and hidden lines that belong to nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli_harness.h"

namespace {

namespace fs = std::filesystem;
using qzcli::Lines;
using qzcli::ReadFile;
using qzcli::Result;
using qzcli::Snapshot;
using qzcli::WriteFile;

// Messages with "/" between folders, as the Linux build prints them.
std::string Slashed(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

const std::string kClassHeader = Lines({"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END"});

std::string ClassModule(const std::string& name, const std::vector<std::string>& lines) {
    return kClassHeader +
           Lines({"Attribute VB_Name = \"" + name + "\"", "Attribute VB_GlobalNameSpace = False",
                  "Attribute VB_Creatable = True", "Attribute VB_PredeclaredId = False",
                  "Attribute VB_Exposed = False"}) +
           Lines(lines);
}

class ProjectLoading : public qzcli::CliTest {
protected:
    ProjectLoading() { fs::create_directories(dir / "p"); }
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories((dir / "p" / name).parent_path());
        WriteFile(dir / "p" / name, bytes);
    }
    std::string File(const std::string& name) { return ReadFile(dir / "p" / name); }
    std::vector<std::string> ModuleNames(const std::string& path) {
        const Result r = Run({"status", "--format", "json", path});
        EXPECT_EQ(r.exit, 0) << r.err;
        std::vector<std::string> names;
        const auto status = nlohmann::json::parse(r.out);
        for (const auto& project : status["projects"])
            for (const auto& module : project["modules"])
                names.push_back(module["name"]);
        return names;
    }
};

// ------------------------------------------------------- the module's name line

// VB6 loads a module file without its Attribute VB_Name line under the name its
// project gives it; so does the tool, with a warning, and works on it as on any.
TEST_F(ProjectLoading, ModuleWithoutItsNameLineLoadsUnderTheNameItsProjectGives) {
    Write("modUtil.bas",
          Lines({"' Helpers for the main form", "Option Explicit", "",
                 "Public Function Twice(ByVal n As Long) As Long", "Twice = 2 * n", "End Function"}));
    Write("modGlobals.bas", Lines({"Option Explicit", "Public g_Count As Long", "", "Public Sub Reset()",
                                   "g_Count = 0", "End Sub"}));
    // A blank line above the attribute: VB6 no longer reads it as the module's name.
    Write("modLate.bas", Lines({"", "Attribute VB_Name = \"modLate\"", "Option Explicit", "",
                                "Public Sub Later()", "DoEvents", "End Sub"}));
    Write("Counter.cls", kClassHeader + Lines({"Option Explicit", "Private m_n As Long", "",
                                               "Public Sub Bump()", "m_n = m_n + 1", "End Sub"}));
    Write("Tools.vbp",
          Lines({"Type=Exe", "Module=modUtil; modUtil.bas", "Module=Globals; modGlobals.bas",
                 "Module=modLater; modLate.bas", "Class=clsCounter; Counter.cls", "Name=\"Tools\""}));

    EXPECT_EQ(ModuleNames("p/Tools.vbp"),
              (std::vector<std::string>{"modUtil", "Globals", "modLater", "clsCounter"}));
    const qzcli::Tree before = Snapshot(dir / "p");
    const Result r = Run({"tidy", "p/Tools.vbp"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string err = Slashed(r.err);
    for (const char* warning :
         {"p/modUtil.bas:1: no Attribute VB_Name line; loaded as modUtil, the name p/Tools.vbp:2 gives it",
          "p/modGlobals.bas:1: no Attribute VB_Name line; loaded as Globals, the name p/Tools.vbp:3 gives it",
          "p/modLate.bas:1: no Attribute VB_Name line; loaded as modLater, the name p/Tools.vbp:4 gives it",
          "p/Counter.cls:5: no Attribute VB_Name line; loaded as clsCounter, the name p/Tools.vbp:5 gives "
          "it"})
        EXPECT_NE(err.find("qzaddin: warning: " + std::string(warning) + "\n"), std::string::npos) << err;
    EXPECT_EQ(File("modUtil.bas"),
              Lines({"' Helpers for the main form", "Option Explicit", "",
                     "Public Function Twice(ByVal n As Long) As Long", "    Twice = 2 * n", "End Function"}));
    EXPECT_EQ(File("modLate.bas"), Lines({"", "Attribute VB_Name = \"modLate\"", "Option Explicit", "",
                                          "Public Sub Later()", "    DoEvents", "End Sub"}));
    EXPECT_NE(File("Counter.cls"), before.at("Counter.cls"));
    EXPECT_EQ(Run({"tidy", "p/Tools.vbp"}).out, "");
}

// A file named alone has no project to name it: its file's name serves, or a form's own.
TEST_F(ProjectLoading, LooseModuleWithoutItsNameLineTakesItsFileName) {
    Write("Helpers.bas", Lines({"Option Explicit", "Public Sub Beep2()", "Beep", "End Sub"}));
    Write("Main.frm", Lines({"VERSION 5.00", "Begin VB.Form frmMain ", "   Caption         =   \"Main\"",
                             "End", "Option Explicit", "Private Sub Form_Load()", "Show", "End Sub"}));
    EXPECT_EQ(ModuleNames("p/Helpers.bas"), std::vector<std::string>{"Helpers"});
    const Result r = Run({"status", "p/Helpers.bas", "p/Main.frm"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(
        Slashed(r.err),
        "qzaddin: warning: p/Helpers.bas:1: no Attribute VB_Name line; loaded as Helpers, the file's name\n"
        "qzaddin: warning: p/Main.frm:5: no Attribute VB_Name line; loaded as frmMain, the name of its "
        "designer block\n");
}

// A name line that is there but names no module is bad input: nothing is loaded
// (the module's routines are found by that name), nothing is written.
TEST_F(ProjectLoading, NameLineThatNamesNoModuleIsBadInput) {
    struct Case {
        std::string line, says;
    };
    const std::vector<Case> cases = {
        {"Attribute VB_Name = ", "Attribute VB_Name has no value"},
        {"Attribute VB_Name = \"\"", "Attribute VB_Name has no value"},
        {"Attribute VB_Name = \"modShapes", "the module name in Attribute VB_Name has no closing quote"},
        {"Attribute VB_Name = \"mod Shapes\"", "Attribute VB_Name \"mod Shapes\" is no module name"},
    };
    Write("modMain.bas", Lines({"Attribute VB_Name = \"modMain\"", "Sub Main()", "x = 1", "End Sub"}));
    Write("Shapes.vbp", Lines({"Type=Exe", "Module=modMain; modMain.bas", "Class=clsShape; clsShape.cls"}));
    for (const Case& c : cases) {
        Write("clsShape.cls",
              kClassHeader + Lines({c.line, "Option Explicit", "Sub Draw()", "x = 1", "End Sub"}));
        const qzcli::Tree before = Snapshot(dir / "p");
        for (const std::string path : {"p/Shapes.vbp", "p/clsShape.cls"}) {
            const Result r = Run({"tidy", path});
            EXPECT_EQ(r.exit, 3) << c.line;
            EXPECT_NE(Slashed(r.err).find("p/clsShape.cls:5: " + c.says), std::string::npos)
                << c.line << ": " << r.err;
            EXPECT_EQ(Snapshot(dir / "p"), before) << c.line;
        }
    }
}

// --------------------------------------------------------- two modules, one name

// A class copied under another name in the project file but not in the file:
// VB6 says so and leaves the second out; so does the tool, as for a missing file.
TEST_F(ProjectLoading, SecondModuleOfANameIsLeftOutWithAWarning) {
    Write("Cache.cls",
          ClassModule("clsFlags_IconCache", {"Option Explicit", "Public Sub Clear()", "x = 1", "End Sub"}));
    Write("Class1.cls",
          ClassModule("clsFlags_IconCache", {"Option Explicit", "Public Sub Fill()", "y = 2", "End Sub"}));
    Write("modMain.bas", Lines({"Attribute VB_Name = \"modMain\"", "Sub Main()", "z = 3", "End Sub"}));
    Write("Icons.vbp", Lines({"Type=Exe", "Class=clsFlags_IconCache; Cache.cls", "Class=Class1; Class1.cls",
                              "Module=modMain; modMain.bas", "Name=\"Icons\""}));
    const std::string warning =
        "qzaddin: warning: p/Icons.vbp:3: module file Class1.cls: its module is named "
        "clsFlags_IconCache, as p/Cache.cls's is; left out\n";
    const qzcli::Tree before = Snapshot(dir / "p");

    Result r = Run({"tidy", "--strict", "p/Icons.vbp"});
    EXPECT_EQ(r.exit, 3);
    EXPECT_NE(Slashed(r.err).find("p/Icons.vbp:3: module file Class1.cls: its module is named"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Snapshot(dir / "p"), before);

    EXPECT_EQ(ModuleNames("p/Icons.vbp"), (std::vector<std::string>{"clsFlags_IconCache", "modMain"}));
    EXPECT_EQ(Run({"status", "--check", "p/Icons.vbp"}).exit, 1);
    r = Run({"tidy", "p/Icons.vbp"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Slashed(r.err), warning);
    EXPECT_NE(File("Cache.cls"), before.at("Cache.cls"));
    EXPECT_NE(File("modMain.bas"), before.at("modMain.bas"));
    EXPECT_EQ(File("Class1.cls"), before.at("Class1.cls"));
}

// ----------------------------------------------------------- paths of a project

// Project files are Windows-1252 text: "mod\xe9.bas" is the file modé.bas, "\x80" is €.
TEST_F(ProjectLoading, ProjectAndGroupPathsAreReadInTheWindowsCodePage) {
    Write("Pr\xc3\xb6j/mod\xc3\xa9.bas", qzcli::BasModule("modE", {"Sub A()", "End Sub"}));
    Write("Pr\xc3\xb6j/Pre\xe2\x82\xac"
          ".bas",
          qzcli::BasModule("modEuro", {"Sub B()", "End Sub"}));
    Write("Pr\xc3\xb6j/\xe2\x80\x93"
          "dash.cls",
          ClassModule("clsDash", {"Sub C()", "End Sub"}));
    std::vector<std::string> lines = {"Type=Exe", "Module=modE; mod\xe9.bas",
                                      "Module=modEuro; Pre\x80"
                                      ".bas",
                                      "Class=clsDash; \x96"
                                      "dash.cls"};
    std::vector<std::string> expected = {"modE", "modEuro", "clsDash"};
    // A name that is no UTF-8 on a Linux file system is found by its bytes as they stand.
    if (!qzcli::UnderLauncher()) {
        Write("Pr\xc3\xb6j/raw\xe9.bas", qzcli::BasModule("modRaw", {"Sub D()", "End Sub"}));
        lines.push_back("Module=modRaw; raw\xe9.bas");
        expected.push_back("modRaw");
    }
    Write("Pr\xc3\xb6j/Lib.vbp", Lines(lines) + "Name=\"Lib\"\r\n");
    Write("All.vbg", Lines({"VBGROUP 5.0", "StartupProject=Pr\xf6j\\Lib.vbp"}));

    const Result r = Run({"status", "p/All.vbg"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ModuleNames("p/All.vbg"), expected);
    EXPECT_EQ(ModuleNames("p/Pr\xc3\xb6j/Lib.vbp"), expected);
}

// ------------------------------------------------ a file shared by two projects

class SharedFiles : public ProjectLoading {
protected:
    SharedFiles() {
        // An event sink the DLL exposes: its project type decides how its handler reports errors.
        Write("Shared/clsWatch.cls",
              kClassHeader +
                  Lines({"Attribute VB_Name = \"clsWatch\"", "Attribute VB_GlobalNameSpace = False",
                         "Attribute VB_Creatable = True", "Attribute VB_PredeclaredId = False",
                         "Attribute VB_Exposed = True", "Option Explicit",
                         "Public WithEvents Source As clsSource", "Attribute Source.VB_VarHelpID = -1", "",
                         "Private Sub Source_Changed()", "Debug.Print \"changed\"", "End Sub"}));
        Write("Shared/modUtil.bas",
              qzcli::BasModule("modUtil",
                               {"Option Explicit", "", "Public Function Twice(ByVal n As Long) As Long",
                                "Twice = 2 * n", "End Function"}));
        Write("App/App.vbp", Lines({"Type=Exe", "Class=clsWatch; ..\\Shared\\clsWatch.cls",
                                    "Module=modUtil; ..\\shared\\modUtil.bas", "Module=modApp; modApp.bas",
                                    "Name=\"App\""}));
        Write("App/modApp.bas", qzcli::BasModule("modApp", {"Sub Main()", "x = Twice(2)", "End Sub"}));
        Write("Lib/Lib.vbp", Lines({"Type=OleDll", "Class=clsWatch; ..\\Shared\\clsWatch.cls",
                                    "Module=modUtil; ..\\Shared\\modUtil.bas", "Name=\"Lib\""}));
        Write("All.vbg", Lines({"VBGROUP 5.0", "StartupProject=App\\App.vbp", "Project=Lib\\Lib.vbp"}));
        // One repository holds the projects and their shared folder, as it does where modules are shared.
        std::filesystem::create_directories(dir / "p" / ".git");
        original = Snapshot(dir / "p");
    }
    void Restore() {
        for (const auto& [name, bytes] : original)
            Write(name, bytes);
    }
    qzcli::Tree original;
};

// Worked on once per project, written once: the second write no longer finds
// the file changed since it was loaded.
TEST_F(SharedFiles, FileOfTwoProjectsIsWrittenOnce) {
    for (const std::vector<std::string>& paths :
         {std::vector<std::string>{"p/All.vbg"},
          std::vector<std::string>{"p/App/App.vbp", "p/Lib/Lib.vbp"}}) {
        Restore();
        std::vector<std::string> args{"tidy"};
        args.insert(args.end(), paths.begin(), paths.end());
        const Result r = Run(args);
        EXPECT_EQ(r.exit, 0) << paths[0] << ": " << r.err;
        EXPECT_EQ(Count(r.out, "written "), 3u) << r.out;
        EXPECT_EQ(Count(r.out, "clsWatch.cls"), 1u) << r.out;
        EXPECT_EQ(Count(r.out, "modUtil.bas"), 1u) << r.out;
        EXPECT_NE(File("Shared/clsWatch.cls").find("    Debug.Print"), std::string::npos);
        EXPECT_NE(File("Shared/modUtil.bas").find("    Twice = 2 * n"), std::string::npos);
    }
}

// Where the projects would make the file different, neither is right: the file
// is left as it was, and the rest is written.
TEST_F(SharedFiles, FileTheProjectsWouldChangeDifferentlyIsLeftAsItWas) {
    const qzcli::Tree before = Snapshot(dir / "p");
    Result r = Run({"add-error-handling", "--dry-run", "p/All.vbg"});
    EXPECT_EQ(r.exit, 4);
    EXPECT_EQ(Count(r.out, "+++ "), 2u) << r.out; // modUtil once, modApp
    EXPECT_EQ(Snapshot(dir / "p"), before);

    r = Run({"add-error-handling", "p/All.vbg"});
    EXPECT_EQ(r.exit, 4);
    EXPECT_NE(Slashed(r.err).find("qzaddin: p/App/../Shared/clsWatch.cls: the projects App and Lib would "
                                  "change it differently; not written; the file is left as it was\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("changed on disk"), std::string::npos) << r.err;
    EXPECT_EQ(File("Shared/clsWatch.cls"), before.at("Shared/clsWatch.cls"));
    EXPECT_EQ(Count(r.out, "written "), 2u) << r.out;
    EXPECT_NE(File("Shared/modUtil.bas").find("On Error GoTo"), std::string::npos);
    EXPECT_NE(File("App/modApp.bas").find("On Error GoTo"), std::string::npos);
}

// ------------------------------------------------------- hidden lines of nothing

// An attribute of a routine the module lacks, and a name line inside a routine:
// VB6 keeps what it cannot place; so does every command, line for line.
TEST_F(ProjectLoading, HiddenLinesThatBelongToNoRoutineAreKept) {
    const std::string strayMember =
        Lines({"Attribute VB_Name = \"modA\"", "Option Explicit", "", "Public Function Foo() As Long",
               "Foo = 1", "Attribute Bar.VB_UserMemId = 0", "End Function"});
    const std::string strayName =
        Lines({"Attribute VB_Name = \"modB\"", "Option Explicit", "", "Public Sub Show()", "Debug.Print 1",
               "Attribute VB_Name = \"modB\"", "End Sub"});
    for (const std::string command : {"tidy", "add-line-numbers"}) {
        Write("modA.bas", strayMember);
        Write("modB.bas", strayName);
        const Result r = Run({command, "p/modA.bas", "p/modB.bas"});
        ASSERT_EQ(r.exit, 0) << command << ": " << r.err;
        EXPECT_EQ(Count(r.out, "(7 -> 7 lines)"), 2u) << command << ": " << r.out;
        EXPECT_NE(File("modA.bas").find(" Foo = 1\r\nAttribute Bar.VB_UserMemId = 0\r\nEnd Function"),
                  std::string::npos)
            << command << ": " << File("modA.bas");
        EXPECT_NE(File("modB.bas").find(" Debug.Print 1\r\nAttribute VB_Name = \"modB\"\r\nEnd Sub"),
                  std::string::npos)
            << command << ": " << File("modB.bas");
    }
    // And back: the numbers go, the lines stay.
    EXPECT_EQ(Run({"remove-line-numbers", "p/modA.bas", "p/modB.bas"}).exit, 0);
    EXPECT_EQ(Run({"tidy", "p/modA.bas", "p/modB.bas"}).out, "");
    EXPECT_NE(File("modA.bas").find("    Foo = 1\r\nAttribute Bar.VB_UserMemId = 0\r\n"), std::string::npos);
}

} // namespace
