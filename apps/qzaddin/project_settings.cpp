/*
 * Settles on the one settings file that a run's paths share and checks what it sets. The search
 * climbs from each path's folder, while a file named by the user skips both the search and the
 * trust check. Problems come out either as a warning, after which the run goes on, or as a Fail,
 * which leaves by an exception. The check only reads the parsed file; putting it in force is left
 * to the caller.
 */
#include "project_settings.h"

#include <map>
#include <system_error>

#include "cli_error.h"
#include "platform/file_trust.h"
#include "platform/profile_value.h"
#include "platform/utf8_path.h"
#include "repository.h"
#include "session.h"
#include "setting_values.h"
#include "settings/registration.h"
#include "settings/settings.h"
#include "text_encoding.h"
#include "util/vbstring.h"

namespace cli {
namespace fs = std::filesystem;
namespace {

// The project settings file found from `start` upwards; "" when none.
fs::path FindProjectSettings(const fs::path& start) {
    std::error_code ec;
    const fs::path root = RepositoryRootOf(start);
    // Outside a repository only the project's own folder counts: a file further up is nobody's standard.
    for (fs::path folder = start;; folder = folder.parent_path()) {
        if (fs::is_regular_file(folder / kProjectSettingsName, ec)) return folder / kProjectSettingsName;
        // An empty root ends the climb after the first folder, and the root itself is still looked
        // at before the climb ends. From /repo/src with /repo/.git, the folders tried are
        // /repo/src and then /repo.
        if (root.empty() || folder == root || folder == folder.parent_path()) return {};
    }
}

} // namespace

fs::path ProjectSettingsFile(const std::vector<std::string>& paths, const std::string& named,
                             const Warn& warn) {
    if (!named.empty()) {
        CheckReadable(named, "a settings file");
        return platform::PathFromUtf8(named);
    }
    fs::path found;
    std::string foundFor;
    bool first = true;
    for (const std::string& name : paths) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(platform::PathFromUtf8(name), ec);
        // A folder is looked at itself; a file, from its folder.
        const fs::path file =
            FindProjectSettings(fs::is_directory(absolute, ec) ? absolute : absolute.parent_path());
        // The first path sets the answer, and finding nothing counts as an answer too: a path with
        // a file and a path with none disagree, and that ends the run.
        if (first) {
            found = file;
            foundFor = name;
            first = false;
        } else if (file != found) {
            auto told = [](const fs::path& f) { return f.empty() ? std::string("none") : f.string(); };
            Fail(exitcode::BadInput, "the paths have different project settings (" + foundFor + ": " +
                                         told(found) + "; " + name + ": " + told(file) +
                                         "); run them one at a time, or name one with --settings");
        }
    }
    if (found.empty()) return found;
    // An untrusted file gives the same empty result as no file at all, so a caller can tell the
    // two apart only by the warning.
    if (const std::string why = platform::WhyUntrusted(found, platform::CurrentUser()); !why.empty()) {
        warn(found.string() + ": not used, since " + why +
             ", so another user may have put it there (name it with --settings to use it all the same)");
        return {};
    }
    return found;
}

void CheckProjectSettings(const platform::ProfileFile& file, const std::string& label, const Warn& warn) {
    if (!file.HasSection(AddIn::kSettingsSection)) {
        warn(label + ": has no [" + std::string(AddIn::kSettingsSection) + "] section, so it sets nothing");
        return;
    }
    std::map<std::string, size_t> firstLine; // by key in upper case
    for (const platform::ProfileFile::LocatedEntry& entry : file.LocatedEntries(AddIn::kSettingsSection)) {
        const std::string at = label + ":" + std::to_string(entry.line) + ": ";
        // Keys are compared in upper case, so two spellings that differ only in case are one key.
        // A repeat is skipped before its value is looked at, so a bad value there cannot end the
        // run.
        const auto [seen, fresh] = firstLine.emplace(vb::UCase(entry.key), entry.line);
        if (!fresh) {
            warn(at + DisplayText(entry.key) + " is set again (line " + std::to_string(seen->second) +
                 " set it first, and that one counts)");
            continue;
        }
        // The user's store's stamp, in a copy of the store: never read from here.
        if (vb::TextEqual(entry.key, AddIn::kVersionKey)) continue;
        const SettingSpec* setting = FindSetting(entry.key);
        if (!setting) {
            warn(at + DisplayText(entry.key) +
                 " is not a setting, so it is ignored (the settings are: " + SettingKeys() + ")");
            continue;
        }
        std::string value = platform::UnescapeProfileValue(entry.value);
        // The add-in reads a number with the blanks around it; the check does too.
        if (IsNumeric(setting->kind)) value = vb::Trim(value);
        // The check sees the unescaped value, but the message shows the value as it stands in the
        // file.
        if (const std::optional<std::string> why = ValueProblem(*setting, value))
            Fail(exitcode::BadInput,
                 at + setting->key + "=" + DisplayText(entry.value) + ": " + *why + "; nothing written");
    }
}

} // namespace cli
