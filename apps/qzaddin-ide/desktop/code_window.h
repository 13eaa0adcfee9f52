#pragma once
// A code window: the object and procedure drop-downs over a code editor,
// bound to one code module and its code pane through the object model.
// What is typed goes into the module at once; what the add-in does to the
// module, its selection or its top line shows at the next SyncFromModel.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QWidget>

#include "vbide/code.h"

class QComboBox;

namespace desktop {

class CodeEditor;
class MemberCombo;

// A selection as the code pane has it: lines and columns from 1.
struct PaneSelection {
    int32_t startLine = 1, startColumn = 1, endLine = 1, endColumn = 1;
    bool operator==(const PaneSelection&) const = default;
};

class CodeWindow : public QWidget {
    Q_OBJECT
public:
    CodeWindow(vbide::CodeModule& module, int tabWidth, QWidget* parent = nullptr);

    vbide::CodeModule& Module() { return m_module; }
    CodeEditor& Editor() { return *m_editor; }
    QComboBox& ObjectBox();
    QComboBox& ProcedureBox();

    // Shows the module's text, selection and top line where they changed.
    // An edit shown here is one undo step of this window.
    void SyncFromModel();
    // Undo and redo of this window; an add-in command's step brings back the
    // cursor it had too.
    void Undo();
    void Redo();

signals:
    // The user typed or undid: the module changed.
    void edited();
    void activated(CodeWindow* window);
    void contextMenuAsked(CodeWindow* window, const QPoint& globalPos);

private:
    // Shows the module's lines where they differ from those shown.
    void ShowLines(bool joinUndo);
    void OnContentsChange(int position, int removed, int added);
    void PushSelection();
    void PushTopLine();
    void ShowSelection(const PaneSelection& selection);
    PaneSelection EditorSelection() const;
    void FollowCursorInBoxes();
    void FillObjects();
    void FillProcedures();
    void GoToProcedure(int index);
    uint64_t ModuleEdits() const;

    vbide::CodeModule& m_module;
    CodeEditor* m_editor;
    MemberCombo* m_objects;
    MemberCombo* m_procedures;
    std::vector<std::string> m_shown; // the module's lines as the editor holds them
    uint64_t m_knownEdits = 0;        // the module's edit count that m_shown is of
    PaneSelection m_lastSelection;
    int32_t m_lastTopLine = 1;
    bool m_applying = false; // edits of ours, not the user's
    // Cursor before and after an add-in step, by the undo count its step made.
    std::map<int, std::pair<PaneSelection, PaneSelection>> m_stepCursors;
    // Procedure box entries: member name and line.
    std::vector<std::pair<QString, int32_t>> m_procedureLines;
};

} // namespace desktop
