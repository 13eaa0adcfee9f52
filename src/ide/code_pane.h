#pragma once
// The code pane of a module: its selection and top line, kept inside the
// module (positions past the end are pulled back rather than refused).
#include "ide/context.h"
#include "vbide/code.h"

namespace ide {

class CodeModuleImpl;

class CodePaneImpl final : public vbide::CodePane {
public:
    CodePaneImpl(CodeModuleImpl& module, IdeContext& context) : m_module(module), m_context(context) {}

    void GetSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                      int32_t& endColumn) const override;
    void SetSelection(int32_t startLine, int32_t startColumn, int32_t endLine, int32_t endColumn) override;
    int32_t TopLine() const override;
    void SetTopLine(int32_t line) override { m_topLine = ClampLine(line); }
    int32_t CountOfVisibleLines() const override { return m_visibleLines; }
    vbide::CodeModule& CodeModule() override;
    vbide::Window& Window() override;

    void SetCountOfVisibleLines(int32_t lines) { m_visibleLines = lines; }
    CodeModuleImpl& Module() { return m_module; }

private:
    int32_t ClampLine(int32_t line) const;
    int32_t ClampColumn(int32_t line, int32_t column) const;

    CodeModuleImpl& m_module;
    IdeContext& m_context;
    int32_t m_startLine = 1, m_startColumn = 1, m_endLine = 1, m_endColumn = 1;
    int32_t m_topLine = 1;
    int32_t m_visibleLines = 40;
};

} // namespace ide
