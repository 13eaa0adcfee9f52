#pragma once
// JSON on stdout: every document starts with the tool's "version", so that a
// script can tell which shape it reads (shapes only ever gain fields).
#include <nlohmann/json.hpp>

namespace cli {

// An object that holds "version" first.
nlohmann::ordered_json JsonDocument();
// Writes `document` to stdout, indented, invalid UTF-8 replaced.
void PrintJson(const nlohmann::ordered_json& document);

} // namespace cli
