#include "commands/routine_numbers.h"

#include <string>

#include "codemodel/routine.h"
#include "codemodel/routine_edit.h"
#include "errors/vb_error.h"
#include "linenumbers/routine_passes.h"
#include "tidy/engine.h"
#include "util/common32.h"
#include "vbide/code.h"

namespace AddIn {
void AddLineNumbers_Mem(vbide::Member& member, int32_t kind, const KeywordTables& keywords,
                        const FormatStyle& style) {
    vb::Frame frame("AddIn.AddLineNumbers_Mem");
    const EditedRoutine r = ReadEditedRoutine(member, kind, frame);
    if (r.lastLine == r.bodyStartLine || !HasClosingLine(r.module, r.name, kind, r.lastLine)) return;
    frame.Step(3);
    EditLines(r.module, r.bodyStartLine, r.lastLine - r.bodyStartLine + 1, true, frame, {7, 8, 9},
              [&](Common32::List& lines) {
                  bool any = true;
                  frame.Step(4);
                  modLine::Renumber(lines, [&](Common32::List& body) {
                      frame.Step(5);
                      Tidy::TidyUpCode(body, keywords.g_sOpeners, keywords.g_sClosers, 1, style);
                      any = !body.empty();
                      // The closing line stays in the module as it is, and is no line to number:
                      // a body of comments alone would otherwise get filler without a number.
                      if (any) body.pop_back();
                      frame.Step(6);
                  });
                  return any;
              });
}

void RemoveLineNumbers_Member(vbide::Member& member, int32_t kind) {
    vb::Frame frame("AddIn.RemoveLineNumbers_Member");
    const EditedRoutine r = ReadEditedRoutine(member, kind, frame);
    if (!HasClosingLine(r.module, r.name, kind, r.lastLine)) return; // a one-line routine has no body
    frame.Step(3);
    // The range ends on the closing line, never blank, and stripping keeps the
    // line count: the text is unchanged exactly when nothing was numbered.
    EditLines(r.module, r.firstCodeLine, r.lastLine - r.firstCodeLine + 1, false, frame, {5, 6, 7},
              [&](Common32::List& lines) {
                  frame.Step(4);
                  // A number that the code jumps to is a label it needs.
                  modLine::RemoveUnusedLineNumbers(lines);
                  return !lines.empty();
              });
}

} // namespace AddIn
