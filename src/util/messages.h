#pragma once
// The add-in's numbered messages and the box that shows them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace AddIn {

inline constexpr const char* kMessageBoxTitle = "Varnel's Add-In";

namespace msg {
inline constexpr int16_t NotToBeAdded = 1;
inline constexpr int16_t AlreadyHandled = 2;
inline constexpr int16_t SomeHandling = 3;
inline constexpr int16_t ReadOnlyModule = 4;
inline constexpr int16_t ConfirmDelete = 5;
inline constexpr int16_t ConfirmRemoveExtra = 6;
inline constexpr int16_t SelectRoutine = 7;
inline constexpr int16_t SelectModule = 8;
inline constexpr int16_t SelectProject = 9;
// Messages of our own beside the table's, numbered apart so that the table can grow.
inline constexpr int16_t ErrorRoutineLeftAlone = 101;
} // namespace msg

// The text of message n ("" for a number the table lacks), with "%1", "%2"
// ... replaced by the values. Never fails.
std::string GetMessage(int16_t n, std::initializer_list<std::string_view> values = {});

// Shows message n with the exclamation icon unless the style carries another,
// system-modal, titled "Varnel's Add-In"; returns the answer code.
int32_t MyMsgBox(int16_t n, int32_t style);

} // namespace AddIn
