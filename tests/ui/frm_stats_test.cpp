#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ide/ide.h"
#include "test_support.h"
#include "ui/controls/controls.h"
#include "ui/frm_stats.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Items count from 1, and so do the sub-items, where SubItem(1) is the second column. A list of
// seven columns thus gives the item text followed by SubItem(1) to SubItem(6).
Rows RowsOf(const ui::ListView& list) {
    Rows rows;
    for (int32_t i = 1; i <= list.ItemCount(); ++i) {
        std::vector<std::string> row{list.Item(i).Text()};
        for (int32_t c = 1; c < list.ColumnCount(); ++c)
            row.push_back(list.Item(i).SubItem(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The break goes between lines and not after the last one: {"a", "b"} gives "a\r\nb". A module
// built from it therefore has as many lines as the list has entries.
std::string Join(std::initializer_list<const char*> lines) {
    std::string out;
    bool first = true;
    for (const char* line : lines) {
        if (!first) out += "\r\n";
        first = false;
        out += line;
    }
    return out;
}

// Option Explicit; a blank line; an apostrophe comment; a Rem comment; a Sub
// with a code line that carries a comment.
const std::string kSevenLines = Join(
    {"Option Explicit", "", "' what Main does", "Rem and why", "Sub Main()", "    x = 1 ' one", "End Sub"});

// The main window as the statistics window sees it: the chosen project and the module rows.
struct MainWindow : ui::Form {
    // The two controls are created by their member initialisers, which run before this body, so it
    // can already use them.
    MainWindow() : ui::Form("frmMain") {
        lvModules.AddColumn("Module name");
        cboProjects.SetStyle(2);
    }
    // Clears both lists first, so the names given here are the only ones the statistics window
    // finds. The names are not checked against the IDE, which lets a test list a module that does
    // not exist.
    void Choose(const std::string& project, std::initializer_list<const char*> modules) {
        cboProjects.Clear();
        cboProjects.AddItem(project);
        cboProjects.SetListIndex(0);
        lvModules.ClearItems();
        for (const char* m : modules)
            lvModules.AddItem(m);
    }
    ui::ComboBox& cboProjects = Add<ui::ComboBox>("cboProjects");
    ui::ListView& lvModules = Add<ui::ListView>("lvModules");
};

class FrmStatsTest : public qztest::AddInTest {
protected:
    // The screen is shared by all tests, so it is reset before the test and again after it. The
    // members exist by the time this body runs, so g_VBInst gets the address of a live object.
    FrmStatsTest() {
        ui::ResetScreen();
        g_VBInst = &ide;
    }
    ~FrmStatsTest() override { ui::ResetScreen(); }

    vbide::VBComponent& Module(const std::string& name, const std::string& code,
                               int32_t type = vbide::ct::StdModule) {
        return ide.AddComponent(project, name, type, code);
    }

    // Opens the window as "&Details" does and lets `user` act while it is shown.
    void Open(const std::function<void(frmStats&)>& user) {
        // The callback runs inside ShowFor, while the window is up, so the driver has to exist
        // before that call. The cast to a reference throws if some other form is shown. A fatal
        // assertion in `user` ends only the callback.
        ui::ScopedModalDriver driver([&](ui::Form& shown) { user(dynamic_cast<frmStats&>(shown)); });
        frmStats::ShowFor(main, &ide);
    }

    // Finds a row by its text because sorting moves rows about; with equal texts the first one
    // wins.
    static ui::ListItem& RowNamed(ui::ListView& list, const std::string& text) {
        for (int32_t i = 1; i <= list.ItemCount(); ++i)
            if (list.Item(i).Text() == text) return list.Item(i);
        ADD_FAILURE() << "no row " << text;
        // The function has to return some row; the failure recorded above already marks the test
        // as failed.
        return list.Item(1);
    }

    // Members are built in the order they are declared, and the project is made by the IDE, so the
    // IDE must stay first.
    ide::Ide ide;
    vbide::VBProject& project = ide.AddProject("Project1");
    MainWindow main;
};

TEST_F(FrmStatsTest, ModuleRowsAndTotalsAreCountedAsSoonAsTheWindowIsShown) {
    Module("modMain", kSevenLines);
    Module("clsValue",
           Join({"Option Explicit", "Private m_v As Long", "' the value", "",
                 "Public Property Get Value() As Long", "    Value = m_v", "End Property", "",
                 "Public Property Let Value(ByVal v As Long)", "    m_v = v", "End Property", "' the end"}),
           vbide::ct::ClassModule);
    main.Choose("Project1", {"modMain", "clsValue"});
    // A copy of the code from before the count, compared at the end to show that counting changes
    // nothing in the module.
    const std::string before = project.VBComponents().Item("clsValue").CodeModule()->Lines(1, 12);

    // If the window were never shown, the callback and all its checks would be skipped without a
    // failure; this flag catches that.
    bool shown = false;
    Open([&](frmStats& stats) {
        shown = true;
        EXPECT_EQ(stats.Caption(), "Statistics for Project1");
        // After the name come routines, lines, declarations, blanks, comments and code. The last
        // four add up to the lines: modMain has 1 + 1 + 2 + 3 = 7 and clsValue 2 + 2 + 2 + 6 = 12,
        // which gives 19 in the totals row. A comment behind code, as in "x = 1 ' one", leaves its
        // line counted as code.
        EXPECT_EQ(RowsOf(stats.lvModules), (Rows{
                                               {" <Total> 2 modules", "2", "19", "3", "3", "4", "9"},
                                               {"modMain", "1", "7", "1", "1", "2", "3"},
                                               {"clsValue", "1", "12", "2", "2", "2", "6"},
                                           }));
        // The frame with the progress bar is hidden once the count is complete, while its label
        // keeps the last value.
        EXPECT_FALSE(stats.fraCont.Visible());
        EXPECT_EQ(stats.lblBack.Caption(), "100%");
        EXPECT_TRUE(stats.Enabled());
        EXPECT_TRUE(stats.cmdDetails.Enabled());
        EXPECT_EQ(ui::Screen().MousePointer(), ui::pointer::Default);
        EXPECT_TRUE(stats.TopMost());
        // Laid out from its design, centred on the screen: the design size is
        // the inside, and every button fits in it.
        EXPECT_EQ(stats.ScaleWidth(), 9330);
        EXPECT_EQ(stats.ScaleHeight(), 5910);
        EXPECT_EQ(stats.Left(), (ui::Screen().Width() - stats.Width()) / 2);
        for (const ui::CommandButton* button : {&stats.cmdClose, &stats.cmdDetails}) {
            EXPECT_LE(button->Left() + button->Width(), stats.ScaleWidth());
            EXPECT_LE(button->Top() + button->Height(), stats.ScaleHeight());
        }
        EXPECT_TRUE(stats.lvModules.FullRowSelect());
        EXPECT_TRUE(stats.lvRoutines.FullRowSelect());
        // Columns by ratio: 584 usable pixels shared 1.8 : 1 ... and 3 : 1 ...
        EXPECT_EQ(stats.lvModules.Column(1).Width(), 135 * 15);
        // Seven columns share 1.8 + 6 = 7.8 parts: 584 * 1.8 / 7.8 is 134.8, rounded to 135
        // pixels, and 584 / 7.8 is 74.9, rounded to 75. Each pixel is 15 twips.
        EXPECT_EQ(stats.lvModules.Column(7).Width(), 75 * 15);
        // Five columns share 3 + 4 = 7 parts: 584 * 3 / 7 is 250.3 and 584 / 7 is 83.4, giving 250
        // and 83 pixels.
        EXPECT_EQ(stats.lvRoutines.Column(1).Width(), 250 * 15);
        EXPECT_EQ(stats.lvRoutines.Column(5).Width(), 83 * 15);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(platform.box.shown.empty());
    EXPECT_EQ(project.VBComponents().Item("clsValue").CodeModule()->Lines(1, 12), before);
}

TEST_F(FrmStatsTest, RoutineDetailsOfTheChosenModule) {
    Module("modMain", kSevenLines);
    Module("clsValue",
           Join({"Option Explicit", "Private m_v As Long", "", "' the value",
                 "Public Property Get Value() As Long", "    Value = m_v", "End Property", "",
                 "Public Property Let Value(ByVal v As Long)", "    m_v = v", "End Property"}),
           vbide::ct::ClassModule);
    main.Choose("Project1", {"modMain", "clsValue"});

    Open([&](frmStats& stats) {
        ASSERT_TRUE(stats.lvModules.ClickItem(RowNamed(stats.lvModules, "clsValue")));
        ASSERT_TRUE(stats.cmdDetails.Click());
        EXPECT_EQ(RowsOf(stats.lvRoutines), (Rows{
                                                {"(Declarations)", "2", "0", "0", "2"},
                                                {"Value  (Let)", "4", "1", "0", "3"},
                                                {"Value  (Get)", "5", "1", "1", "3"},
                                            }));
        EXPECT_FALSE(stats.fraCont.Visible());
        EXPECT_EQ(RowNamed(stats.lvModules, "clsValue").SubItem(1), "1"); // the property counts once

        // Another module clears the list; a double click shows its routines.
        stats.lvModules.DblClickItem(RowNamed(stats.lvModules, "modMain"));
        EXPECT_EQ(RowsOf(stats.lvRoutines), (Rows{
                                                {"(Declarations)", "1", "0", "0", "1"},
                                                {"Main", "6", "1", "2", "3"},
                                            }));
        // A single click only selects: it empties the routine list of the module before and leaves
        // the filling to "&Details" or a double click.
        stats.lvModules.ClickItem(RowNamed(stats.lvModules, "clsValue"));
        EXPECT_EQ(stats.lvRoutines.ItemCount(), 0);
    });
}

TEST_F(FrmStatsTest, DetailsAreFilledOnceAndNeedARealModuleRow) {
    Module("modMain", kSevenLines);
    main.Choose("Project1", {"modMain"});

    Open([&](frmStats& stats) {
        // Nothing chosen, then the totals row: the same message.
        stats.cmdDetails.Click();
        stats.lvModules.ClickItem(stats.lvModules.Item(1));
        stats.cmdDetails.Click();
        // Fatal, because the next lines read the second message by its index.
        ASSERT_EQ(platform.box.shown.size(), 2u);
        EXPECT_EQ(platform.box.shown[1].text, "Select a module first.");
        EXPECT_EQ(platform.box.shown[1].style & platform::mb::Exclamation, platform::mb::Exclamation);
        EXPECT_EQ(stats.lvRoutines.ItemCount(), 0);

        // The totals row sorts like any other; a module row now first in the list still counts as a module.
        stats.lvModules.ClickColumn(1);
        ASSERT_EQ(stats.lvModules.Item(1).Text(), "modMain");
        stats.lvModules.ClickItem(stats.lvModules.Item(1));
        stats.cmdDetails.Click();
        ASSERT_EQ(stats.lvRoutines.ItemCount(), 2);
        EXPECT_EQ(platform.box.shown.size(), 2u);

        // Pressed again for the same module, the list is left as it is (here: sorted by name, descending).
        stats.lvRoutines.ClickColumn(1);
        ASSERT_EQ(stats.lvRoutines.Item(1).Text(), "Main");
        stats.cmdDetails.Click();
        EXPECT_EQ(stats.lvRoutines.Item(1).Text(), "Main");
        EXPECT_EQ(stats.lvRoutines.ItemCount(), 2);

        // Unmarked selection: the message again.
        stats.lvModules.Item(1).SetSelected(false);
        stats.cmdDetails.Click();
        EXPECT_EQ(platform.box.shown.size(), 3u);
    });
}

// The code is changed while the window is open, and the focus then leaves the module list and
// returns, which is the event that starts the count. The old figure of 7 lines must stay.
TEST_F(FrmStatsTest, CountingHappensOncePerWindow) {
    auto& component = Module("modMain", kSevenLines);
    main.Choose("Project1", {"modMain"});
    Open([&](frmStats& stats) {
        component.CodeModule()->InsertLines(1, "' added");
        stats.cmdDetails.SetFocus();
        stats.lvModules.SetFocus();
        EXPECT_EQ(stats.lvModules.Item(2).SubItem(2), "7");
    });
    // Closed and opened again: a fresh window counts afresh.
    Open([&](frmStats& stats) {
        // The inserted line is a comment, so the lines go from 7 to 8 and the comments in
        // SubItem(5) from 2 to 3.
        EXPECT_EQ(stats.lvModules.Item(2).SubItem(2), "8");
        EXPECT_EQ(stats.lvModules.Item(2).SubItem(5), "3");
        stats.PressEscape();
        EXPECT_FALSE(stats.Loaded());
    });
}

TEST_F(FrmStatsTest, AModuleWithoutRoutinesHasNoCode) {
    Module("modConst", Join({"Option Explicit", "Public Const kMax As Long = 10", "Dim m_x As Long", "",
                             "' nothing else"}));
    main.Choose("Project1", {"modConst"});
    Open([&](frmStats& stats) {
        // Row 0 is the totals row, so the module is row 1. Its 5 lines are 3 declarations, 1 blank
        // and 1 comment, and nothing is left over for code.
        EXPECT_EQ(RowsOf(stats.lvModules)[1],
                  (std::vector<std::string>{"modConst", "0", "5", "3", "1", "1", "0"}));
    });
}

TEST_F(FrmStatsTest, BlankLastLinesCountAsBlank) {
    // The module ends with a blank line; the routine's block ends with one before the next routine.
    auto& component =
        Module("modTail",
               Join({"Option Explicit", "", "Sub A()", "    x = 1", "End Sub", "", "Sub B()", "End Sub"}));
    vbide::CodeModule& cm = *component.CodeModule();
    cm.InsertLines(cm.CountOfLines() + 1, "");
    ASSERT_EQ(cm.CountOfLines(), 9);
    main.Choose("Project1", {"modTail"});
    Open([&](frmStats& stats) {
        EXPECT_EQ(RowsOf(stats.lvModules)[1],
                  (std::vector<std::string>{"modTail", "2", "9", "1", "3", "0", "5"}));
        stats.lvModules.ClickItem(stats.lvModules.Item(2));
        stats.cmdDetails.Click();
        EXPECT_EQ(RowsOf(stats.lvRoutines), (Rows{
                                                {"(Declarations)", "1", "0", "0", "1"},
                                                {"A", "4", "1", "0", "3"},
                                                {"B", "4", "2", "0", "2"},
                                            }));
    });
}

TEST_F(FrmStatsTest, LineClasses) {
    // A space and an underscore at the end of a line carry its class on to the next one, whatever
    // that line looks like: after "' a _" an empty line is a comment, and after "x = 1 + _" a line
    // with an apostrophe is code.
    const struct {
        const char* name;
        std::string code;
        int32_t comments, blanks;
    } cases[] = {
        {"comment chain", Join({"' one _", "two _", "three", "x = 1"}), 3, 0},
        {"code continues as code", Join({"x = 1 + _", "    2 ' still code", "' its own class"}), 1, 0},
        {"code continuation after a comment", Join({"' a", "x = _", "    2"}), 1, 0},
        {"Rem alone and in other cases", Join({"Rem", "rem x", "REM x", "Rem x", "   Rem indented"}), 2, 0},
        {"Remark is code", Join({"Remark = 1"}), 0, 0},
        {"blank lines, spaces only, and a blank last line", Join({"", "   ", "x = 1", "  "}), 0, 3},
        {"a blank line after a continued comment belongs to it", Join({"' a _", "", "b"}), 2, 0},
        {"comment after code", Join({"x = 1 ' note"}), 0, 0},
        {"underscore without a space", Join({"' a_", "b"}), 1, 0},
    };
    frmStats stats(main, &ide);
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets a module of its own under a new name, so no case sees the text of
        // another.
        vbide::CodeModule& cm = *Module("mod" + std::to_string(++n), c.code).CodeModule();
        // Starting at -1 shows that CountLines sets both results itself, even where the answer is
        // 0.
        int32_t comments = -1, blanks = -1;
        // The end line is not part of the range, hence the + 1 to include the last line; 2 to 2
        // below is therefore empty.
        stats.CountLines(cm, 1, cm.CountOfLines() + 1, comments, blanks);
        EXPECT_EQ(comments, c.comments) << c.name;
        EXPECT_EQ(blanks, c.blanks) << c.name;
        // A range that is empty counts nothing.
        stats.CountLines(cm, 2, 2, comments, blanks);
        EXPECT_EQ(comments + blanks, 0) << c.name;
    }
}

TEST_F(FrmStatsTest, AModuleTheIdeCannotFindStopsTheCountWhereItIs) {
    Module("modMain", kSevenLines);
    // modMain is listed again after the missing module to show that the count stops there instead
    // of skipping to the next name.
    main.Choose("Project1", {"modMain", "modGone", "modMain"});
    Open([&](frmStats& stats) {
        ASSERT_EQ(platform.box.shown.size(), 1u);
        const std::string& report = platform.box.shown[0].text;
        EXPECT_NE(report.find("frmStats.lvModules_GotFocus"), std::string::npos) << report;
        EXPECT_NE(report.find("frmStats.DoStats(3)"), std::string::npos) << report;
        // The totals hold what was counted before the stop. The first cell has no module count
        // yet, and neither the missing module nor the one after it has a row.
        EXPECT_EQ(RowsOf(stats.lvModules), (Rows{
                                               {" <Total>", "1", "7", "1", "1", "2", "3"},
                                               {"modMain", "1", "7", "1", "1", "2", "3"},
                                           }));
        // The progress frame is still showing because the count never reached its end, yet the
        // window and its button can be used again.
        EXPECT_TRUE(stats.fraCont.Visible());
        EXPECT_TRUE(stats.Enabled());
        EXPECT_TRUE(stats.cmdDetails.Enabled());
        // Not counted again in this window.
        stats.cmdClose.SetFocus();
        stats.lvModules.SetFocus();
        EXPECT_EQ(platform.box.shown.size(), 1u);
    });
}

TEST_F(FrmStatsTest, TheBarShowsTheShareDone) {
    frmStats stats(main, &ide);
    const struct {
        int32_t max, value;
        const char* text;
        int32_t slide;
    } cases[] = {{3, 0, "0%", 0},
                 {3, 1, "33%", 2145},
                 {3, 2, "66%", 4290},
                 {3, 3, "100%", 6435},
                 {4, 5, "125%", 8044}};
    // The text drops the fraction while the width is rounded: 2 of 3 is 66.7 %, shown as "66%",
    // and 5 of 4 gives 6435 * 1.25 = 8043.75, set as 8044. A value above the maximum is not cut
    // back, so the bar grows past its full width of 6435.
    for (const auto& c : cases) {
        stats.Progress1Max(c.max);
        stats.DoProgress(c.value);
        EXPECT_EQ(stats.lblBack.Caption(), c.text);
        EXPECT_EQ(stats.lblFront.Caption(), c.text);
        EXPECT_EQ(stats.fraSlide.Width(), c.slide) << c.text;
    }
    // A maximum of 0 leaves nothing to divide by. The error's source lists the procedures it
    // passed through, the outermost first, each with its argument.
    stats.Progress1Max(0);
    const auto err = qztest::ErrorOf([&] { stats.DoProgress(1); });
    EXPECT_EQ(err.number, vb::errnum::DivisionByZero);
    EXPECT_EQ(err.source, "frmStats.DoProgress(1):frmStats.Progress1Value(Let)(1):");
}

} // namespace
