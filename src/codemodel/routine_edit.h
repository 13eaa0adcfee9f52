#pragma once
// The skeleton of every edit of a run of module lines: read them as a list,
// transform the list, write it back only when it reads differently.
#include <cstdint>
#include <functional>
#include <string>

#include "errors/vb_error.h"
#include "util/common32.h"
#include "vbide/code.h"

namespace AddIn {

// The caller's frame steps around the write; 0 sets no step of its own.
struct WriteSteps {
    int32_t compare = 0;
    int32_t remove = 0;
    int32_t insert = 0;
};

// Reads `count` lines from `start` as a list (Common32::GetList keeping all: a
// blank last piece is dropped, and stays in the module as it is) and lets
// `transform` change it; `transform` returns false to write nothing. With
// `closingLineKept` the transform has dropped the list's last element, the
// closing line, which stays in the module as it is. The lines read (but that
// one) are replaced only when the list differs from them in count or text.
// Returns whether it wrote.
bool EditLines(vbide::CodeModule& module, int32_t start, int32_t count, bool closingLineKept,
               vb::Frame& frame, WriteSteps steps, const std::function<bool(Common32::List&)>& transform);

// A member's routine as an edit of its lines finds it: its module and the
// lines `FirstAndLast` gives, read as the caller's frame steps 1 and 2.
struct EditedRoutine {
    vbide::CodeModule& module;
    std::string name;
    int32_t firstCodeLine = 0;
    int32_t lastLine = 0;
    int32_t bodyStartLine = 0;
};
EditedRoutine ReadEditedRoutine(vbide::Member& member, int32_t kind, vb::Frame& frame);

} // namespace AddIn
