#pragma once
// The editor lists line labels and line numbers in column 1: the blanks in
// front of a label move to just behind it ("    Retry:" shows as "Retry:",
// "    10: Dim x" as "10:     Dim x"), and a label alone keeps no trailing
// blanks. A reserved word with a colon ("Else:") is a statement, and a line
// that continues the one above is no statement of its own: both stay.
#include <string>
#include <string_view>

namespace ide {

// Lists `line` (tabs already expanded) as the editor does; false when it stays as it is.
bool MoveLabelToColumnOne(std::string& line, bool continuesLineAbove);
// The same for a line not to be copied unless it changes: true when the editor
// lists it otherwise, which `listed` then holds.
bool ListsLabelOtherwise(std::string_view line, bool continuesLineAbove, std::string& listed);

} // namespace ide
