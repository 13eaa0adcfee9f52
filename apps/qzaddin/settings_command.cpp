/*
 * Shows the add-in's settings, sets one of them or resets them, by way of the add-in itself.
 * RunSettings first checks a typed key and value, then the state of the user's store, then lays
 * project settings over it, and only after that connects the add-in. Showing prints the values
 * held in g_connection once connected. Changing works the controls of the options page through a
 * WindowDriver and presses its Save or Defaults button, so what is stored goes through the page.
 * The one exception is a reset when the add-in cannot start on the stored values, which deletes
 * the section directly.
 */
#include "settings_command.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_error.h"
#include "json_output.h"
#include "platform/native.h"
#include "session.h"
#include "setting_values.h"
#include "settings/globals.h"
#include "settings/registration.h"
#include "settings/settings.h"
#include "table.h"
#include "text_encoding.h"
#include "ui/control_names.h"
#include "ui/frm_qzaddin.h"
#include "util/vbstring.h"
#include "window_driver.h"

namespace cli {
namespace {

constexpr int32_t kOptionsTab = 2;

// Line breaks shown as \r\n, so that every setting keeps to one line.
std::string OneLine(const std::string& value) {
    // A CR LF pair comes out as the four characters \r\n. A backslash already in the value is
    // copied as it is, so the result is for reading, not for parsing back.
    std::string out;
    for (char c : value) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return DisplayText(out);
}

#if !defined(_WIN32)
std::filesystem::path UserStoreFile() {
    return platform::FileSettingsStore::FileOf(platform::App().exeName);
}
#endif

// Where the effective value of `key` comes from.
std::string SourceOf(Session& session, const SettingSpec& s) {
    auto source = session.Store().SourceOf(platform::App().exeName, AddIn::kSettingsSection, s.key);
    return source ? *source : "the default";
}

// Needs a connected session, since the values are taken from g_connection and not from the store.
// The sources and the list of files are added only for the effective view.
void Print(Session& session, const Options& options, const Terminal& terminal) {
    const bool sources = options.settingsAction == SettingsAction::Effective;
    if (options.json) {
        nlohmann::ordered_json out = JsonDocument();
        nlohmann::ordered_json from = nlohmann::ordered_json::object();
        for (const SettingSpec& s : AddIn::SettingTable()) {
            const std::string value = AddIn::ValueOf(s, g_connection);
            // stoi throws on text that does not start with a number or does not fit an int, so
            // IsNumeric may hold only for kinds whose value is a short number.
            if (IsNumeric(s.kind))
                out[s.key] = std::stoi(value);
            else
                out[s.key] = DisplayText(value);
            from[s.key] = DisplayText(SourceOf(session, s));
        }
        if (sources) {
            out["sources"] = std::move(from);
            nlohmann::ordered_json files = nlohmann::ordered_json::array();
            for (const Session::SettingsFile& f : session.SettingsInForce())
                files.push_back({{"file", DisplayText(f.file)}, {"use", f.project ? "project" : "user"}});
            out["files"] = std::move(files);
        }
        PrintJson(out);
        return;
    }
    // Quiet silences the table only: with --json the document has been printed by now.
    if (options.quiet) return;
    Table table = sources ? Table({{"Setting"}, {"Value"}, {"From"}}) : Table({{"Setting"}, {"Value"}});
    for (const SettingSpec& s : AddIn::SettingTable()) {
        const std::string value = AddIn::ValueOf(s, g_connection);
        std::vector<Cell> row{{s.key}, value.empty() ? Cell{"(empty)", Color::Dim} : Cell{OneLine(value)}};
        if (sources) row.push_back({DisplayText(SourceOf(session, s))});
        table.AddRow(std::move(row));
    }
    std::string out = table.Render(terminal.stdoutColor) + "\nStored in " +
                      platform::SettingsLocation(platform::App().exeName) + "\n";
    if (sources) out += "In force: " + session.SettingsInForceText() + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// Exit 3 when the user's store is damaged, unless `force` (settings reset
// --force) may replace it: then a copy is kept beside it and the store starts afresh.
void RefuseDamagedStore(bool force) {
#if defined(_WIN32)
    // The registry has no damaged whole: a value that is not a string reads as
    // the default (with a warning), and saving the key replaces it.
    (void)force;
#else
    const std::filesystem::path file = UserStoreFile();
    std::string damage;
    // Only a store that loads and reports damage can be moved aside. One that cannot be read at
    // all is refused even with `force`.
    try {
        damage = platform::ProfileFile::Load(file).Damage();
    } catch (const std::exception& e) {
        Fail(exitcode::BadInput,
             "the settings store " + file.string() + " cannot be read (" + e.what() + "); nothing changed");
    }
    if (damage.empty()) return;
    if (!force)
        Fail(exitcode::BadInput,
             "the settings store is damaged (" + damage +
                 "); nothing changed. Mend the file, or run 'qzaddin settings reset --force' "
                 "to replace it with the defaults (a copy of it is kept)");
    std::filesystem::path copy = file;
    copy += ".damaged";
    // Looks for a free name so that an earlier copy is not overwritten: with ".damaged" and
    // ".damaged.1" taken, it settles on ".damaged.2". The name is built from `file` again each
    // time, or the suffixes would pile up.
    for (int n = 1; std::filesystem::exists(copy); ++n) {
        copy = file;
        copy += ".damaged." + std::to_string(n);
    }
    std::error_code ec;
    // A rename leaves the original in place when it fails, which is what lets the message say that
    // nothing changed.
    std::filesystem::rename(file, copy, ec);
    if (ec)
        Fail(exitcode::Refused,
             file.string() + ": cannot be moved aside (" + ec.message() + "); nothing changed");
    std::fprintf(stderr, "qzaddin: the damaged settings store was kept as %s\n", copy.c_str());
#endif
}

// RunSettings keeps the address of the result, so it has to refer to a lasting table entry and not
// to a copy. Fail must not return, as there is no value to give back after it.
const SettingSpec& SpecOf(const std::string& key) {
    if (const SettingSpec* s = FindSetting(key)) return *s;
    Fail(exitcode::Usage,
         "settings set: no setting named " + key + " (the settings are: " + SettingKeys() + ")");
}

// The value as the options page's control takes it; exit 2 for one it cannot show.
std::string CheckedValue(const SettingSpec& s, const std::string& typed) {
    auto bad = [&](const std::string& why) -> std::string {
        Fail(exitcode::Usage, std::string("settings set ") + s.key + " " + typed + ": " + why);
    };
    std::string value;
    if (s.kind == SettingKind::Text || s.kind == SettingKind::MultiLineText) {
        // Converted before ValueProblem sees it, because that function judges the store's form of
        // the text and not the UTF-8 typed. The dereference below relies on `bad` not returning.
        const std::optional<std::string> text = Utf8ToCp1252(typed);
        if (!text) bad("the value has characters that Windows-1252 cannot hold");
        // A multi-line text box holds its lines joined by CR LF.
        for (size_t i = 0; i < text->size(); ++i) {
            const char c = (*text)[i];
            // "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is because its LF already
            // follows a CR. The test for i == 0 keeps the look back inside the string. A one-line
            // setting passes through here too and is refused afterwards for its line break.
            if (c == '\n' && (i == 0 || (*text)[i - 1] != '\r')) value += '\r';
            value += c;
        }
    } else {
        // The remaining kinds accept only digits, so they need no conversion: ValueProblem turns
        // down anything else.
        value = typed;
    }
    if (const std::optional<std::string> why = ValueProblem(s, value)) bad(*why);
    return value;
}

// Puts the value into the page's control, as a user would type or tick it.
void Enter(WindowDriver& window, const SettingSpec& s, const std::string& value) {
    // Expects a value that CheckedValue has passed; nothing is checked again here.
    switch (s.kind) {
    case SettingKind::Text:
    case SettingKind::MultiLineText:
        window.Get<ui::TextBox>(s.control).SetText(value);
        break;
    case SettingKind::YesNo:
        window.Get<ui::CheckBox>(s.control).SetValue(static_cast<int16_t>(value == "1"));
        break;
    case SettingKind::Comment:
        // The choices are an array of option buttons told apart by index, so the value "2" picks
        // the control named with "(2)" at its end.
        window.Get<ui::OptionButton>(std::string(s.control) + "(" + value + ")").SetValue(true);
        break;
    case SettingKind::Forms: {
        auto& list = window.Get<ui::ListBox>(s.control);
        // Stops at the shorter of list and mask. Each entry reached is set either way, so ticks of
        // the former mask do not stay behind.
        for (int32_t i = 0; i < list.ListCount() && i < static_cast<int32_t>(value.size()); ++i)
            list.SetChecked(i, value[static_cast<size_t>(i)] == '1');
        break;
    }
    }
}

} // namespace

int RunSettings(const Options& options, const Terminal& terminal) {
    Session session(terminal, options.yes, 1, options.quiet);
    std::string value;
    const SettingSpec* setting = nullptr;
    // The key and value are checked before RefuseDamagedStore, so a mistyped one ends the run
    // before any file is moved.
    if (options.settingsAction == SettingsAction::Set) {
        setting = &SpecOf(options.key);
        value = CheckedValue(*setting, options.value);
    }
    const bool changes =
        options.settingsAction == SettingsAction::Set || options.settingsAction == SettingsAction::Reset;
    if (changes) RefuseDamagedStore(options.force);
    // Showing the settings reads them as a run of the add-in would, and writes nothing.
    if (!changes) session.KeepSettingsInMemory();
    if (options.settingsAction == SettingsAction::Effective) {
        // A folder is accepted as it is; any other path has to be a readable file. Passing `ec`
        // keeps is_directory from throwing on a path it cannot look at, which then goes to
        // CheckReadable.
        if (std::error_code ec; !std::filesystem::is_directory(options.effectivePath, ec))
            CheckReadable(options.effectivePath);
        session.UseProjectSettings({options.effectivePath}, options.settingsFile);
    } else if (!options.settingsFile.empty()) {
        session.UseProjectSettings(ProjectSettingsFile({}, options.settingsFile, session.Warner()));
    }
    if (options.verbose) session.TellSettingsInForce();
    // The IDE starts with an empty project of its own; the window expects one.
    session.Ide().AddProject("Project1");
    try {
        session.Connect();
    } catch (const CliError& e) {
        // Stored values the add-in cannot read: Defaults is the way out, even without the window.
        if (options.settingsAction != SettingsAction::Reset || e.Code() != exitcode::BadInput) throw;
        // Reached only for a reset whose Connect failed with BadInput; other failures have been
        // rethrown. No window is opened on this path.
        vb::ResumeNext([] { AddIn::StoreDeleteSection(); });
        vb::Err().Clear();
        AddIn::Main();
        AddIn::GetSettings(g_connection);
        if (!options.quiet) std::printf("settings reset to their defaults\n");
        return exitcode::Done;
    }
    if (!changes) {
        Print(session, options, terminal);
        return exitcode::Done;
    }

    bool unchanged = false;
    WindowDriver window(session);
    window.Run([&] {
        window.Get<ui::TabStrip>(ui::names::kTabStrip).ClickTab(kOptionsTab);
        if (options.settingsAction == SettingsAction::Reset) {
            window.Get<ui::CommandButton>(ui::names::kDefaults).Click();
            return;
        }
        Enter(window, *setting, value);
        auto& save = window.Get<ui::CommandButton>(ui::names::kSave);
        // Save being disabled after the value was entered is taken to mean that the page already
        // held it, as when 1 is set over 1; the run then reports "is already" and presses nothing.
        if (save.Enabled())
            save.Click();
        else
            unchanged = true;
    });
    // Failures counted by the message box decide the exit code before any success is printed, with
    // or without --quiet.
    if (session.Box().Failures() > 0) return exitcode::Refused;
    if (options.quiet) return exitcode::Done;
    if (options.settingsAction == SettingsAction::Reset) {
        std::printf("settings reset to their defaults\n");
    } else if (unchanged) {
        std::printf("%s is already %s\n", setting->key,
                    OneLine(AddIn::ValueOf(*setting, g_connection)).c_str());
    } else {
        // Prints the value the add-in now holds, not the text typed on the command line.
        std::printf("%s = %s\n", setting->key, OneLine(AddIn::ValueOf(*setting, g_connection)).c_str());
    }
    return exitcode::Done;
}

} // namespace cli
