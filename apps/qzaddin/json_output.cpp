/*
 * Builds and prints JSON results; the ordered type keeps keys as inserted, so "version" stays
 * first.
 */
#include "json_output.h"

#include <cstdio>
#include <string>

#include "qz_version.h"

namespace cli {

nlohmann::ordered_json JsonDocument() {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["version"] = QZ_VERSION_TEXT;
    return document;
}

void PrintJson(const nlohmann::ordered_json& document) {
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw.
    const std::string text =
        document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace cli
