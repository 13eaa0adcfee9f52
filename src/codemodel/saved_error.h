#pragma once
// The form a class's Class_Terminate gets instead of the standard block: the
// pending error saved before the routine's own code and put back after it.
// The status check reads it and removal takes it out, by this one reading.
#include <cstddef>
#include <string_view>
#include <vector>

namespace AddIn {

struct SavedErrorForm {
    static constexpr size_t npos = static_cast<size_t>(-1);
    // Indexes into the routine's code lines: the first of the four header lines
    // when the code begins with them, and the restore call when it is the last
    // code line below them.
    size_t header = npos;
    size_t restore = npos;
};

// In the code lines of a routine (RemoveComments's lines), any indent and
// letter case, as tidy and the VB editor may leave them.
SavedErrorForm FindSavedErrorForm(const std::vector<std::string_view>& codeLines);

} // namespace AddIn
