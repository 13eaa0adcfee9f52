#pragma once
// Failures of the machine rather than of the code: memory that runs out, a
// disk that is full. The add-in reports them as internal errors; the tool
// says instead what ran out and where, so that the user knows what to free.
#include <string>
#include <string_view>

namespace cli {

// What to tell instead of the add-in's error report `report`, about the module
// file `label` being worked on; "" when the report is of no such failure.
std::string MachineFailureText(std::string_view report, const std::string& label);

// For memory that ran out outside the add-in's own handlers.
std::string OutOfMemoryText(const std::string& workingOn);

// What the run works on now (the module's file, or the files being loaded), for a
// failure that ends the whole run; "" between them.
void SetWorkingOn(std::string what);
const std::string& WorkingOn();

} // namespace cli
