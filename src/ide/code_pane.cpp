/*
 * Holds a module's selection and top line inside its text by clamping each position when it is set
 * and again when it is read, because the module can shrink in between.
 */
#include "ide/code_pane.h"

#include <algorithm>

#include "ide/code_module.h"

namespace ide {

int32_t CodePaneImpl::ClampLine(int32_t line) const {
    return std::clamp(line, 1, std::max(m_module.CountOfLines(), 1));
}

int32_t CodePaneImpl::ClampColumn(int32_t line, int32_t column) const {
    const int32_t length =
        line <= m_module.CountOfLines()
            ? static_cast<int32_t>(m_module.Store().Text(static_cast<size_t>(line - 1)).size())
            : 0;
    // The place after the last character counts: five characters give columns 1 to 6, an empty
    // module only 1.
    return std::clamp(column, 1, length + 1);
}

void CodePaneImpl::GetSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                                int32_t& endColumn) const {
    startLine = ClampLine(m_startLine);
    startColumn = ClampColumn(startLine, m_startColumn);
    endLine = ClampLine(m_endLine);
    endColumn = ClampColumn(endLine, m_endColumn);
}

void CodePaneImpl::SetSelection(int32_t startLine, int32_t startColumn, int32_t endLine, int32_t endColumn) {
    m_startLine = ClampLine(startLine);
    m_startColumn = ClampColumn(m_startLine, startColumn);
    m_endLine = ClampLine(endLine);
    m_endColumn = ClampColumn(m_endLine, endColumn);
}

int32_t CodePaneImpl::TopLine() const {
    return ClampLine(m_topLine);
}

vbide::CodeModule& CodePaneImpl::CodeModule() {
    return m_module;
}

vbide::Window& CodePaneImpl::Window() {
    return m_context.CodeWindowOf(*this);
}

} // namespace ide
