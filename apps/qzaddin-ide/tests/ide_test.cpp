// The desktop IDE on the offscreen platform, driven as a person drives it:
// open the example project, right-click in a code window, click the add-in's
// buttons, undo, save, and load and unload the add-in in the manager.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "desktop/addin_manager.h"
#include "desktop/code_editor.h"
#include "desktop/code_window.h"
#include "desktop/command_bar_view.h"
#include "desktop/main_window.h"
#include "desktop/project_explorer.h"
#include "desktop/vb_syntax.h"
#include "forms/addin_windows.h"
#include "forms/tests/clicks.h"
#include "platform/services.h"
#include "qt_message_box.h"
#include "qt_services.h"
#include "qt_text.h"
#include "screen_forms.h"
#include "settings/settings.h"
#include "util/messages.h"

namespace fs = std::filesystem;
using desktop::CodeWindow;
using desktop::MainWindow;

namespace {

// Binary mode keeps the \r\n line ends, so two files compare byte for byte. A path that can't be
// opened reads as an empty string rather than as an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The actions of a menu, pop-ups opened, by caption.
QAction* FindAction(QMenu& menu, const QString& caption) {
    // The search goes depth first and takes the first match. Captions are compared with their
    // access marks, so "&Comment" is found and "Comment" is not.
    for (QAction* action : menu.actions()) {
        if (action->text() == caption) return action;
        // An entry's own caption is tested before its pop-up is entered, so a pop-up can itself be
        // the answer.
        if (QMenu* sub = action->menu())
            if (QAction* inner = FindAction(*sub, caption)) return inner;
    }
    // Null means no entry at any depth has the caption; callers check for it before they use the
    // action.
    return nullptr;
}

// Walks the same tree as FindAction but goes on after a match, so a button that was added twice
// counts as 2 where FindAction would hide the second.
int CountActions(QMenu& menu, const QString& caption) {
    int n = 0;
    for (QAction* action : menu.actions()) {
        if (action->text() == caption) ++n;
        if (QMenu* sub = action->menu()) n += CountActions(*sub, caption);
    }
    return n;
}

// Saves through the installed settings service, so a QtServices must exist. "1" puts the add-in's
// buttons straight into the menu, "0" groups them under one pop-up.
void SetMenuSetting(const char* value) {
    platform::Settings().Save(platform::App().exeName, AddIn::kSettingsSection, "menu", value);
}

} // namespace

// Each test builds its window with Start() or by hand, acts on it through widgets, signals and
// menus, and then compares the editor, the model and the files on disk. Message boxes can't wait
// for a person, so the hook set in initTestCase() records each one and clicks a button. What is
// shared between tests is the temporary folder, the settings and the add-in list file; init() and
// cleanup() reset the rest.
class IdeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by Start(); the test of stale temporaries works in a folder of its own and leaves this
    // alone.
    fs::path m_examples;
    // Holds one IDE at a time. A test that needs another main window resets this one first.
    std::unique_ptr<MainWindow> m_window;
    QStringList m_boxes;         // texts of the message boxes shown, each answered with its default button
    QList<QWidget*> m_boxOwners; // the window each box showed over
    // Taken from the front, one for each box. Access marks are dropped on both sides before
    // comparing, so "&Yes" and "Yes" name the same button.
    QStringList m_answers;       // captions of the buttons to click, box by box; then the default button

    // Clears the folder before copying, so a name can be used again by the next test or data row
    // without files left from the last. Different names live side by side, which lets a test
    // compare two copies.
    fs::path Fresh(const char* name) {
        const fs::path folder = fs::path(m_dir.path().toStdString()) / name;
        fs::remove_all(folder);
        fs::copy(QZ_SOURCE_DIR "/examples", folder, fs::copy_options::recursive);
        return folder;
    }

    // The main window on a fresh copy of the examples, the add-in loaded.
    MainWindow& Start(const char* menuSetting = "1") {
        // Saved before the add-in is loaded below, so that the load finds the setting already in
        // place.
        SetMenuSetting(menuSetting);
        m_examples = Fresh("examples");
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        const std::string failure = m_window->Open({(m_examples / "Example.vbp").string()});
        // qFatal and not QVERIFY: the check macros return without a value, which a function
        // returning a reference can't do, and going on without a project would only fail later and
        // less clearly.
        if (!failure.empty()) qFatal("%s", failure.c_str());
        if (!m_window->AddIns().Load(desktop::connect_mode::AfterStartup).empty())
            qFatal("the add-in did not load");
        // The load worked on the model; this brings the window up to date with it before the test
        // looks.
        m_window->SyncFromModel();
        return *m_window;
    }

    // Opens the code window by the explorer's double-click signal, which needs no mouse position.
    // The component must exist, as the result of Find is used unchecked.
    CodeWindow& Open(const char* component) {
        ide::ComponentImpl* found = m_window->Ide().Project(0).Components().Find(component);
        QTreeWidgetItem* item = m_window->Explorer().ItemOf(*found);
        emit m_window->Explorer().itemDoubleClicked(item, 0);
        CodeWindow* window = m_window->ActiveCodeWindow();
        // Comparing the module's address makes sure that the active window is the one asked for
        // and not one that was open before.
        if (!window || &window->Module() != found->Code()) qFatal("no code window for %s", component);
        return *window;
    }

    static QString EditorText(CodeWindow& window) { return window.Editor().toPlainText(); }
    // The module joins its lines with \r\n and the editor with \n, so the line ends are made alike
    // before the two texts are compared. Module lines count from 1.
    static QString ModuleText(CodeWindow& window) {
        vbide::CodeModule& m = window.Module();
        return qtservices::FromCp1252(m.Lines(1, m.CountOfLines()))
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    static void PutCursor(CodeWindow& window, int line, int column = 1) {
        QTextCursor cursor(window.Editor().document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column - 1);
        window.Editor().setTextCursor(cursor);
    }

    // Right-click in the window and click the menu's entry, as a person does.
    void ClickInMenu(CodeWindow& window, const QString& caption) {
        // The caller owns the menu. It stays alive until this function ends, so it outlasts the
        // events that are run below.
        std::unique_ptr<QMenu> menu(m_window->CodeWindowMenu(window));
        QAction* action = FindAction(*menu, caption);
        // A failure here leaves only this helper; the test that called it goes on, with the
        // failure recorded.
        QVERIFY2(action, qPrintable(caption));
        action->trigger();
        QCoreApplication::processEvents(); // the click runs once the menu has closed
    }

private slots:
    void initTestCase() {
        // Set once for the whole run. It captures this object, which main keeps alive until the
        // tests are over.
        qtservices::QtMessageBox::BeforeShow() = [this](QMessageBox& box) {
            // Both parts of the box go into one string, so a test can look for words in either
            // without knowing how the box splits them.
            m_boxes << box.text() +
                           (box.informativeText().isEmpty() ? QString() : u'\n' + box.informativeText());
            m_boxOwners << box.parentWidget();
            // With no answer queued the default button is clicked, so a test that expects no
            // question should also check m_boxes.
            QAbstractButton* answer = box.defaultButton();
            if (!m_answers.isEmpty()) {
                const QString caption = m_answers.takeFirst().remove(u'&');
                QStringList captions;
                for (QAbstractButton* button : box.buttons()) {
                    captions << button->text().remove(u'&');
                    if (captions.back() == caption) answer = button;
                }
                // Stops the run: clicking the default button instead would let the test go on
                // along a path it did not choose.
                if (!captions.contains(caption))
                    qFatal("no button %s among %s", qPrintable(caption), qPrintable(captions.join(", ")));
            }
            // The hook runs before the box does, so the click is queued and arrives once the box's
            // own event loop is turning. With the box as context, the timer dies with it if the
            // box goes first.
            QTimer::singleShot(0, &box, [answer] { answer->click(); });
        };
    }

    // Runs before each test and each data row, so answers that a failed test left unused can't be
    // given to the next one's boxes.
    void init() {
        m_answers.clear();
        m_boxes.clear();
        m_boxOwners.clear();
    }
    // Runs after a failed test too, so the old IDE is gone before the next one starts.
    void cleanup() { m_window.reset(); }

    void explorerListsTheProjectAndOpensCodeWindows() {
        MainWindow& window = Start();
        QTreeWidget& tree = window.Explorer();
        QCOMPARE(tree.topLevelItemCount(), 1);
        QTreeWidgetItem* project = tree.topLevelItem(0);
        QCOMPARE(project->text(0), QStringLiteral("Example (Example.vbp)"));
        QStringList folders;
        for (int i = 0; i < project->childCount(); ++i)
            folders << project->child(i)->text(0);
        // The list is compared whole, so the order of the folders counts as well as their names.
        QCOMPARE(folders, (QStringList{"Forms", "Modules", "Class Modules", "User Controls"}));

        CodeWindow& code = Open("frmMain");
        // As the IDE shows it: no designer block, no hidden attributes.
        QVERIFY(!EditorText(code).contains(QStringLiteral("Attribute ")));
        QVERIFY(!EditorText(code).contains(QStringLiteral("Begin VB.Form")));
        // The editor and the module hold the same lines, which is what lets the other tests use
        // one line number for both.
        QCOMPARE(EditorText(code), ModuleText(code));
        // Opening the window must also make its pane the active one in the model, which is where
        // an add-in looks for it.
        QCOMPARE(window.Ide().ActiveCodePane(), &code.Module().CodePane());
    }

    // A writer killed while saving left its temporary beside a module: opening
    // the project removes it, and leaves one whose writer still runs.
    void openingRemovesTemporariesOfKilledWriters() {
        const fs::path folder = Fresh("stale");
        // The name ends in the writer's process number. 999999999 is above the highest number
        // Linux gives out, so no running process can have it.
        const fs::path dead = folder / ".modMain.bas.qztmp-999999999";
        // This test's own process number, which is certain to be running while the project opens.
        const fs::path alive =
            folder / (".clsAccount.cls.qztmp-" + std::to_string(QCoreApplication::applicationPid()));
        // Each stream is a temporary object, closed at the end of its statement, so both files are
        // complete before the project is opened.
        std::ofstream(dead) << "half";
        std::ofstream(alive) << "half";
        m_window = std::make_unique<MainWindow>();
        QCOMPARE(m_window->Open({(folder / "Example.vbp").string()}), std::string());
        QVERIFY(!fs::exists(dead));
        QVERIFY(fs::exists(alive));
        QVERIFY(
            m_window->statusBar()->currentMessage().startsWith(QStringLiteral("Removed 1 temporary file ")));
    }

    void linesAreColouredAsVbColoursThem() {
        using desktop::SyntaxKind;
        // Three spans: If at 4, Then at 18, and the comment. The string, the names and the number
        // get none. If the apostrophe at 14 were taken for a comment, Then would be lost.
        const auto spans = desktop::ClassifyLine(u"    If s = \"it's\" Then x = 1 ' why _", false);
        QCOMPARE(spans.spans.size(), size_t(3));
        QCOMPARE(spans.spans[0].start, qsizetype(4));  // If
        QCOMPARE(spans.spans[1].start, qsizetype(18)); // Then, after a string holding an apostrophe
        QCOMPARE(spans.spans[2].kind, SyntaxKind::Comment);
        // The comment ends in a space and an underscore, so the next line belongs to it as well.
        QVERIFY(spans.commentGoesOn);
        // The second argument says that the line before left a comment open; the whole line is
        // then comment, whatever it holds.
        QCOMPARE(desktop::ClassifyLine(u"goes on here", true).spans[0].kind, SyntaxKind::Comment);
        // Rem begins a comment after a colon too, but only as a whole word: Remark in the next
        // check is an ordinary name.
        QCOMPARE(desktop::ClassifyLine(u"x = 1: Rem why", false).spans.back().kind, SyntaxKind::Comment);
        QVERIFY(desktop::ClassifyLine(u"Remark = 1", false).spans.empty());
        QVERIFY(desktop::ClassifyLine(u"Me.Print x", false).spans.size() == 1); // Me only

        MainWindow& window = Start();
        (void)window;
        CodeWindow& code = Open("modMain");
        code.Editor().ColourVisibleLines();
        // Reads the colour from the formats laid over the line's layout. A range of start 0 and
        // length 6 covers columns 1 to 6; a column in no range is plain text and gives black.
        auto colourAt = [&](int line, int column) {
            for (const QTextLayout::FormatRange& r :
                 code.Editor().document()->findBlockByNumber(line - 1).layout()->formats())
                if (column - 1 >= r.start && column - 1 < r.start + r.length)
                    return r.format.foreground().color();
            return QColor(Qt::black);
        };
        QCOMPARE(colourAt(1, 1), desktop::CodeEditor::KeywordColor()); // Option Explicit
        QCOMPARE(colourAt(3, 1), desktop::CodeEditor::CommentColor());
        QCOMPARE(colourAt(4, 10), QColor(Qt::black)); // m_cTotal

        // Far down a long module, reached by Ctrl+End: a comment going on over
        // two lines; then its first line stops going on.
        vbide::CodeModule& module = code.Module();
        QString filler;
        // 5000 lines put the end far outside the part of the module that was on screen when it was
        // first coloured.
        for (int i = 0; i < 5000; ++i)
            filler += QStringLiteral("x = %1\r\n").arg(i);
        // The last line has no line end, so it is the module's last: with last as its number, the
        // note fills last - 3 to last - 1 and "y = 1" is last.
        module.InsertLines(module.CountOfLines() + 1,
                           qtservices::ToCp1252(filler) +
                               "' a note _\r\nstill the note _\r\nends here\r\ny = 1");
        window.SyncFromModel();
        QTest::keyClick(&code.Editor(), Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const int last = module.CountOfLines();
        // This line looks like code by itself. It can only be coloured right if the open comment
        // is carried down from the line above.
        QCOMPARE(colourAt(last - 2, 1), desktop::CodeEditor::CommentColor());
        QCOMPARE(colourAt(last - 1, 1), desktop::CodeEditor::CommentColor());
        QCOMPARE(colourAt(last, 1), QColor(Qt::black));
        // Colouring is no change of the text: a letter typed next is a change of one character.
        int changed = -1;
        // Counts what the document reports for one key press: 1 added and 0 removed. A colouring
        // that rewrote the text or its formats would report more; -1 would mean no report at all.
        const QMetaObject::Connection watch =
            connect(code.Editor().document(), &QTextDocument::contentsChange, this,
                    [&](int, int removed, int added) { changed = removed + added; });
        QTest::keyClick(&code.Editor(), Qt::Key_Z);
        // The lambda refers to a local variable, so the connection must not outlive it, and the
        // edits below should not count.
        disconnect(watch);
        QCOMPARE(changed, 1);
        QCOMPARE(module.Lines(last, 1), std::string("y = 1z"));
        // Only the first line changes, by losing its underscore. The two lines under it must lose
        // their comment colour although their own text stays the same.
        module.ReplaceLine(last - 3, "' a note");
        window.SyncFromModel();
        code.Editor().ColourVisibleLines();
        QCOMPARE(colourAt(last - 3, 1), desktop::CodeEditor::CommentColor());
        QCOMPARE(colourAt(last - 2, 1), QColor(Qt::black));
        QCOMPARE(colourAt(last - 1, 1), QColor(Qt::black));
    }

    // The setting's value and whether it groups the buttons: "1" gives them one by one, "0" gives
    // a single pop-up.
    void contextMenuShowsTheAddInsButtons_data() {
        QTest::addColumn<QString>("menuSetting");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("individual") << "1" << false;
        QTest::newRow("grouped") << "0" << true;
    }
    void contextMenuShowsTheAddInsButtons() {
        QFETCH(QString, menuSetting);
        QFETCH(bool, grouped);
        MainWindow& window = Start(menuSetting.toLatin1().constData());
        std::unique_ptr<QMenu> menu(window.CodeWindowMenu(Open("modMain")));
        QAction* popup = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("&QZ Addin")) popup = action;
        // The pop-up must be there when grouped and absent when not. The check also guards the
        // loop below, which uses popup without testing it.
        QCOMPARE(popup != nullptr, grouped);
        const QStringList captions{"Add &Error Handling", "Add &Line Numbers", "&Tidy Routine",
                                   "Close &Windows", "&Comment"};
        for (const QString& caption : captions) {
            QAction* action = FindAction(grouped ? *popup->menu() : *menu, caption);
            QVERIFY2(action, qPrintable(caption));
            QVERIFY(!action->icon().isNull()); // our face image
        }
        // Separated into the groups the IDE has, the add-in's buttons in the group of "&Definition".
        QStringList shown;
        // Only the top level is listed, with "-" for a separator, so in the grouped case the
        // pop-up shows as one entry.
        for (QAction* action : menu->actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        const QString joined = shown.join(u',');
        // What comes after "&Definition," depends on the setting, so only the fixed start and the
        // fixed end of the menu are compared.
        QVERIFY2(
            joined.startsWith(QStringLiteral("Cu&t,&Copy,&Paste,-,List Properties/Methods,-,&Definition,")),
            qPrintable(joined));
        QVERIFY2(joined.endsWith(QStringLiteral(",Last Positio&n,-,&Object Browser,-,Add &Watch...,-,&Hide")),
                 qPrintable(joined));
        // The start checked above holds 2 separators and the end 3. A total of 5 therefore means
        // none stands between "&Definition" and "Last Positio&n", and the add-in's entries share
        // that group.
        QCOMPARE(shown.count(QStringLiteral("-")), 5);
        // Directly after "&Definition" (the anchor) when individual.
        if (!grouped) {
            const QList<QAction*> actions = menu->actions();
            for (int i = 0; i < actions.size(); ++i)
                if (actions[i]->text() == QStringLiteral("&Definition"))
                    QCOMPARE(actions[i + 1]->text(), QStringLiteral("Add &Error Handling"));
        }
    }

    // The code window's commands at the cursor: the window shows the change
    // at once, one Undo takes it back with the cursor, and Save writes what
    // the command-line tool writes for the same line.
    void codeWindowCommandsEditUndoAndSave_data() {
        // The menu's caption, the tool's name for the same command, and the routine of modMain it
        // is tried on.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("routine");
        QTest::newRow("error handling") << "Add &Error Handling"
                                        << "add-error-handling"
                                        << "Elapsed";
        QTest::newRow("line numbers") << "Add &Line Numbers"
                                      << "add-line-numbers"
                                      << "ErrorSave";
        QTest::newRow("tidy") << "&Tidy Routine"
                              << "tidy"
                              << "ErrorSave";
    }
    void codeWindowCommandsEditUndoAndSave() {
        QFETCH(QString, caption);
        QFETCH(QString, command);
        QFETCH(QString, routine);
        MainWindow& window = Start();
        CodeWindow& code = Open("modMain");
        ide::ComponentImpl& component = *window.Ide().Project(0).Components().Find("modMain");
        // The line after the routine's declaration, so the cursor is inside the routine and the
        // command knows which one is meant.
        const int line = code.Module().ProcBodyLine(routine.toStdString(), 0) + 1;
        if (command == "tidy") {
            // Spoil the indentation by typing, so that tidy has work to do.
            PutCursor(code, line);
            QTest::keyClicks(&code.Editor(), QStringLiteral("   "));
            // Typing reaches the module at once, without a call to SyncFromModel.
            QCOMPARE(EditorText(code), ModuleText(code));
        }
        PutCursor(code, line, 3);
        const QString before = EditorText(code);
        // True for tidy, because of the spaces just typed, and false for the other two. Undo has
        // to bring back this state and not simply "unchanged".
        const bool changedBefore = component.Changed();

        ClickInMenu(code, caption);
        // A box here would mean that the add-in refused or asked something; the hook would have
        // answered it unseen.
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(EditorText(code) != before);
        QCOMPARE(EditorText(code), ModuleText(code));
        // Tidy puts back the indentation the file has: the module is as loaded, and unmarked.
        const bool differs = command != "tidy";
        QCOMPARE(component.Changed(), differs);
        // The star in the explorer and the one in the title must both follow the component's own
        // state.
        QCOMPARE(window.Explorer().ItemOf(component)->text(0).endsWith(QStringLiteral(" *")), differs);
        QCOMPARE(window.windowTitle().endsWith(QStringLiteral(" *")), differs);

        window.Undo();
        QCOMPARE(EditorText(code), before);
        QCOMPARE(ModuleText(code), before);
        // The cursor returns to where it stood before the command: column 3 of the line, which is
        // position 2 in its block.
        QCOMPARE(code.Editor().textCursor().blockNumber() + 1, line);
        QCOMPARE(code.Editor().textCursor().positionInBlock(), 2);
        // For tidy, undo brings the typed spaces back, so the module counts as changed again.
        QCOMPARE(component.Changed(), changedBefore);
        // The command's result is needed once more, as the save below is compared with what the
        // tool writes.
        window.Redo();
        QVERIFY(EditorText(code) != before);
        QCOMPARE(EditorText(code), ModuleText(code));

        // The tool, on a copy as it was before the command, at the same line of the file.
        const fs::path cli = Fresh("cli");
        if (command == "tidy") {
            // Same typed spaces in the copy, through the IDE's own writer.
            ide::Ide other;
            other.Load(cli / "Example.vbp");
            vbide::CodeModule& m = *other.Project(0).Components().Find("modMain")->Code();
            // The same three spaces in front of the same line as were typed in the window, so both
            // sides start from equal text.
            m.ReplaceLine(line, "   " + m.Lines(line, 1));
            other.SaveAll();
        }
        QProcess tool;
        // The code window hides the attributes that the file holds, so its line numbers differ
        // from the file's. FileLineOf turns one into the other for the tool.
        tool.start(QStringLiteral(QZADDIN_BINARY),
                   {command, QStringLiteral("--line"), QString::number(component.FileLineOf(line)),
                    QString::fromStdString((cli / "modMain.bas").string())});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);

        QVERIFY(window.SaveProject());
        QVERIFY(!component.Changed());
        QVERIFY(!window.Explorer().ItemOf(component)->text(0).endsWith(QStringLiteral(" *")));
        // Compared as bytes, so line ends and the hidden parts of the file must match as well as
        // the visible code.
        QCOMPARE(ReadFile(m_examples / "modMain.bas"), ReadFile(cli / "modMain.bas"));
        // The form was not edited, so saving the project must leave its file exactly as it was.
        QCOMPARE(ReadFile(m_examples / "frmMain.frm"), ReadFile(QZ_SOURCE_DIR "/examples/frmMain.frm"));
    }

    void typingAndTheCursorFollowTheModelBothWays() {
        MainWindow& window = Start();
        CodeWindow& code = Open("modMain");
        vbide::CodePane& pane = code.Module().CodePane();
        PutCursor(code, 5, 1);
        QTest::keyClicks(&code.Editor(), QStringLiteral("Dim x"));
        QTest::keyClick(&code.Editor(), Qt::Key_Return);
        QCOMPARE(code.Module().Lines(5, 1), std::string("Dim x"));
        QCOMPARE(EditorText(code), ModuleText(code));
        int32_t sl, sc, el, ec;
        pane.GetSelection(sl, sc, el, ec);
        QCOMPARE(sl, 6);
        QCOMPARE(sc, 1);

        // The add-in's side: a selection and a top line set on the pane show in the editor.
        pane.SetSelection(30, 5, 30, 9);
        pane.SetTopLine(8);
        // Changes made on the pane reach the editor here; the way back, from the editor to the
        // pane, needs no such call.
        window.SyncFromModel();
        QCOMPARE(code.Editor().textCursor().blockNumber(), 29);
        QCOMPARE(code.Editor().textCursor().selectedText().size(), 4);
        // The pane's top line counts from 1 and the scroll bar from 0, so 8 shows as 7, and 3
        // below comes back as 4.
        QCOMPARE(code.Editor().verticalScrollBar()->value(), 7);
        // And scrolling shows on the pane.
        code.Editor().verticalScrollBar()->setValue(3);
        QCOMPARE(pane.TopLine(), 4);
        // A tab typed is the spaces to the next stop, as the module holds it.
        PutCursor(code, 1, 1);
        QTest::keyClick(&code.Editor(), Qt::Key_Tab);
        QCOMPARE(code.Module().Lines(1, 1), std::string("    Option Explicit"));
    }

    void procedureBoxListsTheMembersAndMovesTheCursor() {
        Start();
        CodeWindow& code = Open("modMain");
        QComboBox& procedures = code.ProcedureBox();
        // The popup is opened and closed first, so that the entries are read as a person would
        // find them.
        procedures.showPopup();
        procedures.hidePopup();
        QVERIFY(procedures.count() > 3);
        QCOMPARE(procedures.itemText(0), QStringLiteral("(Declarations)"));
        const int index = procedures.findText(QStringLiteral("ErrorRestore"));
        // findText gives -1 for no match, and 0 is "(Declarations)", so a procedure must be above
        // both.
        QVERIFY(index > 0);
        // The activated signal stands for a person's choice; setting the box's index from code
        // would not send it.
        emit procedures.activated(index);
        QCOMPARE(code.Editor().textCursor().blockNumber() + 1, code.Module().ProcBodyLine("ErrorRestore", 0));
        QCOMPARE(procedures.currentText(), QStringLiteral("ErrorRestore"));
        QCOMPARE(code.ObjectBox().currentText(), QStringLiteral("(General)"));

        // An event procedure sits under its object.
        CodeWindow& form = Open("frmMain");
        form.ObjectBox().showPopup();
        form.ObjectBox().hidePopup();
        QVERIFY(form.ObjectBox().findText(QStringLiteral("Form")) > 0);
    }

    void theAddInManagerLoadsAndUnloadsTheAddIn() {
        platform::Settings();
        MainWindow& window = Start();
        {
            // The inner block closes the file, so its text is on disk before a manager reads it.
            // It marks the add-in as not starting with the IDE although Start() has loaded it.
            std::ofstream list(desktop::AddInList::File());
            list << "[Add-Ins32]\r\nqzAddIn2.ErrorHandle=0\r\nOther.Connect=0\r\n";
        }
        CodeWindow& code = Open("modMain");
        // Builds a new menu for every count, so it shows the command bars as they are now. 0 means
        // unloaded, 1 loaded, 2 would mean that the buttons were added twice.
        auto buttons = [&] {
            std::unique_ptr<QMenu> menu(window.CodeWindowMenu(code));
            return CountActions(*menu, QStringLiteral("Add &Error Handling"));
        };
        QCOMPARE(buttons(), 1);
        // Each call opens a new manager, so its tick has to come from whether the add-in is really
        // loaded and not from an earlier dialog.
        auto apply = [&](bool loaded, bool startup) {
            desktop::AddInManager manager(window.AddIns(), &window);
            QCOMPARE(manager.List().topLevelItemCount(), 2);
            // Row 0 is the add-in, as it stands first in the list file written above.
            manager.List().setCurrentItem(manager.List().topLevelItem(0));
            QVERIFY(manager.LoadedBox().isChecked() == window.AddIns().Loaded());
            manager.LoadedBox().setChecked(loaded);
            manager.StartupBox().setChecked(startup);
            QCOMPARE(manager.Apply(), std::string());
            window.SyncFromModel();
        };
        apply(false, false);
        QCOMPARE(buttons(), 0);
        QVERIFY(!window.AddIns().Loaded());
        apply(true, true);
        QCOMPARE(buttons(), 1);
        apply(true, true); // loaded already: nothing doubles
        QCOMPARE(buttons(), 1);
        // The start-up tick is kept as =1 in the list file, where the next IDE looks for it.
        QVERIFY(ReadFile(desktop::AddInList::File()).find("qzAddIn2.ErrorHandle=1") != std::string::npos);

        // Marked for start-up: a new IDE connects it as it starts (one IDE to a process, as the add-in
        // expects).
        m_window.reset();
        MainWindow next;
        next.ConnectStartupAddIns();
        QVERIFY(next.AddIns().Loaded());
        // The list file outlives the window, so it is removed to keep later tests from finding
        // this one's entries.
        fs::remove(desktop::AddInList::File());
    }

    // The first start enters the add-in to load on startup; a later one keeps what the manager set.
    // The manager names it readably, its identifier beside.
    void theFirstStartLoadsTheAddInAndTheManagerNamesIt() {
        // An earlier test may have left a list; without one, the next call counts as a first
        // start.
        fs::remove(desktop::AddInList::File());
        desktop::AddInList::EnterOnFirstStart();
        {
            // The block ends this IDE before the later one is made, as two must not exist
            // together.
            MainWindow first;
            first.ConnectStartupAddIns();
            QVERIFY(first.AddIns().Loaded());
            desktop::AddInManager manager(first.AddIns(), &first);
            QTreeWidgetItem* row = manager.List().topLevelItem(0);
            QVERIFY(row);
            QCOMPARE(row->text(2), QStringLiteral("qzAddIn2.ErrorHandle"));
            QVERIFY(row->text(0).startsWith(QStringLiteral("QZ Addin")));
            // The row's columns are the readable name, the load state and the identifier. Both
            // words show because the add-in is marked for start-up and also loaded now.
            QCOMPARE(row->text(1), QStringLiteral("Startup / Loaded"));
            QLabel* description = manager.findChild<QLabel*>();
            QVERIFY(description && description->text().contains(QStringLiteral("error handling")));
        }
        {
            // Stands for a user who switched the start-up off in the manager.
            std::ofstream list(desktop::AddInList::File());
            list << "[Add-Ins32]\r\nqzAddIn2.ErrorHandle=0\r\n";
        }
        // The list exists by now, so this call must leave the 0 alone; otherwise the add-in would
        // come back at every start.
        desktop::AddInList::EnterOnFirstStart();
        MainWindow later;
        later.ConnectStartupAddIns();
        QVERIFY(!later.AddIns().Loaded());
        fs::remove(desktop::AddInList::File());
    }

    void aReadOnlyModuleGetsTheAddInsRefusal() {
        MainWindow& window = Start();
        (void)window;
        // Takes the write permission from the file only. The folder stays writable, so Fresh() can
        // still delete the copy later.
        fs::permissions(m_examples / "modMain.bas",
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        // Loaded again, so that the module knows its file is read-only (one IDE to a process).
        m_window.reset();
        m_window = std::make_unique<MainWindow>();
        QCOMPARE(m_window->Open({(m_examples / "Example.vbp").string()}), std::string());
        m_window->AddIns().Load(desktop::connect_mode::AfterStartup);
        m_window->SyncFromModel();
        CodeWindow& code = Open("modMain");
        const QString before = EditorText(code);
        PutCursor(code, code.Module().ProcBodyLine("ErrorSave", 0) + 1);
        ClickInMenu(code, QStringLiteral("Add &Error Handling"));
        // The whole list is compared: one box with the add-in's own message, and no second one.
        QCOMPARE(m_boxes, QStringList{qtservices::FromCp1252(AddIn::GetMessage(AddIn::msg::ReadOnlyModule))});
        QCOMPARE(EditorText(code), before);
    }

    // Another program wrote the module while it was being edited: saving asks
    // what to do, and each answer leaves one text in the code window and one on
    // disk, the window able to close.
    void aModuleChangedOnDiskIsOverwrittenReloadedOrSavedElsewhere_data() {
        // Each row gives the buttons to click in order, whether the save succeeds, and whose text
        // ends up on disk and in the window.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("onDisk"); // "mine", "theirs"
        QTest::addColumn<QString>("inWindow");
        // Two answers, as overwriting and reloading each ask for a confirmation. Saving elsewhere
        // and cancelling need just one.
        QTest::newRow("overwrite") << QStringList{"&Overwrite", "&Yes"} << true << "mine"
                                   << "mine";
        QTest::newRow("overwrite, then no") << QStringList{"&Overwrite", "&No"} << false << "theirs"
                                            << "mine";
        QTest::newRow("reload") << QStringList{"&Reload", "&Yes"} << true << "theirs"
                                << "theirs";
        QTest::newRow("save elsewhere") << QStringList{"Save &As..."} << true << "theirs"
                                        << "mine";
        QTest::newRow("cancel") << QStringList{"Cancel"} << false << "theirs"
                                << "mine";
    }
    void aModuleChangedOnDiskIsOverwrittenReloadedOrSavedElsewhere() {
        QFETCH(QStringList, answers);
        QFETCH(bool, saved);
        QFETCH(QString, onDisk);
        QFETCH(QString, inWindow);
        MainWindow& window = Start();
        CodeWindow& code = Open("modMain");
        ide::ComponentImpl& component = *window.Ide().Project(0).Components().Find("modMain");
        PutCursor(code, 2);
        QTest::keyClicks(&code.Editor(), QStringLiteral("' mine"));
        // Leaves "' mine" on a line of its own as an unsaved edit, before the file changes on
        // disk.
        QTest::keyClick(&code.Editor(), Qt::Key_Return);
        const fs::path file = m_examples / "modMain.bas";
        // Appended behind the IDE's back after the project was loaded. Binary mode writes the \r\n
        // as it stands.
        std::ofstream(file, std::ios::app | std::ios::binary) << "' theirs\r\n";
        const fs::path elsewhere = m_examples / "modMine.bas";
        // Takes the place of the file dialog. It refers to a local path, so it may be called only
        // while this test runs.
        window.askSavePath = [&](const QString&, const QString&, const QString&) {
            return QString::fromStdString(elsewhere.string());
        };

        m_answers = answers;
        QCOMPARE(window.SaveProject(), saved);
        QVERIFY(m_boxes[0].contains(QString::fromStdString(file.string()) + " was changed on disk"));
        // Every queued answer was used, so no expected question was left out.
        QVERIFY(m_answers.isEmpty());
        const std::string disk = ReadFile(file);
        // Each marker must be on disk exactly when the row says so. The two checks together rule
        // out a file with both texts mixed.
        QCOMPARE(disk.find("' mine") != std::string::npos, onDisk == "mine");
        QCOMPARE(disk.find("' theirs") != std::string::npos, onDisk == "theirs");
        QCOMPARE(EditorText(code).contains(QStringLiteral("' ") + inWindow), true);
        QCOMPARE(EditorText(code), ModuleText(code));
        // After a reload nothing is left to save, and after saving elsewhere the module belongs to
        // its new file, so both count as unchanged.
        QCOMPARE(component.Changed(), !saved);
        if (QTest::currentDataTag() == QStringLiteral("save elsewhere")) {
            QCOMPARE(component.SourcePath(), elsewhere);
            QVERIFY(ReadFile(elsewhere).find("' mine") != std::string::npos);
            const std::string project = ReadFile(m_examples / "Example.vbp");
            // The module sits beside the project file, so the project names it without a folder.
            QVERIFY(project.find("Module=modMain; modMine.bas\r\n") != std::string::npos);
            // A second model reads the project from disk, which shows that the new name was
            // written and not just held in memory.
            ide::Ide again;
            again.Load(m_examples / "Example.vbp");
            QCOMPARE(again.Project(0).Components().Find("modMain")->SourcePath().filename(),
                     fs::path("modMine.bas"));
        }
        // The edit is still pending after a cancelled save, so closing asks once more and needs
        // its own answer.
        if (!saved) {
            m_answers = QStringList{"&Discard"};
            m_boxes.clear();
        }
        QVERIFY(window.close());
        // Once saved the next save writes over the file we wrote without asking.
        if (saved) QCOMPARE(m_boxes.size(), answers.size());
    }

    // Save Project As writes the project file and the changed modules to the
    // new folder; the unchanged modules are named from there.
    void saveProjectAsWritesTheProjectAndItsChangedModulesElsewhere() {
        MainWindow& window = Start();
        CodeWindow& code = Open("modMain");
        PutCursor(code, 2);
        QTest::keyClicks(&code.Editor(), QStringLiteral("' mine"));
        QTest::keyClick(&code.Editor(), Qt::Key_Return);
        const fs::path folder = fs::path(m_dir.path().toStdString()) / "copy";
        fs::remove_all(folder);
        fs::create_directories(folder / "taken");
        // A file that is in the way, with text that is easy to recognise if it were overwritten.
        std::ofstream(folder / "taken" / "modMain.bas") << "someone's";
        fs::path target = folder / "taken" / "New.vbp";
        // The target is captured by reference, so changing the variable later sends the next
        // dialog to the new place. A dialog with another caption gets an empty path.
        window.askSavePath = [&](const QString& caption, const QString&, const QString&) {
            return caption == QStringLiteral("Save Project As") ? QString::fromStdString(target.string())
                                                                : QString();
        };
        vbide::CommandBarControl* saveAs = nullptr;
        vbide::CommandBarControls& file =
            window.Ide().CommandBars().Item("Menu Bar").Controls().Item("&File").Controls();
        // The model's collections count from 1 up to and including Count().
        for (int32_t i = 1; i <= file.Count(); ++i)
            if (file.Item(i).Caption() == "Save Project &As...") saveAs = &file.Item(i);
        QVERIFY(saveAs);

        // A module file of that name there already: refused, nothing written.
        window.Click(*saveAs);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes[0].contains(QString::fromStdString((folder / "taken" / "modMain.bas").string())));
        // The project file is missing too, so the clash was noticed before anything was written
        // and not halfway through.
        QVERIFY(!fs::exists(target));
        QCOMPARE(ReadFile(folder / "taken" / "modMain.bas"), std::string("someone's"));

        target = folder / "New.vbp";
        const std::string original = ReadFile(m_examples / "Example.vbp");
        window.Click(*saveAs);
        // The list was not cleared, so 1 still means the first refusal, and this second save
        // raised no box.
        QCOMPARE(m_boxes.size(), 1);
        ide::ComponentImpl& module = *window.Ide().Project(0).Components().Find("modMain");
        QVERIFY(!module.Changed());
        // The open project moves to the new place: later saves go there and no longer to the
        // examples.
        QCOMPARE(module.SourcePath(), folder / "modMain.bas");
        QCOMPARE(window.Ide().Project(0).FilePath(), target);
        QVERIFY(ReadFile(folder / "modMain.bas").find("' mine") != std::string::npos);
        // The edit went to the new folder only; the module and the project it came from keep their
        // bytes.
        QCOMPARE(ReadFile(m_examples / "modMain.bas"), ReadFile(QZ_SOURCE_DIR "/examples/modMain.bas"));
        QCOMPARE(ReadFile(m_examples / "Example.vbp"), original);
        const std::string project = ReadFile(target);
        QVERIFY(project.find("Module=modMain; modMain.bas\r\n") != std::string::npos);
        // The new folder "copy" lies beside "examples", so the path goes one level up and down
        // again, with the backslashes VB uses.
        QVERIFY(project.find("Form=..\\examples\\frmMain.frm\r\n") != std::string::npos);
        // Only the paths were rewritten: no line of the project file was lost or added.
        QCOMPARE(std::count(project.begin(), project.end(), '\n'),
                 std::count(original.begin(), original.end(), '\n'));
        // It loads as the same project, its changed module from the new place.
        ide::Ide again;
        again.Load(target);
        QCOMPARE(again.Project(0).Components().Count(), window.Ide().Project(0).Components().Count());
        // One path runs through "..", the other does not. Made canonical, both name the same file.
        QCOMPARE(fs::canonical(again.Project(0).Components().Find("frmMain")->SourcePath()),
                 fs::canonical(m_examples / "frmMain.frm"));
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("Example - ")));
    }

    // The exit prompt says which files it would write.
    void theExitPromptListsTheChangedFiles() {
        MainWindow& window = Start();
        CodeWindow& code = Open("modMain");
        PutCursor(code, 2);
        QTest::keyClicks(&code.Editor(), QStringLiteral("' mine"));
        m_answers = QStringList{"Cancel"};
        // Cancel must stop the close, so the window and its edit are still there for the second
        // attempt below.
        QVERIFY(!window.close());
        QCOMPARE(m_boxes.size(), 1);
        // The full path is given for the changed module, and the form, which is unchanged, is not
        // named at all.
        QVERIFY(m_boxes[0].contains(QString::fromStdString((m_examples / "modMain.bas").string())));
        QVERIFY(!m_boxes[0].contains(QStringLiteral("frmMain")));
        m_answers = QStringList{"&Discard"};
        QVERIFY(window.close());
        // Discard closes without writing, so the file is still the one that was copied.
        QCOMPARE(ReadFile(m_examples / "modMain.bas"), ReadFile(QZ_SOURCE_DIR "/examples/modMain.bas"));
    }

    // The add-in's toolbar button opens its main window over the IDE; what
    // is done there by clicks shows in the code window while it is open.
    void addInMainWindowFromTheToolbar() {
        using namespace qzforms::test;
        MainWindow& window = Start();
        CodeWindow& code = Open("modMain");
        vbide::CommandBarControl* control = qzforms::MainWindowButton(window.Ide());
        QVERIFY(control);
        QToolButton* button = nullptr;
        // The model's control has no widget of its own, so the button is found by the tooltip made
        // from its caption.
        for (QAction* action : window.StandardBar().actions())
            if (action->toolTip() == desktop::CommandBarView::ToolTipOf(control->Caption()))
                button = qobject_cast<QToolButton*>(window.StandardBar().widgetForAction(action));
        QVERIFY(button);

        // The checks on the add-in's window sit in a callback. If that were never called they
        // would be skipped silently, so this flag is tested afterwards.
        bool shown = false;
        // Runs while the add-in's window is open. A check that fails in here leaves only this
        // function, not the test.
        window.AddInWindows().onShown = [&](qzforms::FormView& view) {
            shown = true;
            QCOMPARE(view.Model().Name(), std::string("frmQZAddIn"));
            QCOMPARE(view.parentWidget(), static_cast<QWidget*>(&window));
            Click(view, "cmdStatus");
            QTreeView* modules = List(view, "lvModules");
            ClickRow(modules, RowOf(modules, "modMain"));
            QTreeView* routines = List(view, "lvRoutines");
            // The routine starts without error handling, so the "OK" after the insert is the
            // button's work.
            QCOMPARE(Cell(routines, RowOf(routines, "AddToTotal"), 2), QStringLiteral("MISSING"));
            ClickRow(routines, RowOf(routines, "AddToTotal"));
            QToolButton* insert = ToolButton(view, "Toolbar2", "InsertEH");
            QVERIFY(insert);
            Click(insert);
            QCOMPARE(Cell(routines, RowOf(routines, "AddToTotal"), 2), QStringLiteral("OK"));
            // The code window shows it already, under the add-in's window.
            QCOMPARE(EditorText(code), ModuleText(code));
            // The add-in's question shows over its own window, not the IDE's.
            ClickRow(routines, RowOf(routines, "Elapsed"));
            QToolButton* remove = ToolButton(view, "Toolbar2", "DeleteRoutine");
            QVERIFY(remove);
            Click(remove);
            // No answer is queued, so the question gets its default button.
            QCOMPARE(m_boxes.size(), 1);
            QVERIFY(m_boxes[0].startsWith(QStringLiteral("Are you sure?")));
            QCOMPARE(m_boxOwners[0], view.window());
            // Closes the add-in's window from inside the callback, so that the click on the
            // toolbar can come to its end.
            Click(view, "cmdOK");
        };
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents(); // the click reaches the model once the button is up
        // The callback refers to locals of this test, while the window lives on until cleanup().
        window.AddInWindows().onShown = nullptr;
        QVERIFY(shown);
        QVERIFY(!window.AddInWindows().ViewOf("frmQZAddIn"));
        QCOMPARE(m_boxes.size(), 1);
        const QString text = EditorText(code);
        QCOMPARE(text, ModuleText(code));
        const qsizetype routine = text.indexOf(QStringLiteral(" AddToTotal("));
        QVERIFY(routine > 0);
        // Cuts the text from the routine's name to the next line that begins with "End ", so that
        // an error handler in another routine can't satisfy the check.
        QVERIFY(text.mid(routine, text.indexOf(QStringLiteral("\nEnd "), routine) - routine)
                    .contains(QStringLiteral("On Error GoTo")));
        QVERIFY(window.windowTitle().endsWith(QStringLiteral(" *")));
    }
};

int main(int argc, char** argv) {
    QTemporaryDir config;
    // Set before QtServices is built, as its constructor asks for the configuration folder. The
    // tests then write to a temporary folder and leave the user's settings alone.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Must come before the QApplication, which picks its platform when it is made. A platform
    // already set is kept, so the tests can also be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Needs the QApplication and is declared after it, so it is also destroyed first.
    qtservices::QtServices services;
    IdeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ide_test.moc"
