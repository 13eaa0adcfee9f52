#include <string>

#include "commands/code_window.h"
#include "errors/vb_error.h"
#include "platform/services.h"
#include "util/common32.h"
#include "util/messages.h"

namespace AddIn {

void AddComment(const AddInContext& context) {
    vb::Frame frame("AddIn.AddComment");
    frame.Step(1);
    const platform::DateTime now = platform::Sys().Now();
    const std::string dateAndTime = platform::FormatGeneralDate(now, true);
    const std::string today = platform::FormatGeneralDate(now, false);
    frame.Step(2);
    std::string stamp = Common32::ReplaceChars(context.g_sInsert, "%t", dateAndTime, vb::Compare::Text);
    stamp = Common32::ReplaceChars(stamp, "%d", today, vb::Compare::Text);
    stamp = Common32::ReplaceChars(stamp, "%u", Common32::UserName(), vb::Compare::Text);
    frame.Step(3);
    vbide::CodePane& pane = vb::Deref(vb::Deref(context.g_VBInst).ActiveCodePane());
    vbide::CodeModule& module = pane.CodeModule();
    frame.Step(4);
    if (IsReadOnly(module.Parent())) {
        MyMsgBox(msg::ReadOnlyModule, 0);
        return;
    }
    frame.Step(5);
    int32_t line = 0, startColumn = 0, endLine = 0, endColumn = 0;
    pane.GetSelection(line, startColumn, endLine, endColumn);
    frame.Step(6);
    module.InsertLines(line, stamp);
    // The caret right after the stamp, ready for the reason to be typed.
    frame.Step(7);
    const auto column = static_cast<int32_t>(stamp.size()) + 1;
    pane.SetSelection(line, column, line, column);
}

} // namespace AddIn
