#include "tidy/routine_tidy.h"

#include <string>

#include "codemodel/routine.h"
#include "codemodel/routine_edit.h"
#include "errors/vb_error.h"
#include "linenumbers/routine_passes.h"
#include "tidy/engine.h"
#include "util/common32.h"
#include "util/vbstring.h"
#include "vbide/code.h"

namespace Tidy {
void Tidy_Routine(vbide::Member& member, int32_t kind, const AddIn::KeywordTables& keywords,
                  const AddIn::FormatStyle& style) {
    vb::Frame frame("Tidy.Tidy_Routine");
    const AddIn::EditedRoutine r = AddIn::ReadEditedRoutine(member, kind, frame);
    if (!AddIn::HasClosingLine(r.module, r.name, kind, r.lastLine)) return; // a one-line routine has no body
    frame.Step(3);
    AddIn::EditLines(r.module, r.bodyStartLine, r.lastLine - r.bodyStartLine + 1, false, frame, {0, 10, 11},
                     [&](Common32::List& lines) {
                         frame.Step(4);
                         // Strips the numbers, but for a routine whose code jumps to one.
                         modLine::ReindentKeepingNumbers(lines, [&](Common32::List& body) {
                             frame.Step(5);
                             TidyUpCode(body, keywords.g_sOpeners, keywords.g_sClosers, 1, style);
                         });
                         return !lines.empty();
                     });
}

void Tidy_Declarations(vbide::CodeModule& module, const AddIn::KeywordTables& keywords,
                       const AddIn::FormatStyle& style) {
    vb::Frame frame("Tidy.Tidy_Declarations");
    frame.Step(1);
    // A blank last line of the section is dropped by the split and stays as it is.
    AddIn::EditLines(module, 1, module.CountOfDeclarationLines(), false, frame, {0, 10, 11},
                     [&](Common32::List& lines) {
                         frame.Step(2);
                         TidyUpCode(lines, keywords.g_sDeclOpeners, keywords.g_sDeclClosers, 0, style);
                         return !lines.empty();
                     });
}

} // namespace Tidy
