#pragma once
// The main window's contact addresses, as this build carries them.
#include <cstdint>
#include <string>

namespace ui {

// 0 and 1 the two mail addresses, 2 the web address; "" when the build sets none
// (a label without an address is not shown).
std::string ContactAddress(int32_t index);

} // namespace ui
