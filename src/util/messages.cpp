/*
 * Turns message numbers into text and shows them in a box. MessageText holds the wording,
 * GetMessage fills its numbered placeholders, and MyMsgBox fetches a text without values, settles
 * the icon and hands it to the platform's box, whose answer it returns.
 */
#include "util/messages.h"

#include <vector>

#include "errors/vb_error.h"
#include "platform/services.h"
#include "util/common32.h"

namespace AddIn {
namespace {

std::string MessageText(int16_t n) {
    switch (n) {
    case msg::NotToBeAdded:
        return "Standard Error Handling should not be added to %1.";
    case msg::AlreadyHandled:
        return "Error handling is already in this routine!";
    case msg::SomeHandling:
        return "Some Error handling may exist in this routine: remove it first.";
    case msg::ReadOnlyModule:
        return "A read-only module cannot be updated.";
    case msg::ConfirmDelete:
        return "Are you sure?\r\n\r\nThe routines will be deleted.";
    case msg::ConfirmRemoveExtra:
        return "Are you sure?\r\n\r\nExisting error handing will be deleted!\r\n\r\nIf you want to retain "
               "existing "
               "error handling then you should change the label names from Error_Routine and Exit_Routine.";
    case msg::SelectRoutine:
        return "Select a routine first.";
    case msg::SelectModule:
        return "Select a module first.";
    case msg::SelectProject:
        return "Select a project first.";
    case msg::ErrorRoutineLeftAlone:
        return "Standard Error Handling should not be added to %1: it works on the pending error, which any "
               "On Error statement in it would clear.";
    default:
        return {};
    }
}

} // namespace

std::string GetMessage(int16_t n, std::initializer_list<std::string_view> values) {
    std::string text = MessageText(n);
    // Copied to a vector because an initializer_list has no access by index, which the backward
    // loop needs.
    const std::vector<std::string_view> list(values);
    // Last value first, so that "%12" goes before the "%1" it begins with.
    for (size_t i = list.size(); i-- > 0;) {
        vb::ResumeNext([&] {
            // The text is assigned only once ReplaceChars has returned, so a failed replacement
            // leaves it as it was.
            text = Common32::ReplaceChars(text, "%" + std::to_string(i + 1), list[i], vb::Compare::Text);
        });
    }
    return text;
}

int32_t MyMsgBox(int16_t n, int32_t style) {
    vb::Frame frame("AddIn.MyMsgBox");
    using namespace platform::mb;
    frame.Step(1);
    // The icon is added, not or-ed, so it may only go in when no other icon bit is set; a sum with
    // one would be a different style.
    if ((style & (Critical | Question | Information)) == 0) style += Exclamation;
    frame.Step(2);
    // No values are passed, so a message with "%1", such as NotToBeAdded, would show the
    // placeholder itself.
    const std::string text = GetMessage(n);
    frame.Step(3);
    // SystemModal is added as well, so a caller must not have it in the style already.
    return platform::Box().Show(text, style + SystemModal, kMessageBoxTitle);
}

} // namespace AddIn
