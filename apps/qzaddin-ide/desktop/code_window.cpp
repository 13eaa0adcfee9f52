/*
 * Binds a text editor and two drop-downs to one code module, in both directions. What the user
 * types reaches OnContentsChange, which writes the lines that differ into the module; what changes
 * in the module comes back through SyncFromModel and ShowLines, which replace the differing
 * stretch in the editor. Both compare against m_shown, a copy of the editor's lines in code page
 * 1252, so it must be brought up to date after an edit from either side. While the window itself
 * changes the editor, m_applying is set, and the handlers then push nothing back to the model.
 */
#include "code_window.h"

#include <algorithm>
#include <functional>

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "code_editor.h"
#include "errors/vb_error.h"
#include "ide/code_module.h"
#include "ide/code_pane.h"
#include "ide/ide.h"
#include "ide/line_store.h"
#include "qt_text.h"
#include "util/vbstring.h"
#include "vbide/vbide.h"

namespace desktop {

using qtservices::FromCp1252;
using qtservices::ToCp1252;

// A drop-down that fills its list only when it opens: listing a long
// module's members at every cursor move would cost more than it shows.
class MemberCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> fill;
    void showPopup() override {
        if (fill) fill();
        QComboBox::showPopup();
    }
    // Shows one entry as the current one without listing the others.
    void ShowCurrent(const QString& text, const QVariant& data = {}) {
        if (count() == 1 && itemText(0) == text) return;
        const QSignalBlocker quiet(this);
        clear();
        addItem(text, data);
        setCurrentIndex(0);
    }
};

namespace {

constexpr const char* kGeneral = "(General)";
constexpr const char* kDeclarations = "(Declarations)";

std::string JoinCrLf(const std::vector<std::string>& lines, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) {
        if (i > from) text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Lines [from, to) of the module, joined as the editor holds them.
QString JoinNewline(const ide::LineStore& lines, size_t from, size_t to) {
    QString text;
    for (size_t i = from; i < to; ++i) {
        if (i > from) text += u'\n';
        text += FromCp1252(lines.Text(i));
    }
    return text;
}

// The word the object box shows for the module's own object.
QString TopObjectWord(int32_t type) {
    // A type with no word here gives a null string: FillObjects then lists no such entry, and no
    // procedure name can match it in ObjectOfProcedure.
    switch (type) {
    case vbide::ct::VBForm:
        return QStringLiteral("Form");
    case vbide::ct::VBMDIForm:
        return QStringLiteral("MDIForm");
    case vbide::ct::ClassModule:
        return QStringLiteral("Class");
    case vbide::ct::UserControl:
        return QStringLiteral("UserControl");
    case vbide::ct::PropPage:
        return QStringLiteral("PropertyPage");
    case vbide::ct::DocObject:
        return QStringLiteral("UserDocument");
    default:
        return {};
    }
}

} // namespace

CodeWindow::CodeWindow(vbide::CodeModule& module, int tabWidth, QWidget* parent)
    : QWidget(parent), m_module(module), m_editor(new CodeEditor(this)), m_objects(new MemberCombo(this)),
      m_procedures(new MemberCombo(this)) {
    m_editor->SetTabWidth(tabWidth);
    m_objects->setObjectName(QStringLiteral("objectBox"));
    m_procedures->setObjectName(QStringLiteral("procedureBox"));
    m_objects->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_procedures->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_objects, 1);
    boxes->addWidget(m_procedures, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(boxes);
    layout->addWidget(m_editor, 1);

    m_objects->fill = [this] { FillObjects(); };
    m_procedures->fill = [this] { FillProcedures(); };
    // The procedure box is emptied before it is filled, so FillProcedures finds no earlier entry
    // to keep and chooses the first; the cursor then goes to that one. For an object without
    // procedures the list is empty and GoToProcedure returns at once.
    connect(m_objects, &QComboBox::activated, this, [this](int) {
        m_procedures->clear();
        FillProcedures();
        GoToProcedure(0);
    });
    connect(m_procedures, &QComboBox::activated, this, [this](int index) { GoToProcedure(index); });

    QTextDocument* document = m_editor->document();
    connect(document, &QTextDocument::contentsChange, this, &CodeWindow::OnContentsChange);
    // A new step of the user's own drops the redo steps and their cursors.
    connect(document, &QTextDocument::undoCommandAdded, this, [this] {
        // After two undos from five steps, a typed letter makes step 4; the cursors kept for steps
        // 4 and 5 belong to edits that can no longer be redone.
        const int steps = m_editor->document()->availableUndoSteps();
        m_stepCursors.erase(m_stepCursors.lower_bound(steps), m_stepCursors.end());
    });
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_applying) return;
        PushSelection();
        FollowCursorInBoxes();
    });
    connect(m_editor, &QPlainTextEdit::selectionChanged, this, [this] {
        if (!m_applying) PushSelection();
    });
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_applying) PushTopLine();
    });
    connect(m_editor, &CodeEditor::resized, this, [this] {
        static_cast<ide::CodePaneImpl&>(m_module.CodePane()).SetCountOfVisibleLines(m_editor->VisibleLines());
    });
    connect(m_editor, &CodeEditor::focused, this, [this] { emit activated(this); });
    connect(m_editor, &CodeEditor::contextMenuAsked, this,
            [this](const QPoint& at) { emit contextMenuAsked(this, at); });
    connect(m_editor, &CodeEditor::undoAsked, this, &CodeWindow::Undo);
    connect(m_editor, &CodeEditor::redoAsked, this, &CodeWindow::Redo);

    // The first showing is no step to undo.
    m_editor->document()->setUndoRedoEnabled(false);
    ShowLines(false);
    m_editor->document()->setUndoRedoEnabled(true);
    m_knownEdits = ModuleEdits();
    int32_t sl, sc, el, ec;
    m_module.CodePane().GetSelection(sl, sc, el, ec);
    m_applying = true;
    ShowSelection({sl, sc, el, ec});
    m_editor->verticalScrollBar()->setValue(m_module.CodePane().TopLine() - 1);
    m_applying = false;
    m_lastSelection = {sl, sc, el, ec};
    m_lastTopLine = m_module.CodePane().TopLine();
    FollowCursorInBoxes();
}

QComboBox& CodeWindow::ObjectBox() {
    return *m_objects;
}
QComboBox& CodeWindow::ProcedureBox() {
    return *m_procedures;
}

uint64_t CodeWindow::ModuleEdits() const {
    return ide::Ide::Impl(m_module).EditCount();
}

// Only the lines that differ from those shown are read and replaced: an
// add-in command on a long module touches a few lines of it.
void CodeWindow::ShowLines(bool joinUndo) {
    // The work is cut down to the stretch between the common start and the common end. With A B C
    // D shown and A X D in the module, prefix is 1, suffix 1, oldEnd 3 and newEnd 2: lines B and C
    // give way to X.
    const ide::LineStore& lines = ide::Ide::Impl(m_module).Store();
    const size_t oldCount = m_shown.size(), newCount = lines.Size();
    size_t prefix = 0;
    while (prefix < oldCount && prefix < newCount && m_shown[prefix] == lines.Text(prefix))
        ++prefix;
    size_t suffix = 0;
    // The common end may not reach into the start already matched. With A A shown and A in the
    // module, prefix is 1 and nothing of the module is left for suffix, so one line goes; without
    // the bound the single A would count twice.
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           m_shown[oldCount - 1 - suffix] == lines.Text(newCount - 1 - suffix))
        ++suffix;
    if (prefix == oldCount && prefix == newCount) return;
    const size_t oldEnd = oldCount - suffix, newEnd = newCount - suffix;

    QTextDocument* document = m_editor->document();
    QTextCursor cursor(document);
    const bool wasApplying = m_applying;
    m_applying = true;
    // Joined, the change becomes part of the user's last step, and one undo takes back both;
    // otherwise it is a step of its own.
    if (joinUndo)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    const QString replacement = JoinNewline(lines, prefix, newEnd);
    auto blockStart = [&](size_t line) {
        return document->findBlockByNumber(static_cast<int>(line)).position();
    };
    auto blockEnd = [&](size_t line) {
        const QTextBlock block = document->findBlockByNumber(static_cast<int>(line));
        return block.position() + block.length() - 1;
    };
    if (oldEnd > prefix && newEnd > prefix) {
        cursor.setPosition(blockStart(prefix));
        cursor.setPosition(blockEnd(oldEnd - 1), QTextCursor::KeepAnchor);
        cursor.insertText(replacement);
    } else if (newEnd > prefix) { // lines come in
        // A module without lines is one empty block in the editor, so the text goes in with no
        // added break.
        if (oldCount == 0) {
            cursor.insertText(replacement);
        } else if (prefix < oldCount) {
            cursor.setPosition(blockStart(prefix));
            cursor.insertText(replacement + u'\n');
        } else {
            cursor.setPosition(blockEnd(oldCount - 1));
            cursor.insertText(u'\n' + replacement);
        }
    } else { // lines go
        if (newCount == 0) {
            cursor.select(QTextCursor::Document);
        } else if (oldEnd < oldCount) {
            cursor.setPosition(blockStart(prefix));
            cursor.setPosition(blockStart(oldEnd), QTextCursor::KeepAnchor);
        } else {
            // The last lines have no break after them, so the one before them goes: when B and C
            // leave A B C, the cut runs from the end of A to the end of C. The module still has a
            // line here, so prefix is at least 1.
            cursor.setPosition(blockEnd(prefix - 1));
            cursor.setPosition(blockEnd(oldEnd - 1), QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
    }
    // The document reports the change when the edit block closes, so m_applying must stay set
    // until after this call, or OnContentsChange would take these lines for the user's own.
    cursor.endEditBlock();
    m_applying = wasApplying;
    m_shown.erase(m_shown.begin() + static_cast<std::ptrdiff_t>(prefix),
                  m_shown.begin() + static_cast<std::ptrdiff_t>(oldEnd));
    std::vector<std::string> fresh;
    fresh.reserve(newEnd - prefix);
    for (size_t i = prefix; i < newEnd; ++i)
        fresh.emplace_back(lines.Text(i));
    m_shown.insert(m_shown.begin() + static_cast<std::ptrdiff_t>(prefix),
                   std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

// Text comes first, then the selection, then the top line, since a position can be shown only in
// the text it belongs to, and showing a cursor may scroll. The selection and the number of undo
// steps from before the change are read at the start, to be kept with the step it makes.
void CodeWindow::SyncFromModel() {
    const bool textChanged = ModuleEdits() != m_knownEdits;
    const PaneSelection before = EditorSelection();
    const int stepsBefore = m_editor->document()->availableUndoSteps();
    m_applying = true;
    if (textChanged) {
        ShowLines(false);
        m_knownEdits = ModuleEdits();
    }
    vbide::CodePane& pane = m_module.CodePane();
    int32_t sl, sc, el, ec;
    pane.GetSelection(sl, sc, el, ec);
    const PaneSelection selection{sl, sc, el, ec};
    if (selection != m_lastSelection || selection != EditorSelection()) ShowSelection(selection);
    const int32_t top = pane.TopLine();
    const bool topSet = top != m_lastTopLine;
    if (topSet) m_editor->verticalScrollBar()->setValue(top - 1);
    m_applying = false;
    m_lastSelection = selection;
    if (!topSet) PushTopLine(); // the cursor may have scrolled the view
    m_lastTopLine = pane.TopLine();
    const int steps = m_editor->document()->availableUndoSteps();
    // Kept under the count after the step: the change that takes 3 steps to 4 is found under 4. It
    // is stored after ShowLines, because a new step clears the entries from its own number up.
    if (textChanged && steps > stepsBefore) m_stepCursors[steps] = {before, selection};
    FollowCursorInBoxes();
}

// The step to undo has the number of steps available before the call, so the count is read first:
// with 4 steps, entry 4 is looked up and its earlier selection shown. The text itself returns to
// the module through OnContentsChange, as m_applying is not set here.
void CodeWindow::Undo() {
    const int steps = m_editor->document()->availableUndoSteps();
    if (steps == 0) return;
    m_editor->undo();
    if (auto step = m_stepCursors.find(steps); step != m_stepCursors.end()) {
        ShowSelection(step->second.first);
        PushSelection();
    }
    PushTopLine();
}

// Here the count is read after the redo: going from 3 steps to 4 brings back step 4, whose later
// selection is shown.
void CodeWindow::Redo() {
    if (m_editor->document()->availableRedoSteps() == 0) return;
    m_editor->redo();
    if (auto step = m_stepCursors.find(m_editor->document()->availableUndoSteps());
        step != m_stepCursors.end()) {
        ShowSelection(step->second.second);
        PushSelection();
    }
    PushTopLine();
}

// The user's edit (typing, pasting, undo): the lines it touched go into the module.
void CodeWindow::OnContentsChange(int position, int, int added) {
    if (m_applying) return;
    QTextDocument* document = m_editor->document();
    const int blockCount = document->blockCount();
    // An emptied editor still has one block; it stands for a module of no lines, not for one empty
    // line.
    const bool empty = blockCount == 1 && document->firstBlock().length() <= 1;
    const size_t newCount = empty ? 0 : static_cast<size_t>(blockCount);
    const size_t oldCount = m_shown.size();
    const int last = std::min(position + added, document->characterCount() - 1);
    size_t first = static_cast<size_t>(document->findBlock(position).blockNumber());
    size_t newEnd = static_cast<size_t>(document->findBlock(std::max(last, 0)).blockNumber()) + 1;
    newEnd = std::min(newEnd, newCount);
    first = std::min(first, std::min(oldCount, newCount));
    // Lines after the touched ones are the old lines after the old touched ones.
    const size_t after = newCount - newEnd;
    // Enter in the middle of the fourth of 10 lines gives 11 blocks, first 3 and newEnd 5. Six
    // lines follow, so oldEnd is 10 - 6 = 4: one old line became two. The checks keep the unsigned
    // subtraction from wrapping and oldEnd from falling below first.
    const size_t oldEnd = oldCount >= after ? std::max(oldCount - after, first) : first;

    std::vector<std::string> fresh;
    fresh.reserve(newEnd - first);
    QTextBlock block = document->findBlockByNumber(static_cast<int>(first));
    for (size_t i = first; i < newEnd; ++i, block = block.next())
        fresh.push_back(ToCp1252(block.text()));

    // Only what differs goes in: typing a letter replaces one line.
    size_t head = 0;
    while (head < fresh.size() && first + head < oldEnd && m_shown[first + head] == fresh[head])
        ++head;
    size_t tail = 0;
    while (tail < fresh.size() - head && tail < oldEnd - first - head &&
           m_shown[oldEnd - 1 - tail] == fresh[fresh.size() - 1 - tail])
        ++tail;
    const size_t from = first + head, oldTo = oldEnd - tail;
    const size_t freshFrom = head, freshTo = fresh.size() - tail;
    try {
        // With as many lines out as in, each is replaced in its place. Otherwise the old lines go
        // first, and the new ones then go in at the same number. The module counts lines from 1,
        // hence the + 1.
        if (oldTo - from == freshTo - freshFrom) {
            for (size_t i = 0; i < oldTo - from; ++i)
                m_module.ReplaceLine(static_cast<int32_t>(from + i + 1), fresh[freshFrom + i]);
        } else {
            if (oldTo > from)
                m_module.DeleteLines(static_cast<int32_t>(from + 1), static_cast<int32_t>(oldTo - from));
            if (freshTo > freshFrom)
                m_module.InsertLines(static_cast<int32_t>(from + 1), JoinCrLf(fresh, freshFrom, freshTo));
        }
    } catch (const vb::Error&) {
        // The module refused the edit: show it as it is.
    }
    // m_shown follows the editor even when the module refused the edit. The comparison below then
    // finds the two unlike and has the module's text shown again.
    m_shown.erase(m_shown.begin() + static_cast<std::ptrdiff_t>(from),
                  m_shown.begin() + static_cast<std::ptrdiff_t>(oldTo));
    m_shown.insert(m_shown.begin() + static_cast<std::ptrdiff_t>(from),
                   fresh.begin() + static_cast<std::ptrdiff_t>(freshFrom),
                   fresh.begin() + static_cast<std::ptrdiff_t>(freshTo));
    // The edit just written is known, so the next SyncFromModel does not take it for a change made
    // in the module.
    m_knownEdits = ModuleEdits();
    // The module shows typed text its own way (tabs as spaces): the editor follows, in the same undo step.
    bool same = static_cast<size_t>(m_module.CountOfLines()) == m_shown.size();
    for (size_t i = from; same && i < from + (freshTo - freshFrom); ++i)
        same = m_module.Lines(static_cast<int32_t>(i + 1), 1) == m_shown[i];
    // Queued, because the document is still reporting this change and must not be edited from
    // within its own signal. The call runs from the event loop and is dropped if the window is
    // destroyed first.
    if (!same)
        QMetaObject::invokeMethod(
            this, [this] { ShowLines(true); }, Qt::QueuedConnection);
    emit edited();
}

// Gives the selection from its earlier to its later end, whichever way it was drawn. Position 7 in
// a block that starts at 5 is column 7 - 5 + 1 = 3.
PaneSelection CodeWindow::EditorSelection() const {
    const QTextCursor cursor = m_editor->textCursor();
    QTextDocument* document = m_editor->document();
    const int a = std::min(cursor.anchor(), cursor.position()),
              b = std::max(cursor.anchor(), cursor.position());
    const QTextBlock start = document->findBlock(a), end = document->findBlock(b);
    return {start.blockNumber() + 1, a - start.position() + 1, end.blockNumber() + 1, b - end.position() + 1};
}

void CodeWindow::ShowSelection(const PaneSelection& s) {
    QTextDocument* document = m_editor->document();
    // Numbers outside the text are brought into it: a line past the last gives the end of the
    // document, and column 50 of a line of 10 characters gives that line's end, since the block's
    // length is 11 and the offset is held to 10.
    auto position = [&](int32_t line, int32_t column) {
        const QTextBlock block = document->findBlockByNumber(std::max(0, line - 1));
        if (!block.isValid()) return document->characterCount() - 1;
        return block.position() + std::clamp(column - 1, 0, block.length() - 1);
    };
    QTextCursor cursor(document);
    cursor.setPosition(position(s.startLine, s.startColumn));
    cursor.setPosition(position(s.endLine, s.endColumn), QTextCursor::KeepAnchor);
    const bool was = m_applying;
    m_applying = true;
    m_editor->setTextCursor(cursor);
    m_applying = was;
}

void CodeWindow::PushSelection() {
    const PaneSelection s = EditorSelection();
    m_module.CodePane().SetSelection(s.startLine, s.startColumn, s.endLine, s.endColumn);
    // Read back, because SyncFromModel compares with what the pane reports, which need not be what
    // it was given.
    int32_t sl, sc, el, ec;
    m_module.CodePane().GetSelection(sl, sc, el, ec);
    m_lastSelection = {sl, sc, el, ec};
}

void CodeWindow::PushTopLine() {
    m_module.CodePane().SetTopLine(m_editor->verticalScrollBar()->value() + 1);
    m_lastTopLine = m_module.CodePane().TopLine();
}

// --- the object and procedure boxes

namespace {

// The object a procedure's name belongs to: the part before its last
// underscore, when the module has an object of that name.
QString ObjectOfProcedure(vbide::CodeModule& module, const QString& name) {
    // The last underscore counts, so Command1_Click gives Command1 and cmd_Go_Click gives cmd_Go.
    const qsizetype underscore = name.lastIndexOf(u'_');
    if (underscore <= 0) return {};
    const QString object = name.left(underscore);
    vbide::VBComponent& component = module.Parent();
    if (object.compare(TopObjectWord(component.Type()), Qt::CaseInsensitive) == 0)
        return TopObjectWord(component.Type());
    const std::string bytes = ToCp1252(object);
    if (vbide::VBControls* controls = component.Designer()) {
        for (int32_t i = 1; i <= controls->Count(); ++i)
            if (vb::TextEqual(controls->Item(i).Property("Name"), bytes)) return object;
    }
    // A variable of the module with that name counts as an object too; a lookup that throws is
    // taken as no object.
    try {
        vbide::Member& member = module.Members().Item(bytes);
        if (member.Type() == vbide::mt::Variable) return FromCp1252(member.Name());
    } catch (const vb::Error&) {
    }
    return {};
}

} // namespace

void CodeWindow::FollowCursorInBoxes() {
    int32_t kind = 0;
    const QTextCursor cursor = m_editor->textCursor();
    const std::string proc = m_module.ProcOfLine(cursor.blockNumber() + 1, kind);
    if (proc.empty()) {
        m_objects->ShowCurrent(kGeneral);
        m_procedures->ShowCurrent(kDeclarations);
        return;
    }
    const QString name = FromCp1252(proc);
    const QString object = ObjectOfProcedure(m_module, name);
    if (object.isEmpty()) {
        m_objects->ShowCurrent(kGeneral);
        m_procedures->ShowCurrent(name);
    } else {
        m_objects->ShowCurrent(object);
        // For Command1_Click the object has 8 characters and the underscore stands at index 8, so
        // the rest from index 9 is Click.
        m_procedures->ShowCurrent(name.mid(object.size() + 1));
    }
}

// Lists (General), the module's own object, the controls, then objects found through the names of
// procedures. The check for names already listed, without regard to case, keeps controls that
// share a name to one entry.
void CodeWindow::FillObjects() {
    const QString current = m_objects->currentText();
    QStringList objects{kGeneral};
    vbide::VBComponent& component = m_module.Parent();
    if (!TopObjectWord(component.Type()).isEmpty()) objects << TopObjectWord(component.Type());
    if (vbide::VBControls* controls = component.Designer()) {
        for (int32_t i = 1; i <= controls->Count(); ++i) {
            const QString name = FromCp1252(controls->Item(i).Property("Name"));
            if (!objects.contains(name, Qt::CaseInsensitive)) objects << name;
        }
    }
    vbide::Members& members = m_module.Members();
    for (int32_t i = 1; i <= members.Count(); ++i) {
        vbide::Member& member = members.Item(i);
        if (member.Type() != vbide::mt::Method && member.Type() != vbide::mt::Property) continue;
        const QString object = ObjectOfProcedure(m_module, FromCp1252(member.Name()));
        if (!object.isEmpty() && !objects.contains(object, Qt::CaseInsensitive)) objects << object;
    }
    const QSignalBlocker quiet(m_objects);
    m_objects->clear();
    m_objects->addItems(objects);
    m_objects->setCurrentIndex(std::max(0, static_cast<int>(objects.indexOf(current))));
}

// Fills the box and m_procedureLines in the same order, so an index in the box finds its line in
// GoToProcedure. The object box must show the wanted object before the call.
void CodeWindow::FillProcedures() {
    const QString object = m_objects->currentText();
    const QString current = m_procedures->currentText();
    m_procedureLines.clear();
    if (object == kGeneral) m_procedureLines.emplace_back(kDeclarations, 1);
    vbide::Members& members = m_module.Members();
    for (int32_t i = 1; i <= members.Count(); ++i) {
        vbide::Member& member = members.Item(i);
        if (member.Type() != vbide::mt::Method && member.Type() != vbide::mt::Property) continue;
        const QString name = FromCp1252(member.Name());
        const QString owner = ObjectOfProcedure(m_module, name);
        // Under (General) the procedures without an object stay, with their whole names; under an
        // object its own procedures stay.
        if (object == kGeneral ? !owner.isEmpty() : owner.compare(object, Qt::CaseInsensitive) != 0) continue;
        m_procedureLines.emplace_back(object == kGeneral ? name : name.mid(owner.size() + 1),
                                      member.CodeLocation());
    }
    std::sort(m_procedureLines.begin() + (object == kGeneral ? 1 : 0), m_procedureLines.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    const QSignalBlocker quiet(m_procedures);
    m_procedures->clear();
    int chosen = 0;
    for (size_t i = 0; i < m_procedureLines.size(); ++i) {
        m_procedures->addItem(m_procedureLines[i].first);
        if (m_procedureLines[i].first == current) chosen = static_cast<int>(i);
    }
    m_procedures->setCurrentIndex(chosen);
}

void CodeWindow::GoToProcedure(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_procedureLines.size()) return;
    const int32_t line = m_procedureLines[static_cast<size_t>(index)].second;
    ShowSelection({line, 1, line, 1});
    // ShowSelection silences the cursor handler, so the pane and the boxes have to be brought
    // along here.
    PushSelection();
    FollowCursorInBoxes();
    m_editor->setFocus();
}

} // namespace desktop
