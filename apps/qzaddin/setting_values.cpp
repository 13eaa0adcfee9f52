/*
 * Judges a setting's text by the setting's kind and answers with a sentence naming the accepted
 * values, or nullopt when it fits; nothing is trimmed or converted, so "01" is refused for a
 * yes/no setting.
 */
#include "setting_values.h"

#include "settings/settings.h"
#include "util/vbstring.h"

namespace cli {
namespace {

constexpr size_t kWindowTypeCount = 16;

} // namespace

std::optional<std::string> ValueProblem(const SettingSpec& setting, std::string_view value) {
    switch (setting.kind) {
    case SettingKind::YesNo:
        if (value != "0" && value != "1") return "the value is 1 (yes) or 0 (no)";
        return std::nullopt;
    case SettingKind::Comment:
        if (value.size() != 1 || value[0] < '0' || value[0] > '3')
            return "the value is 0 (leave comments alone), 1 (indent them with the code), 2 (leave those in "
                   "column 1) or 3 (move them to column 1)";
        return std::nullopt;
    case SettingKind::Forms:
        // Both tests are needed: the second alone would pass an empty mask, the first alone
        // sixteen letters.
        if (value.size() != kWindowTypeCount || value.find_first_not_of("01") != std::string_view::npos)
            return "the value is sixteen 0s and 1s, one per window type (the default is " +
                   std::string(AddIn::kDefaultFormsMask) + ")";
        return std::nullopt;
    case SettingKind::Text:
        // A lone CR or LF is enough to refuse; an empty text passes.
        if (value.find_first_of("\r\n") != std::string_view::npos) return "the value is one line";
        return std::nullopt;
    case SettingKind::MultiLineText:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace cli
