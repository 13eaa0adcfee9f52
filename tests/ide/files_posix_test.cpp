// Loading projects and module files; saving only what changed, byte for byte.
#include <fcntl.h>
#include <sys/stat.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "file_fixture.h"
#include "ide/file_access.h"
#include "ide/loader.h"
#include "ide/module_file.h"
#include "ide_fixture.h"

namespace {

using idetest::ReadAll;
using idetest::TempFolder;
using qztest::ErrorOf;
using namespace vbide;
namespace fs = std::filesystem;

const std::string Bas = "Attribute VB_Name = \"modA\"\r\n"
                        "Option Explicit\r\n"
                        "Private WithEvents m_btn As CommandBarButton\r\n"
                        "Attribute m_btn.VB_VarHelpID = -1\r\n"
                        "\r\n"
                        "Public Property Get Item(ByVal Key As Variant, _\r\n"
                        "    Optional ByVal X As Long) As Variant\r\n"
                        "Attribute Item.VB_UserMemId = 0\r\n"
                        "Attribute Item.VB_Description = \"The item\"\r\n"
                        "\tItem = Key   \r\n"
                        "End Property\r\n";

// The designer block holds five controls: fraA, two members of the cmdGo array, mnuFile and
// mnuExit. The Font property group is nested like a control but must not count as one. The array
// member with Index 1 stands before the one with Index 0, so a lookup by name shows whether file
// order or index order decides. The byte \xe4 is not valid UTF-8 on its own, so the text has to
// pass as plain bytes.
const std::string Form = "VERSION 5.00\r\n"
                         "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
                         "Begin VB.Form frmMain \r\n"
                         "   Caption         =   \"Main \xe4\"\r\n"
                         "   BeginProperty Font \r\n"
                         "      Name            =   \"Tahoma\"\r\n"
                         "   EndProperty\r\n"
                         "   Begin VB.Frame fraA \r\n"
                         "      Caption         =   \"A\"\r\n"
                         "      Begin VB.CommandButton cmdGo \r\n"
                         "         Caption         =   \"Say \"\"hi\"\"\"\r\n"
                         "         Index           =   1\r\n"
                         "      End\r\n"
                         "      Begin VB.CommandButton cmdGo \r\n"
                         "         Index           =   0\r\n"
                         "      End\r\n"
                         "   End\r\n"
                         "   Begin VB.Menu mnuFile \r\n"
                         "      Caption         =   \"&File\"\r\n"
                         "      Begin VB.Menu mnuExit \r\n"
                         "         Caption         =   \"E&xit\"\r\n"
                         "      End\r\n"
                         "   End\r\n"
                         "End\r\n"
                         "Attribute VB_Name = \"frmMain\"\r\n"
                         "Attribute VB_GlobalNameSpace = False\r\n"
                         "Attribute VB_PredeclaredId = True\r\n"
                         "Private Sub cmdGo_Click(Index As Integer)\r\n"
                         "End Sub\r\n";

// A class with nothing but its header, its property block and attribute lines, so its code module
// has no lines.
const std::string Cls = "VERSION 1.0 CLASS\r\n"
                        "BEGIN\r\n"
                        "  MultiUse = -1  'True\r\n"
                        "END\r\n"
                        "Attribute VB_Name = \"clsA\"\r\n"
                        "Attribute VB_Exposed = False\r\n";

// The paths use backslashes and differ in case from the files that Project writes, such as
// Code\MODA.BAS for code/modA.bas and App.RES for app.res. On a case-sensitive file system the
// loader therefore has to match names without regard to case. The reference line and the section
// at the end add no component.
const std::string Vbp =
    "Type=OleDll\r\n"
    "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\stdole2.tlb#OLE Automation\r\n"
    "Module=modA; Code\\MODA.BAS\r\n"
    "Form=code\\frmMain.FRM\r\n"
    "Class=clsA; clsA.cls\r\n"
    "ResFile32=\"App.RES\"\r\n"
    "Name=\"Lib\"\r\n"
    "\r\n"
    "[MS Transaction Server]\r\n"
    "AutoRefresh=1\r\n";

// Writes the sample project into a temporary folder of its own, so tests that edit and save cannot
// disturb one another. The files last as long as this object: the folder's destructor removes
// them, so an Ide that still has to read or save must be done before it goes.
struct Project {
    TempFolder folder;
    fs::path vbp;
    Project() {
        folder.Write("code/modA.bas", Bas);
        // The detour through Code makes Write create that folder as well. On a case-sensitive file
        // system an empty Code then stands beside code, and Code\MODA.BAS names a folder that
        // exists but does not hold the module. Finding it takes a look into code too.
        folder.Write("Code/../code/frmMain.frm", Form);
        // The length is passed because the data has a zero byte in it; built from the literal
        // alone, the string would end after its first byte.
        folder.Write("code/frmMain.frx", std::string("\x01\x00\x02", 3));
        folder.Write("clsA.cls", Cls);
        folder.Write("app.res", "RES");
        vbp = folder.Write("Lib.vbp", Vbp);
    }
};

// Loads the sample project and checks what the object model then shows: names, types, file names,
// controls, code text and the mapping between file lines and code lines.
TEST(IdeFiles, ProjectFileLoadsItsComponents) {
    Project p;
    ide::Ide ide;
    ide.Load(p.vbp);
    ASSERT_EQ(ide.VBProjects().Count(), 1);
    VBProject& project = *ide.ActiveVBProject();
    EXPECT_EQ(project.Name(), "Lib");
    EXPECT_EQ(project.Type(), prj::ActiveXDll);
    VBComponents& components = project.VBComponents();
    // modA, frmMain, clsA and the resource file, in the order of their lines in the project file.
    ASSERT_EQ(components.Count(), 4);
    EXPECT_EQ(components.Item(1).Name(), "modA");
    EXPECT_EQ(components.Item(1).Type(), ct::StdModule);
    EXPECT_EQ(components.Item("FRMMAIN").Type(), ct::VBForm);
    EXPECT_EQ(components.Item("clsA").Type(), ct::ClassModule);
    // The resource file is a component like the others but has no code module, so callers that
    // walk the components must expect a null CodeModule.
    VBComponent& res = components.Item(4);
    EXPECT_EQ(res.Type(), ct::ResFile);
    EXPECT_EQ(res.CodeModule(), nullptr);
    // The name reported is the one on disk, app.res, not the App.RES of the project file.
    EXPECT_EQ(res.FileNames(1), (p.folder.Path() / "app.res").string());

    VBComponent& form = components.Item("frmMain");
    // The second file is the .frx beside the form. The project file does not mention it; it goes
    // with the .frm by its name.
    EXPECT_EQ(form.FileCount(), 2);
    EXPECT_EQ(form.FileNames(1), (p.folder.Path() / "code" / "frmMain.frm").string());
    EXPECT_EQ(form.FileNames(2), (p.folder.Path() / "code" / "frmMain.frx").string());
    // Numbers run from 1 to FileCount; one past the end raises error 9, subscript out of range.
    EXPECT_EQ(ErrorOf([&] { form.FileNames(3); }).number, 9);
    VBControls& controls = *form.Designer();
    // Nested controls count along with their containers, in the order in which their Begin lines
    // stand: fraA, cmdGo, cmdGo, mnuFile, mnuExit.
    ASSERT_EQ(controls.Count(), 5);
    EXPECT_EQ(controls.Item(1).Property("Name"), "fraA");
    EXPECT_EQ(controls.Item("cmdGo").Property("Index"), "1"); // a control array answers with its first member
    EXPECT_EQ(controls.Item("cmdgo").Property("Caption"), "Say \"hi\"");
    // The second member of the array cannot be had by its name, which answers with the first, but
    // its position reaches it.
    EXPECT_EQ(controls.Item(3).Property("Index"), "0");
    EXPECT_EQ(controls.Item("mnuExit").ClassName(), "VB.Menu");
    // Font comes from a BeginProperty group, so asking for it as a control fails like an unknown
    // name.
    EXPECT_EQ(ErrorOf([&] { controls.Item("Font"); }).number, 9);
    // The control exists but its block sets no Index, which gives error 438 instead of the error 9
    // of an unknown control.
    EXPECT_EQ(ErrorOf([&] { controls.Item("fraA").Property("Index"); }).number, 438);
    EXPECT_EQ(components.Item("modA").Designer(), nullptr);

    // The code window shows neither headers nor attribute lines, and no tabs.
    CodeModule& mod = *components.Item("modA").CodeModule();
    // 11 file lines less the 4 attribute lines.
    EXPECT_EQ(mod.CountOfLines(), 7);
    // The tab before "Item = Key" shows as four spaces, while the three blanks after it stay.
    // Lines are joined by CRLF, and none follows the last one.
    EXPECT_EQ(
        mod.Lines(1, 7),
        "Option Explicit\r\nPrivate WithEvents m_btn As CommandBarButton\r\n\r\n"
        "Public Property Get Item(ByVal Key As Variant, _\r\n    Optional ByVal X As Long) As Variant\r\n"
        "    Item = Key   \r\nEnd Property");
    EXPECT_EQ(mod.ProcBodyLine("Item", pk::Get), 4);
    // Nine lines are asked for and two exist; the call gives what there is instead of failing.
    EXPECT_EQ(form.CodeModule()->Lines(1, 9), "Private Sub cmdGo_Click(Index As Integer)\r\nEnd Sub");
    EXPECT_EQ(components.Item("clsA").CodeModule()->CountOfLines(), 0);

    // Editor line numbers and code-module lines.
    ide::ComponentImpl& a = ide::Ide::Impl(components.Item("modA"));
    const std::vector<std::pair<int32_t, int32_t>> map = {{1, 2}, {2, 3},  {3, 5}, {4, 6},
                                                          {5, 7}, {6, 10}, {7, 11}};
    for (auto [code, file] : map) {
        EXPECT_EQ(a.FileLineOf(code), file);
        EXPECT_EQ(a.CodeLineOf(file), code);
    }
    EXPECT_EQ(a.CodeLineOf(1), 0);
    EXPECT_EQ(a.CodeLineOf(4), 0);
    EXPECT_EQ(a.CodeLineOf(12), 0);
}

// The snapshot compares names as well as bytes, so a backup or temporary file left behind would
// fail the test too.
TEST(IdeFiles, UnchangedProjectWritesNothing) {
    Project p;
    const auto before = idetest::Snapshot(p.folder.Path());
    // A save that wrote the same bytes again would pass the comparison of contents; the write time
    // gives it away.
    const auto stamp = fs::last_write_time(p.folder.Path() / "code" / "modA.bas");
    ide::Ide ide;
    ide.Load(p.vbp);
    CodeModule& mod = *ide.ActiveVBProject()->VBComponents().Item("modA").CodeModule();
    // An insertion that is taken back leaves the text as it was, so the module must not count as
    // changed although it was edited.
    mod.InsertLines(3, "' passing");
    mod.DeleteLines(3);
    // The three components with code are checked. At counts from 0 where Item counts from 1, hence
    // the i - 1; the fourth component is the resource file.
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_FALSE(ide.Project(0).Components().At(i - 1).Changed());
    // SaveAll returns the files it failed to save, so an empty list means there was no failure,
    // not that something was written.
    EXPECT_TRUE(ide.SaveAll().empty());
    EXPECT_EQ(idetest::Snapshot(p.folder.Path()), before);
    EXPECT_EQ(fs::last_write_time(p.folder.Path() / "code" / "modA.bas"), stamp);
}

// Edits go through code-module line numbers, which do not count the hidden attribute lines. The
// test follows those lines through insertions, a rewritten declaration and a deleted procedure,
// and then saves.
TEST(IdeFiles, EditedModuleKeepsHiddenLinesWithTheirAnchors) {
    Project p;
    ide::Ide ide;
    ide.Load(p.vbp);
    ide::ComponentImpl& a = ide::Ide::Impl(ide.ActiveVBProject()->VBComponents().Item("modA"));
    CodeModule& mod = *a.CodeModule();
    mod.InsertLines(6, "\tOn Error GoTo Error_Routine"); // between the declaration and its body
    mod.InsertLines(3, "Private m_n As Long");           // after the variable's attribute
    EXPECT_TRUE(a.Changed());
    // The inserted line has its tab turned into four spaces, while the untouched line below it
    // goes back to the file with its own tab. Both look alike in the code window, so the saved
    // text cannot be built from the shown text alone.
    const std::string expected = "Attribute VB_Name = \"modA\"\r\n"
                                 "Option Explicit\r\n"
                                 "Private WithEvents m_btn As CommandBarButton\r\n"
                                 "Attribute m_btn.VB_VarHelpID = -1\r\n"
                                 "Private m_n As Long\r\n"
                                 "\r\n"
                                 "Public Property Get Item(ByVal Key As Variant, _\r\n"
                                 "    Optional ByVal X As Long) As Variant\r\n"
                                 "Attribute Item.VB_UserMemId = 0\r\n"
                                 "Attribute Item.VB_Description = \"The item\"\r\n"
                                 "    On Error GoTo Error_Routine\r\n"
                                 "\tItem = Key   \r\n" // an untouched line keeps its bytes
                                 "End Property\r\n";
    EXPECT_EQ(a.TextToSave(), expected);
    // OriginalText still answers with the text as loaded, whatever was edited since.
    EXPECT_EQ(a.OriginalText(), Bas);
    EXPECT_EQ(a.SourcePath(), p.folder.Path() / "code" / "modA.bas");
    // The declaration rewritten through delete and insert: its attributes follow it.
    mod.DeleteLines(5, 2);
    mod.InsertLines(5, "Public Property Get Item(ByVal Key As Variant, Optional ByVal X As Long) As Variant");
    EXPECT_NE(
        a.TextToSave().find("Variant\r\nAttribute Item.VB_UserMemId = 0\r\nAttribute Item.VB_Description"),
        std::string::npos);
    // A deleted procedure takes its attributes with it.
    mod.DeleteLines(5, mod.CountOfLines() - 4);
    EXPECT_EQ(a.TextToSave().find("Attribute Item."), std::string::npos);
    EXPECT_TRUE(ide.SaveAll().empty());
    EXPECT_EQ(ReadAll(a.SourcePath()), a.TextToSave());
    // A successful save makes the written text the new reference, so the module counts as
    // unchanged again.
    EXPECT_FALSE(a.Changed());
}

// Replaces a declaration by another one for the same name and looks at the line mapping before and
// after the save, since saving is what puts the attribute back under its line.
TEST(IdeFiles, AttributesOfARewrittenDeclarationAreFiledUnderItOnSaving) {
    TempFolder folder;
    const fs::path path = folder.Write("m.bas", "Attribute VB_Name = \"m\"\r\nFunction F()\r\n"
                                                "Attribute F.VB_UserMemId = 0\r\nEnd Function\r\n");
    ide::Ide ide;
    ide::ComponentImpl& m = ide::Ide::Impl(ide.LoadFiles({path}).VBComponents().Item(1));
    m.CodeModule()->DeleteLines(1);
    m.CodeModule()->InsertLines(1, "Public Function F() As Long");
    // The file now counts as the name line, the declaration and End Function, hence 3. Once the
    // save has written the attribute back under the declaration, the same code line answers 4.
    EXPECT_EQ(m.FileLineOf(2), 3); // the orphaned attribute stands under no line yet
    m.Save();
    EXPECT_EQ(ReadAll(path), "Attribute VB_Name = \"m\"\r\nPublic Function F() As Long\r\n"
                             "Attribute F.VB_UserMemId = 0\r\nEnd Function\r\n");
    EXPECT_FALSE(m.Changed());
    EXPECT_EQ(m.FileLineOf(2), 4);
    EXPECT_EQ(m.CodeLineOf(3), 0);
}

// Hidden lines that name no member of the module (a module attribute in the
// code, an attribute of a routine it lacks) keep their place as the code moves
// around them: a rewritten line gets them back, a deleted one passes them to
// the line above, up to the header. None is dropped.
TEST(IdeFiles, HiddenLinesOfNoMemberKeepTheirPlace) {
    TempFolder folder;
    const std::string header = "Attribute VB_Name = \"m\"\r\n";
    const fs::path path = folder.Write("m.bas", header + "Option Explicit\r\n"
                                                         "Attribute VB_Description = \"Tools\"\r\n"
                                                         "Sub A()\r\n"
                                                         "x = 1\r\n"
                                                         "y = 2\r\n"
                                                         "Attribute Gone.VB_UserMemId = 0\r\n"
                                                         "End Sub\r\n");
    ide::Ide ide;
    ide::ComponentImpl& m = ide::Ide::Impl(ide.LoadFiles({path}).VBComponents().Item(1));
    CodeModule& code = *m.CodeModule();
    code.DeleteLines(3, 3); // the body rewritten, as tidy does it
    // Three lines come back for the three deleted, and y = 2 is again the line that the Gone
    // attribute stands under, now with its indentation.
    code.InsertLines(3, "    x = 1\r\n    y = 2\r\nEnd Sub");
    code.InsertLines(2, "Private n As Long");
    EXPECT_EQ(m.TextToSave(), header + "Option Explicit\r\n"
                                       "Attribute VB_Description = \"Tools\"\r\n"
                                       "Private n As Long\r\n"
                                       "Sub A()\r\n"
                                       "    x = 1\r\n"
                                       "    y = 2\r\n"
                                       "Attribute Gone.VB_UserMemId = 0\r\n"
                                       "End Sub\r\n");
    // Removes Option Explicit and the new variable. No code line is left above the VB_Description
    // line, so it moves up to the header.
    code.DeleteLines(1, 2);
    code.DeleteLines(3);
    const std::string saved = header + "Attribute VB_Description = \"Tools\"\r\n"
                                       "Sub A()\r\n"
                                       "    x = 1\r\n"
                                       "Attribute Gone.VB_UserMemId = 0\r\n"
                                       "End Sub\r\n";
    EXPECT_EQ(m.TextToSave(), saved);
    m.Save();
    EXPECT_EQ(ReadAll(path), saved);
    EXPECT_FALSE(m.Changed());
    EXPECT_EQ(m.FileLineOf(1), 3);
    EXPECT_EQ(m.FileLineOf(3), 6);
}

// Every form a line takes in its file (tabs at its start, further on, in a
// string; a label moved to column 1; hidden lines after it; its own line end)
// outlasts a long run of edits around it, which has the store copy its texts
// together again and again: saved, the module is its file with the one edited line.
TEST(IdeFiles, UntouchedLinesKeepTheirBytesThroughManyEdits) {
    // Seven code lines show from here, as the name line and the three other attribute lines are
    // hidden. The line ends differ on purpose: most are CRLF, the x = 1 line has a bare LF and the
    // line with the string a bare CR.
    const std::string top = "Attribute VB_Name = \"m\"\r\n"
                            "Option Explicit\r\n"
                            "Private m_x As Long\r\n"
                            "Attribute m_x.VB_VarHelpID = -1\r\n"
                            "Sub A()\r\n"
                            "\tx = 1\n"
                            "\tIf x Then\ty = 2\r\n"
                            "\t\ts = \"a\tb\"\r"
                            "    Retry:\r\n"
                            "Attribute A.VB_Description = \"d\"\r\n"
                            "Attribute A.VB_UserMemId = 0\r\n";
    const std::string bottom = "\r\n"
                               "End Sub\r\n"
                               "' a long last line, so that not every text is short " +
                               std::string(200, '-') + "\r\n";
    TempFolder folder;
    const fs::path path = folder.Write("m.bas", top + "' filler" + bottom);
    ide::Ide ide;
    ide::ComponentImpl& m = ide::Ide::Impl(ide.LoadFiles({path}).VBComponents().Item(1));
    CodeModule& code = *m.CodeModule();
    // The code line between top and bottom. It is the one the loop rewrites, and it follows the
    // seven shown lines of top.
    const int32_t filler = 8;
    ASSERT_EQ(code.Lines(filler, 1), "' filler");
    // Taken before the first edit, as the text that the code window has to show again at the end.
    const std::string shown = code.Lines(1, code.CountOfLines());
    // The filler changes its length from round to round, by up to 96 stars, so its text cannot
    // simply be put back where it was.
    for (int k = 0; k < 3000; ++k) {
        code.ReplaceLine(filler, "' filler " + std::string(static_cast<size_t>(k % 97), '*'));
        // Two lines go in when k % 7 is 0 and come out when it is 3. The last round is k = 2999,
        // and 2999 % 7 is 3, so the loop ends with the extra lines removed. Another number of
        // rounds could leave two of them in and fail the comparisons below.
        if (k % 7 == 0) code.InsertLines(filler + 1, "' more\r\n' and more " + std::to_string(k));
        if (k % 7 == 3) code.DeleteLines(filler + 1, 2);
    }
    code.ReplaceLine(filler, "' edited");
    std::string expected = shown;
    // The 8 is the length of "' filler", so just that line differs from what was shown before the
    // edits.
    expected.replace(expected.find("' filler"), 8, "' edited");
    EXPECT_EQ(code.Lines(1, code.CountOfLines()), expected);
    // The saved text is checked as well as the shown one, because tabs, the moved label, line ends
    // and hidden lines appear in their file form here alone.
    EXPECT_EQ(m.TextToSave(), top + "' edited" + bottom);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Bytes the C library's heap hands out, in its arenas and in pages of their own.
size_t HeapInUse() {
    // glibc serves large requests by mapping pages directly and reports them in hblkhd, apart from
    // uordblks. A module's text may be large enough for that, so leaving out either number could
    // hide it.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif

// A project of a million lines is loaded whole: a module's lines cost about
// their text, not a heap block each, nor the file's bytes beside them, and
// editing every line leaves no second copy of the text behind.
TEST(IdeFiles, AModuleHoldsLittleBeyondItsText) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer malloc is replaced, so the C library's own numbers would not show
    // what the module uses.
    GTEST_SKIP() << "measures the C library's heap";
#else
    std::string bytes = "Attribute VB_Name = \"m\"\r\n";
    // With the declaration and End Sub each routine has 22 lines, which makes 22,000 code lines in
    // all. One heap block per line would show up clearly in the totals.
    const int32_t routines = 1000, body = 20;
    for (int32_t r = 0; r < routines; ++r) {
        bytes += "Public Sub Routine" + std::to_string(r) + "(ByVal n As Long)\r\n";
        for (int32_t i = 0; i < body; ++i)
            bytes += "    n = n + " + std::to_string(100000 + i) + " ' a comment of some length\r\n";
        bytes += "End Sub\r\n";
    }
    TempFolder folder;
    const fs::path path = folder.Write("m.bas", bytes);
    ide::Ide ide;
    // Taken once the generated text and the Ide exist, so neither counts towards the growth
    // measured below. The text must stay alive until the last measurement, or its release would
    // lower the result.
    const size_t before = HeapInUse();
    CodeModule& code = *ide.LoadFiles({path}).VBComponents().Item(1).CodeModule();
    // Loading may cost at most one and a half times the size of the file.
    EXPECT_LT(HeapInUse() - before, bytes.size() * 3 / 2);

    size_t edited = 0;
    for (int32_t line = 1; line <= code.CountOfLines(); ++line) {
        std::string text = code.Lines(line, 1);
        // Replaces the five characters "n = n" after the indentation, which makes the line eight
        // characters longer. The new text no longer fits in the place of the old one, so the store
        // has to put it elsewhere.
        if (text.starts_with("    n = n")) text.replace(4, 5, "total = total");
        code.ReplaceLine(line, text);
        // Adds up the size the text should have by now; the 2 stands for the line end.
        edited += text.size() + 2;
    }
    // Measured against the same start as before, so this covers the whole module and not just the
    // growth from editing. The limit of 1.75 times the text leaves no room for a complete old copy
    // beside the new one.
    EXPECT_LT(HeapInUse() - before, edited * 7 / 4);
#endif
}

struct Corner {
    const char* name;
    std::string bytes;
    int32_t lines;        // code-module lines
    std::string inserted; // the file after inserting "X" before code line 2
};

// Checks that a file comes back byte for byte without edits, and that an inserted line takes on
// the style of the file around it.
TEST(IdeFiles, OddFilesRoundTripAndKeepTheirStyle) {
    // Has no line end of its own, so that each case can choose one, or none.
    const std::string h = "Attribute VB_Name = \"m\"";
    const std::vector<Corner> corners = {
        {"no final line end", h + "\r\na\r\nb", 2, h + "\r\na\r\nX\r\nb"},
        {"LF only", h + "\na\nb\n", 2, h + "\na\nX\nb\n"},
        {"CR only", h + "\ra\rb\r", 2, h + "\ra\rX\rb\r"},
        {"Windows-1252 and trailing blanks", h + "\r\n' \x80\xe9\xff  \r\nb  \r\n", 2,
         h + "\r\n' \x80\xe9\xff  \r\nX\r\nb  \r\n"},
        {"declarations only", h + "\r\nOption Explicit\r\nConst A = 1\r\n\r\n", 3,
         h + "\r\nOption Explicit\r\nX\r\nConst A = 1\r\n\r\n"},
        {"attribute inside a procedure",
         h + "\r\nSub A()\r\nAttribute A.VB_Description = \"d\"\r\nEnd Sub\r\n", 2,
         h + "\r\nSub A()\r\nAttribute A.VB_Description = \"d\"\r\nX\r\nEnd Sub\r\n"},
        {"empty module", h + "\r\n", 0, h + "\r\nX\r\n"},
        {"empty module without line end", h, 0, h + "\r\nX"},
    };
    for (const auto& c : corners) {
        TempFolder folder;
        const fs::path path = folder.Write("m.bas", c.bytes);
        ide::Ide ide;
        VBProject& project = ide.LoadFiles({path});
        // Module files loaded without a project file still need a project around them, which gets
        // this name.
        EXPECT_EQ(project.Name(), "Project1");
        ide::ComponentImpl& m = ide::Ide::Impl(project.VBComponents().Item(1));
        EXPECT_EQ(m.CodeModule()->CountOfLines(), c.lines) << c.name;
        // Compared before the edit: the text to save of an untouched module is the file itself.
        EXPECT_EQ(m.TextToSave(), c.bytes) << c.name;
        m.CodeModule()->InsertLines(2, "X");
        EXPECT_EQ(m.TextToSave(), c.inserted) << c.name;
        m.Save();
        EXPECT_EQ(ReadAll(path), c.inserted) << c.name;
    }
}

// A read-only file can be edited in memory, but saving it fails, and that failure must not keep
// SaveAll from the other modules.
TEST(IdeFiles, ReadOnlyFilesAreNeverWritten) {
    TempFolder folder;
    const fs::path path = folder.Write("m.bas", "Attribute VB_Name = \"m\"\r\nSub A()\r\nEnd Sub\r\n");
    const fs::path other = folder.Write("n.bas", "Attribute VB_Name = \"n\"\r\n");
    // The owner may read but not write, while group and others hold write permission. A check that
    // is satisfied by some write bit being set would wrongly take the file for writable.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write |
                              fs::perms::others_write);
    ide::Ide ide;
    VBProject& project = ide.LoadFiles({path, other});
    ide::ComponentImpl& m = ide::Ide::Impl(project.VBComponents().Item("m"));
    EXPECT_TRUE(m.ReadOnly());
    EXPECT_FALSE(ide::Ide::Impl(project.VBComponents().Item("n")).ReadOnly());
    m.CodeModule()->InsertLines(1, "' x");
    project.VBComponents().Item("n").CodeModule()->InsertLines(1, "' y");
    const auto error = ErrorOf([&] { m.Save(); });
    // Error 75 is Visual Basic's path/file access error; the description adds which file it was.
    EXPECT_EQ(error.number, 75);
    EXPECT_NE(error.description.find(path.string()), std::string::npos);
    const auto failures = ide.SaveAll();
    // Both modules were edited, but only the read-only one is reported.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, path);
    EXPECT_EQ(ReadAll(path), "Attribute VB_Name = \"m\"\r\nSub A()\r\nEnd Sub\r\n");
    EXPECT_EQ(ReadAll(other), "Attribute VB_Name = \"n\"\r\n' y\r\n"); // the others are still saved
}

// Loads a module through a symbolic link and saves it, checking the link, the target's contents,
// its permissions and its folder.
TEST(IdeFiles, SavingKeepsPermissionsAndWritesThroughSymlinks) {
    TempFolder folder;
    const fs::path target = folder.Write("real/m.bas", "Attribute VB_Name = \"m\"\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = folder.Path() / "m.bas";
    fs::create_symlink(target, link);
    ide::Ide ide;
    ide::ComponentImpl& m = ide::Ide::Impl(ide.LoadFiles({link}).VBComponents().Item(1));
    m.CodeModule()->InsertLines(1, "Option Explicit");
    m.Save();
    // Renaming a new file onto the link's path would put a plain file in place of the link and
    // leave the target with its old text.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "Attribute VB_Name = \"m\"\r\nOption Explicit\r\n");
    // The mode set above is neither read-only nor likely to be the default for new files, so a
    // target that was created anew without copying its mode would show here.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The target's folder holds one entry, so the save left no temporary or backup file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

// Tests the comparison of two stamps by itself, with made-up times and no files. Equal stamps are
// not enough: the times must also lie far enough before the moment of the look.
TEST(IdeFiles, AStampVouchesForTheBytesOnlyWhenItsTimesHadSettledBeforeTheLook) {
    constexpr int64_t kSecond = 1'000'000'000;
    // The times lie 3 seconds before the look. For the table to hold, ide::kSettledNs must be more
    // than 1 second and at most 3: the cases with a gap of 1 second must be refused, and the
    // unchanged base must pass.
    ide::FileStamp base;
    base.device = 1;
    base.inode = 2;
    base.size = 3;
    base.mtimeNs = base.ctimeNs = 100 * kSecond;
    base.lookedNs = 103 * kSecond;
    // An edit gets both stamps. Changing now alone plays a file that differs from the loaded one;
    // changing both alike leaves the stamps equal, so that only the settling rule can refuse them.
    // The time of last status change moves even when a program sets the write time back, which is
    // why ctimeNs counts beside mtimeNs.
    const struct {
        const char* what;
        std::function<void(ide::FileStamp& loaded, ide::FileStamp& now)> edit;
        bool same;
    } cases[] = {
        {"nothing changed", [](auto&, auto&) {}, true},
        {"times exactly the margin before the look",
         [](auto& l, auto& n) { l.lookedNs = n.lookedNs = l.ctimeNs + ide::kSettledNs; }, true},
        {"another file in its place", [](auto&, auto& n) { n.inode = 9; }, false},
        {"another device", [](auto&, auto& n) { n.device = 9; }, false},
        {"another size", [](auto&, auto& n) { n.size = 4; }, false},
        {"written since", [](auto&, auto& n) { n.mtimeNs += 1; }, false},
        {"its times set back since", [](auto&, auto& n) { n.ctimeNs += 1; }, false},
        // The file system's clock may not have ticked between a change and the look.
        {"written just before the look",
         [](auto& l, auto& n) { l.mtimeNs = n.mtimeNs = l.lookedNs - kSecond; }, false},
        {"changed just before the look",
         [](auto& l, auto& n) { l.ctimeNs = n.ctimeNs = l.lookedNs - kSecond; }, false},
        {"times after the look (clocks apart)",
         [](auto& l, auto& n) { l.ctimeNs = n.ctimeNs = l.lookedNs + kSecond; }, false},
        {"never looked at (saved since)", [](auto& l, auto&) { l = ide::FileStamp{}; }, false},
    };
    for (const auto& c : cases) {
        // Fresh copies for each case, so that no edit carries over into the next.
        ide::FileStamp loaded = base, now = base;
        c.edit(loaded, now);
        EXPECT_EQ(ide::SameAsLoaded(loaded, now), c.same) << c.what;
    }
}

// Loads a module, edits it, lets something happen to its file and then saves. The save goes
// through when the bytes on disk are still those that were loaded, even if the stamp differs, and
// is refused with error 75 when they are not, or when the file is gone or read-only.
TEST(IdeFiles, AFileChangedSinceLoadingIsNeverOverwrittenWhateverTheChangeKept) {
    const std::string bytes = "Attribute VB_Name = \"m\"\r\nSub A()\r\nEnd Sub\r\n";
    std::string sameSize = bytes;
    // One letter changes its case, so the size stays the same and just the bytes can tell.
    sameSize[sameSize.find("Sub A")] = 's';
    // Writes `text` keeping the file's times, as a careful program does.
    auto keepingTimes = [](const fs::path& path, const std::string& text) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        std::ofstream(path, std::ios::binary) << text;
        // Restores the access and write times. Doing so sets the status change time to the
        // present, and no call here can put that back.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    struct Case {
        const char* what;
        bool settled; // loaded long after it was written, so that its stamp vouches for it
        std::function<void(const fs::path&)> meddle;
        std::string refusal; // "" when the save writes
    };
    // Two cases make the same change and differ in when the file was written. In the settled one
    // the stamp shows the change; in the fresh one the times may be too coarse to show it, so the
    // bytes have to be compared. The touched file and the copied one are the reverse: their stamps
    // differ but their bytes do not, and the save must write.
    const std::vector<Case> cases = {
        {"untouched", true, [](const fs::path&) {}, ""},
        {"the same size and times", true, [&](const fs::path& f) { keepingTimes(f, sameSize); },
         "the file was changed on disk since it was loaded"},
        {"just written: the same size and times", false,
         [&](const fs::path& f) { keepingTimes(f, sameSize); },
         "the file was changed on disk since it was loaded"},
        {"touched, the bytes kept", true,
         [](const fs::path& f) { fs::last_write_time(f, fs::file_time_type::clock::now()); }, ""},
        {"replaced by a copy of itself", true,
         [&](const fs::path& f) {
             // Renaming the copy over the file gives the path another inode while its contents
             // stay the same.
             std::ofstream(f.string() + ".new", std::ios::binary) << bytes;
             fs::rename(f.string() + ".new", f);
         },
         ""},
        {"removed", true, [](const fs::path& f) { fs::remove(f); }, "the file is gone since it was loaded"},
        {"made read-only", true,
         [](const fs::path& f) { fs::permissions(f, fs::perms::owner_write, fs::perm_options::remove); },
         "the file is read-only"},
    };
    TempFolder folder;
    std::vector<fs::path> paths(cases.size());
    auto write = [&](bool settled) {
        for (size_t i = 0; i < cases.size(); ++i)
            if (cases[i].settled == settled) paths[i] = folder.Write("m" + std::to_string(i) + ".bas", bytes);
    };
    // One wait for all: times settle only with the clock.
    write(true);
    // Waits slightly longer than the margin, so that the files written above have settled when
    // they are loaded.
    std::this_thread::sleep_for(std::chrono::nanoseconds(ide::kSettledNs) + std::chrono::milliseconds(100));
    // Written after the wait, so that these files are still fresh when they are loaded.
    write(false);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ide::Ide ide;
        ide::ComponentImpl& m = ide::Ide::Impl(ide.LoadFiles({paths[i]}).VBComponents().Item(1));
        // Without an edit there would be nothing to save, and the save would prove nothing.
        m.CodeModule()->InsertLines(2, "Option Explicit");
        c.meddle(paths[i]);
        // What the disk holds after the meddling. A refused save has to leave exactly this; for a
        // removed file that means it is not created again.
        const std::string theirs = fs::exists(paths[i]) ? ReadAll(paths[i]) : "";
        const auto error = ErrorOf([&] { m.Save(); });
        if (c.refusal.empty()) {
            EXPECT_EQ(error.number, 0) << c.what << ": " << error.description;
            EXPECT_EQ(ReadAll(paths[i]), m.TextToSave()) << c.what;
            continue;
        }
        EXPECT_EQ(error.number, 75) << c.what;
        EXPECT_NE(error.description.find(paths[i].string() + ": " + c.refusal), std::string::npos)
            << c.what << ": " << error.description;
        EXPECT_EQ(fs::exists(paths[i]) ? ReadAll(paths[i]) : "", theirs) << c.what;
    }
}

// A module keeps only a print of its file's bytes; the print tells them from
// any other text and counts their lines as the messages do.
TEST(IdeFiles, TextPrintTellsTheBytesAndCountsTheirLines) {
    // Long texts too, whose line ends fall on either side of the blocks the count goes by.
    const std::string a63(63, 'a'), a64(64, 'a');
    // An empty text has no lines, and a last line without a line end still counts. CR, LF and CRLF
    // each end one line, so "a\r\r\nb\n" has three. In the case of 63 letters and a CRLF, the CR
    // is byte 64 and the LF byte 65: the pair lies across a boundary and must count once.
    const struct {
        std::string text;
        size_t lines;
    } cases[] = {{"", 0},
                 {"a", 1},
                 {"a\r\n", 1},
                 {"a\r\nb", 2},
                 {"\n\n", 2},
                 {"a\rb", 2},
                 {"a\rb\r", 2},
                 {"a\r\r\nb\n", 3},
                 {a63 + "\r\n" + a64 + "\r\n", 2},
                 {a63 + "\r" + a64 + "\r\n" + a63 + "\n" + a63, 4},
                 {a64 + a63 + "\r\n\r" + a64 + "\r", 3},
                 {a64 + a64 + "\r", 1}};
    for (const auto& c : cases) {
        const ide::TextPrint print = ide::TextPrint::Of(c.text);
        EXPECT_EQ(print.lines, c.lines) << c.text;
        EXPECT_TRUE(print.Matches(c.text)) << c.text;
        // Split, the text is those lines, each with its line end.
        const std::vector<ide::RawLine> split = ide::SplitRaw(c.text);
        EXPECT_EQ(split.size(), c.lines) << c.text;
        std::string joined;
        for (const ide::RawLine& line : split)
            joined.append(line.text).append(ide::EolText(line.eol));
        // Putting the split lines together again gives the text back, so no line end was lost or
        // turned into another.
        EXPECT_EQ(joined, c.text);
    }
    const ide::TextPrint print = ide::TextPrint::Of("Attribute VB_Name = \"m\"\r\nDim a\r\n");
    // The first differs in one letter at the same length and number of lines, so neither would be
    // enough to tell it apart. The others have a shorter line end, one more blank line and no
    // text.
    for (const char* other :
         {"Attribute VB_Name = \"m\"\r\nDim b\r\n", "Attribute VB_Name = \"m\"\r\nDim a\n",
          "Attribute VB_Name = \"m\"\r\nDim a\r\n\r\n", ""})
        EXPECT_FALSE(print.Matches(other)) << other;
}

// A set of files with something wrong in it, the one to load, and the part of the error's
// description that names the trouble.
struct BadInput {
    const char* name;
    std::map<std::string, std::string> files;
    std::string load;     // the file to load
    std::string mentions; // in the error's description
};

TEST(IdeFiles, BadInputFailsClearlyAndLoadsNothing) {
    const std::string ok = "Attribute VB_Name = \"m\"\r\n";
    const std::vector<BadInput> cases = {
        {"malformed line",
         {{"p.vbp", "Type=Exe\r\nModule=m; m.bas\r\nthis is no entry\r\n"}, {"m.bas", ok}},
         "p.vbp",
         "p.vbp:3: not a Key=Value line"},
        {"a name line that names no module",
         {{"p.vbp", "Type=Exe\r\nModule=m; m.bas\r\n"}, {"m.bas", "Attribute VB_Name = \"m\r\n"}},
         "p.vbp",
         "m.bas:1: the module name in Attribute VB_Name has no closing quote"},
        {"designer never ends",
         {{"f.frm", "VERSION 5.00\r\nBegin VB.Form f \r\n   Begin VB.Label l \r\n   End\r\n"}},
         "f.frm",
         "f.frm:2: the designer block that starts here never ends"},
        {"unknown kind", {{"m.txt", ok}}, "m.txt", "m.txt: not a VB6 module file"},
        // Modules are read all at once; the failure named is the first in the project's order.
        {"first of several failures",
         {{"p.vbp",
           "Type=Exe\r\nModule=m; m.bas\r\nModule=a; a.bas\r\nModule=b; b.bas\r\nModule=m2; m2.bas\r\n"},
          {"m.bas", ok},
          {"a.bas", "Attribute VB_Name = \"a\"\r\n"},
          {"b.bas", "Attribute VB_Name = \r\n"},
          {"m2.bas", std::string("\0", 1)}},
         "p.vbp",
         "p.vbp:4: "},
        // A second module of a name is left out, not refused: the bad file after it fails the load.
        {"a name twice before a bad file",
         {{"p.vbp", "Type=Exe\r\nModule=m; m.bas\r\nModule=m; again.bas\r\nModule=b; b.bas\r\n"},
          {"m.bas", ok},
          {"again.bas", ok},
          {"b.bas", "Attribute VB_Name = \"b c\"\r\n"}},
         "p.vbp",
         "p.vbp:4: "},
        {"missing project", {}, "none.vbp", "none.vbp: file not found"},
    };
    // Read one after another, and by several threads at once.
    for (const int readers : {1, 4})
        for (const auto& c : cases) {
            TempFolder folder;
            for (const auto& [name, bytes] : c.files)
                folder.Write(name, bytes);
            ide::Ide ide;
            ide.ReadWith(readers);
            const fs::path path = folder.Path() / c.load;
            const auto error = ErrorOf([&] {
                // Project files and module files have different entry points, so the extension
                // picks the one to test; the .txt file goes to LoadFiles and is refused there.
                if (path.extension() == ".vbp")
                    ide.Load(path);
                else
                    ide.LoadFiles({path});
            });
            EXPECT_NE(error.number, 0) << c.name;
            EXPECT_NE(error.description.find(c.mentions), std::string::npos)
                << c.name << ": " << error.description;
            // A failed load leaves no project behind, not even one with the modules that had been
            // read without trouble.
            EXPECT_EQ(ide.VBProjects().Count(), 0) << c.name;
            EXPECT_EQ(ide.ActiveVBProject(), nullptr) << c.name;
        }
    // Root may read a file whatever its permission bits say, so the load would succeed and the
    // check would fail.
    if (::geteuid() != 0) {
        TempFolder folder;
        const fs::path path = folder.Write("m.bas", ok);
        fs::permissions(path, fs::perms::none);
        ide::Ide ide;
        const auto error = ErrorOf([&] { ide.LoadFiles({path}); });
        EXPECT_EQ(error.number, 75);
        EXPECT_NE(error.description.find(path.string()), std::string::npos);
    }
}

// Module files read by several threads at once load as read one after another:
// the same modules in the same order with the same code, and the same warnings
// and files left out, in the order the project names them.
TEST(IdeFiles, ModulesReadAtOnceLoadAsReadOneAfterAnother) {
    TempFolder folder;
    std::string vbp = "Type=Exe\r\n";
    for (int i = 0; i < 12; ++i) {
        // m0, m3, m6 and m9 get no name line, which gives four warnings. m0, m4 and m8 get the
        // body with a tab.
        const std::string name = "m" + std::to_string(i);
        // Every third has no name line (a warning), every fourth a tab to expand; m5 is named twice.
        const std::string nameLine = i % 3 == 0 ? "" : "Attribute VB_Name = \"" + name + "\"\r\n";
        const std::string body =
            i % 4 == 0 ? "Sub A()\r\n\tA = " + name + "\r\nEnd Sub\r\n" : "Sub B()\r\nEnd Sub\r\n";
        folder.Write(name + ".bas", nameLine + body);
        vbp += "Module=" + name + "; " + name + ".bas\r\n";
        if (i == 5) vbp += "Module=m5; m5.bas\r\n";
    }
    const fs::path project = folder.Write("p.vbp", vbp);
    // Puts the warnings, then the files left out, then the modules with their code into one list,
    // so that a single comparison covers contents and order.
    auto load = [&](int readers) {
        ide::Ide ide;
        ide.ReadWith(readers);
        ide.Load(project);
        std::vector<std::string> seen = ide.LoadWarnings();
        for (const ide::LeftOutFile& left : ide.LeftOutFiles())
            seen.push_back(left.Message());
        vbide::VBComponents& components = ide.ActiveVBProject()->VBComponents();
        for (int32_t i = 1; i <= components.Count(); ++i) {
            vbide::CodeModule& code = *components.Item(i).CodeModule();
            seen.push_back(components.Item(i).Name() + ": " + code.Lines(1, code.CountOfLines()));
        }
        return seen;
    };
    const std::vector<std::string> alone = load(1);
    // Four warnings, one file left out for the repeated m5 line, and twelve modules. This keeps
    // the comparisons below from passing on lists that are equally short of something.
    EXPECT_EQ(alone.size(), 4u + 1u + 12u);
    EXPECT_EQ(load(4), alone);
    // More readers than there are modules, so some have nothing to do.
    EXPECT_EQ(load(32), alone);
}

// Shared projects often name files that are not there. A missing module is left
// out and listed with the line that names it; a missing file that holds no
// code is not needed at all; the rest loads.
TEST(IdeFiles, MissingFilesAProjectNamesAreLeftOut) {
    TempFolder folder;
    folder.Write("p/m.bas", "Attribute VB_Name = \"m\"\r\nSub A()\r\nEnd Sub\r\n");
    // The module calls itself M, which is the same name as m when case is ignored, though the
    // project file calls it modCopy.
    folder.Write("p/copy.bas", "Attribute VB_Name = \"M\"\r\nSub B()\r\nEnd Sub\r\n");
    folder.Write("p/p.vbp",
                 "Type=Exe\r\nModule=m; M.BAS\r\nClass=x; ..\\..\\EXITST~1\\PROJEC~2\\x.cls\r\n"
                 "RelatedDoc=..\\doc\\readme.txt\r\nResFile32=\"app.res\"\r\nForm=gone.frm\r\nName=\"P\"\r\n"
                 "Module=modCopy; copy.bas\r\nModule=m; m.bas\r\n");
    const fs::path group =
        folder.Write("g.vbg", "VBGROUP 5.0\r\nStartupProject=p\\p.vbp\r\nProject=q\\q.vbp\r\n");
    // The group names a project that exists and one that does not; the first must load and become
    // the active one.
    ide::Ide ide;
    ide.Load(group);
    ASSERT_EQ(ide.VBProjects().Count(), 1);
    EXPECT_EQ(ide.ActiveVBProject()->Name(), "P");
    ASSERT_EQ(ide.ActiveVBProject()->VBComponents().Count(), 1);
    EXPECT_EQ(ide.ActiveVBProject()->VBComponents().Item(1).Name(), "m");
    std::vector<std::string> messages;
    for (const ide::LeftOutFile& missing : ide.LeftOutFiles())
        messages.push_back(missing.Message());
    const fs::path vbp = folder.Path() / "p/p.vbp";
    // The messages of the project come first, in the order of its lines, then that of the group.
    // Paths not found are given as the project file spells them, while the module that came first
    // is named by its path on disk.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            vbp.string() + ":3: module file not found: ..\\..\\EXITST~1\\PROJEC~2\\x.cls",
                            vbp.string() + ":6: module file not found: gone.frm",
                            vbp.string() + ":8: module file copy.bas: its module is named M, as " +
                                (folder.Path() / "p/m.bas").string() + "'s is",
                            vbp.string() + ":9: module file m.bas: the project names this file already",
                            group.string() + ":3: project file not found: q\\q.vbp"}));
}

// The startup project stands second in the group, so taking the first project as the active one
// would fail here.
TEST(IdeFiles, GroupLoadsEveryProjectAndStartsWithItsStartupProject) {
    TempFolder folder;
    folder.Write("a/a.vbp", "Type=Exe\r\nName=\"A\"\r\n");
    folder.Write("b/b.vbp", "Type=Control\r\nName=\"B\"\r\n");
    const fs::path group =
        folder.Write("g.vbg", "VBGROUP 5.0\r\nProject=a\\A.vbp\r\nStartupProject=B\\b.vbp\r\n");
    ide::Ide ide;
    ide.Load(group);
    ASSERT_EQ(ide.VBProjects().Count(), 2);
    EXPECT_EQ(ide.VBProjects().Item(2).Type(), prj::ActiveXControl);
    EXPECT_EQ(ide.ActiveVBProject()->Name(), "B");
    // Asking by name, without regard to case, and by number must lead to the same object, not to
    // two equal ones.
    EXPECT_EQ(&ide.VBProjects().Item("a"), &ide.VBProjects().Item(1));
    EXPECT_EQ(ErrorOf([&] { ide.VBProjects().Item("C"); }).number, 9);
    // Projects are numbered from 1, so with two loaded, 3 is out of range and fails with the same
    // error as an unknown name.
    EXPECT_EQ(ErrorOf([&] { ide.VBProjects().Item(3); }).number, 9);
}

} // namespace
