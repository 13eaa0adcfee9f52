// Projects, components, designers, windows, command bars and their events.
#include "ide_fixture.h"

namespace {

using idetest::IdeTest;
using qztest::ErrorOf;
using namespace vbide;

TEST_F(IdeTest, ProjectsAndComponentsAnswerByIndexAndName) {
    EXPECT_EQ(ide.ActiveVBProject(), nullptr);
    VBProject& first = ide.AddProject("First");
    VBProject& control = ide.AddProject("Ctl", prj::ActiveXControl);
    EXPECT_EQ(ide.ActiveVBProject(), &first); // the first project added is the active one
    ide.SetActiveProject(&control);
    EXPECT_EQ(ide.ActiveVBProject(), &control);
    EXPECT_EQ(control.Type(), prj::ActiveXControl);
    EXPECT_EQ(&control.VBE(), &ide);
    // Project names are looked up without regard to case: ctl finds Ctl.
    EXPECT_EQ(&ide.VBProjects().Item("ctl"), &control);

    // Pairs each component type with whether it has a designer.
    const std::vector<std::pair<int32_t, bool>> types = {
        {ct::StdModule, false}, {ct::ClassModule, false},     {ct::VBForm, true},
        {ct::VBMDIForm, true},  {ct::PropPage, true},         {ct::UserControl, true},
        {ct::DocObject, true},  {ct::RelatedDocument, false}, {ct::ActiveXDesigner, true},
        {ct::ResFile, false}};
    for (auto [type, designer] : types) {
        // The text ends in a line feed, yet the module must count two lines: the last break adds
        // no empty one.
        VBComponent& c = ide.AddComponent(first, "C" + std::to_string(type), type, "Sub A()\nEnd Sub\n");
        EXPECT_EQ(c.Type(), type);
        EXPECT_EQ(c.Designer() != nullptr, designer) << type;
        EXPECT_EQ(c.FileCount(), 0);
        EXPECT_EQ(&c.Collection(), &first);
        // Resource files and related documents have a null CodeModule, which the checks after this
        // block would dereference.
        if (type == ct::ResFile || type == ct::RelatedDocument) {
            EXPECT_EQ(c.CodeModule(), nullptr) << type;
            continue;
        }
        ASSERT_NE(c.CodeModule(), nullptr);
        EXPECT_EQ(c.CodeModule()->Name(), c.Name());
        EXPECT_EQ(&c.CodeModule()->Parent(), &c);
        EXPECT_EQ(c.CodeModule()->CountOfLines(), 2);
    }
    VBComponents& components = first.VBComponents();
    EXPECT_EQ(components.Count(), 10);
    EXPECT_EQ(components.Item("c5").Type(), ct::VBForm);
    EXPECT_EQ(ErrorOf([&] { components.Item("nope"); }).number, 9);
    // Ten types gave one component each, so 11 is one past the end. FileNames(1) fails in the same
    // way because the file count is 0.
    EXPECT_EQ(ErrorOf([&] { components.Item(11); }).number, 9);
    EXPECT_EQ(ErrorOf([&] { components.Item(1).FileNames(1); }).number, 9);
}

TEST_F(IdeTest, DesignerListsItsControlsAndControlArrays) {
    VBProject& p = ide.AddProject("P");
    VBComponent& form = ide.AddComponent(p, "frmMain", ct::VBForm, "");
    // The same name with two indexes makes a control array, whose elements stay separate entries:
    // with the text box the form holds three controls.
    ide.AddControl(form, "VB.CommandButton", "cmdOp", 0);
    ide.AddControl(form, "VB.CommandButton", "cmdOp", 1);
    ide.AddControl(form, "VB.TextBox", "txtName");
    VBControls& controls = *form.Designer();
    EXPECT_EQ(controls.Count(), 3);
    // A name shared by an array gives its first element, index 0; the second is reached by
    // position.
    EXPECT_EQ(controls.Item("CMDOP").Property("Index"), "0");
    EXPECT_EQ(controls.Item(2).Property("index"), "1");
    EXPECT_EQ(controls.Item("txtName").ClassName(), "VB.TextBox");
    // This control was added without an index, so it has no Index property and the read fails with
    // 438.
    EXPECT_EQ(ErrorOf([&] { controls.Item("txtName").Property("Index"); }).number, 438);
    EXPECT_EQ(ErrorOf([&] { controls.Item("lblNone"); }).number, 9);
    VBComponent& module = ide.AddComponent(p, "modA", ct::StdModule, "");
    // A standard module has no designer to put a control on.
    EXPECT_EQ(ErrorOf([&] { ide.AddControl(module, "VB.Label", "l"); }).number, 438);
}

TEST_F(IdeTest, WindowsCloseAsTheirKindDoes) {
    Windows& windows = ide.Windows();
    const int32_t tools = windows.Count();
    CodeModule& m = Module({"Sub A()", "End Sub"});
    ide.SetActiveCodePane(&m);
    ide.OpenDesigner(m.Parent());
    ASSERT_EQ(windows.Count(), tools + 2);
    // Close from a snapshot, as "Close Windows" does.
    std::vector<Window*> all;
    // Closing takes code and designer windows out of the collection, so closing while counting
    // through it would skip some.
    for (int32_t i = 1; i <= windows.Count(); ++i)
        all.push_back(&windows.Item(i));
    for (Window* w : all)
        w->Close();
    EXPECT_EQ(windows.Count(), tools);
    // The windows that remain are the ones counted at the start: closing hides them but keeps them
    // in the list, and the main window even stays visible.
    for (int32_t i = 1; i <= windows.Count(); ++i) {
        Window& w = windows.Item(i);
        EXPECT_EQ(w.Visible(), w.Type() == wt::MainWindow) << w.Caption();
    }
    EXPECT_EQ(ide.ActiveCodePane(), nullptr);
    // A window can be made to refuse.
    ide::WindowImpl& code = static_cast<ide::WindowImpl&>(m.CodePane().Window());
    code.RefuseClose(5, "Cannot close now");
    const auto error = ErrorOf([&] { code.Close(); });
    EXPECT_EQ(error.number, 5);
    EXPECT_EQ(error.description, "Cannot close now");
    EXPECT_TRUE(code.Visible());
    // Asking for the pane's window again put it back in the list, and the refused Close leaves it
    // there, hence tools + 1.
    EXPECT_EQ(windows.Count(), tools + 1);
    EXPECT_EQ(ErrorOf([&] { windows.Item(0); }).number, 9);
}

TEST_F(IdeTest, IdeBarsHoldTheirOwnControlsWithTheAnchors) {
    CommandBars& bars = ide.CommandBars();
    const std::vector<std::pair<const char*, int32_t>> anchors = {
        {"Code Window", 32805},
        {"Standard", 548},
        {"Project Window Form Folder", 222},
        {"Project Window Module/Class Folder", 222}};
    for (auto [name, id] : anchors) {
        CommandBarControls& controls = bars.Item(name).Controls();
        EXPECT_GT(controls.Count(), 2) << name;
        // Indexes start at 1, so 0 means the id was not found.
        int32_t at = 0;
        for (int32_t i = 1; i <= controls.Count(); ++i)
            if (controls.Item(i).Id() == id) at = i;
        EXPECT_GT(at, 1) << name; // there, and not first
        EXPECT_EQ(controls.Item(at).Index(), at);
    }
    EXPECT_EQ(bars.Item("menu bar").Name(), "Menu Bar");
    CommandBarControl& tools = bars.Item("Menu Bar").Controls().Item("&Tools");
    EXPECT_EQ(tools.Type(), cbt::Popup);
    EXPECT_GT(tools.Controls().Count(), 0);
    EXPECT_EQ(ErrorOf([&] { bars.Item("No Such Bar"); }).number, 5);
    EXPECT_EQ(ErrorOf([&] { bars.Item("Standard").Controls().Item(1).Controls(); }).number, 438);
}

TEST_F(IdeTest, AddedControlsTakeTheirPlaceAndTemporaryOnesVanish) {
    CommandBarControls& controls = ide.CommandBars().Item("Code Window").Controls();
    // Positions below are relative to the number of controls the bar starts with, so the test does
    // not depend on that number.
    const int32_t own = controls.Count();
    CommandBarControl& a = controls.Add(cbt::Button, 1, "code add", 5, true);
    EXPECT_EQ(a.Index(), 5);
    EXPECT_EQ(a.Id(), 1);
    EXPECT_EQ(a.Parameter(), "code add");
    a.SetCaption("&Add Error Handling");
    a.SetFaceId(59);
    EXPECT_EQ(&controls.Item("&add error handling"), &a);
    // Without a position a control goes to the end: with a inserted there are own + 1 controls, so
    // the popup gets own + 2.
    CommandBarControl& popup = controls.Add(cbt::Popup);
    EXPECT_EQ(popup.Index(), own + 2);
    CommandBarControl& inner = popup.Controls().Add(cbt::Button, 1, "tool", 0, true);
    CommandBarControl& kept = controls.Add(cbt::Button, 1, "keep", 0, false);
    CommandBarControl& copy = controls.Add(cbt::Button, 19); // a copy of the IDE's own "&Copy"
    EXPECT_EQ(copy.Caption(), "&Copy");
    EXPECT_EQ(copy.Id(), 19);
    // Four controls were added, so own + 4 is the last position. Inserting before own + 6 and
    // reading own + 5 both fail with 5, as does control type 4.
    EXPECT_EQ(ErrorOf([&] { controls.Add(cbt::Button, 1, "", own + 6); }).number, 5);
    EXPECT_EQ(ErrorOf([&] { controls.Add(4); }).number, 5);
    EXPECT_EQ(ErrorOf([&] { controls.Item(own + 5); }).number, 5);
    EXPECT_EQ(ErrorOf([&] { controls.Item("Missing"); }).number, 5);

    copy.Delete();
    EXPECT_EQ(controls.Count(), own + 3);
    // Closing the IDE removes the controls added as temporary: a on the bar and inner inside the
    // popup. The popup and kept remain, so kept moves up to own + 2.
    ide.Close();
    EXPECT_EQ(controls.Count(), own + 2);
    EXPECT_EQ(popup.Controls().Count(), 0);
    EXPECT_EQ(&controls.Item(own + 2), &kept);
    (void)inner;
}

TEST_F(IdeTest, ClicksReachTheSinksOfLiveSources) {
    CommandBarControl& button = ide.CommandBars().Item("Standard").Controls().Add(cbt::Button, 1, "tool");
    CommandBarControl& other = ide.CommandBars().Item("Standard").Controls().Add(cbt::Button, 1, "check");
    std::vector<std::string> heard;
    // The sink stays connected only while the returned object lives; the reset calls further down
    // end that.
    auto source = ide.Events().CommandBarEvents(button);
    source->OnClick([&](CommandBarControl& c, bool& handled, bool& cancel) {
        heard.push_back(c.Parameter() + (handled ? " handled" : "") + (cancel ? " cancel" : ""));
        handled = true;
    });
    auto second = ide.Events().CommandBarEvents(button);
    second->OnClick(
        [&](CommandBarControl&, bool& handled, bool&) { heard.push_back(handled ? "2 after" : "2"); });
    // The sinks run in the order they were connected and handled carries over: the first finds it
    // unset and sets it, so the second records "2 after". No source listens to other, so its click
    // adds nothing.
    ide.ClickControl(button);
    ide.ClickControl(other);
    EXPECT_EQ(heard, (std::vector<std::string>{"tool", "2 after"}));
    source.reset();
    second.reset();
    ide.ClickControl(button);
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
