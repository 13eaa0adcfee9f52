#pragma once
// Module Error: the reporter of failures that reach an event handler, and the
// pair that carries a pending error across an object's end.
#include <string>
#include <string_view>

#include "util/vbstring.h"

namespace Error {

// Shows the pending error (vb::Err) with its source chain in a message box,
// puts the same text on the clipboard, and clears it. Never fails.
void ErrorLog(std::string_view functionName);

// The message ErrorLog shows for an error record.
std::string ComposeReport(std::string_view functionName, int32_t number, std::string_view description,
                          std::string_view source, int32_t line);

void ErrorSave();
void ErrorRestore();

// Every occurrence replaced, positions 16-bit as in the module's own code:
// an occurrence beyond position 32767 fails with an overflow.
std::string ReplaceChars(std::string_view text, std::string_view search, std::string_view replacement,
                         vb::Compare compare = vb::Compare::Text);

// An event handler's catch: reports what is being handled under the handler's name.
void ReportCaught(std::string_view handlerName);

// Forgets the saved error (for tests).
void ResetSavedError();

} // namespace Error
