#include "codemodel/saved_error.h"

#include <iterator>

#include "codemodel/handler_texts.h"
#include "codemodel/line_class.h"
#include "util/vbstring.h"

namespace AddIn {

SavedErrorForm FindSavedErrorForm(const std::vector<std::string_view>& codeLines) {
    SavedErrorForm form;
    const size_t headerLines = std::size(kClassTerminateHeaderLines);
    if (codeLines.size() < headerLines) return form;
    for (size_t i = 0; i < headerLines; ++i)
        if (!vb::TextEqual(WithoutIndent(codeLines[i]), kClassTerminateHeaderLines[i])) return form;
    form.header = 0;
    if (codeLines.size() > headerLines &&
        vb::TextEqual(WithoutIndent(codeLines.back()), kClassTerminateAction))
        form.restore = codeLines.size() - 1;
    return form;
}

} // namespace AddIn
