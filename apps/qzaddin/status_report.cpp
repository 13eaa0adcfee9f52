#include "status_report.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_error.h"
#include "codemodel/status.h"
#include "json_output.h"
#include "session.h"
#include "table.h"
#include "targets.h"
#include "text_encoding.h"
#include "ui/browser_rows.h"
#include "window_driver.h"
#include "workers.h"

namespace cli {
namespace {

struct RoutineRow {
    std::string name, kind;
    AddIn::RoutineStatus status = AddIn::RoutineStatus::None;
    int32_t line = 0;     // of the file, where the routine is declared
    std::string label;    // Name or Name(Get)
    bool oneLine = false; // left without handling on purpose: not work for --check
};

// A routine the add-in will not give error handling, told as what it is instead of MISSING.
constexpr const char* kOneLineStatus = "ONE LINE";

std::string StatusWord(const RoutineRow& r) {
    return r.oneLine ? kOneLineStatus : StatusText(r.status);
}
bool NeedsWork(const RoutineRow& r) {
    return !r.oneLine && NeedsWork(r.status);
}

struct ModuleReport {
    std::string name, file, type;
    bool readOnly = false;
    // Taken from the module's record, not tallied from routines; none holds the record's missing
    // count.
    int good = 0, some = 0, error = 0, none = 0;
    std::vector<RoutineRow> routines;
};

struct ProjectReport {
    std::string name, file;
    std::vector<ModuleReport> modules;
};

Color StatusColor(AddIn::RoutineStatus status) {
    switch (status) {
    case AddIn::RoutineStatus::Ok:
        return Color::Green;
    case AddIn::RoutineStatus::Some:
        return Color::Cyan;
    case AddIn::RoutineStatus::Missing:
        return Color::Yellow;
    case AddIn::RoutineStatus::InError:
    case AddIn::RoutineStatus::ExtraCode:
        return Color::Red;
    default:
        return Color::None;
    }
}

Color StatusColor(const RoutineRow& r) {
    return r.oneLine ? Color::Cyan : StatusColor(r.status);
}

// The module row and the routine rows as the window shows them after the module was clicked.
ModuleReport ReadModule(WindowDriver& window, const ui::ListItem& row, ide::ComponentImpl& component) {
    ModuleReport m;
    m.name = DisplayText(row.Text());
    m.file = DisplayText(Session::FileLabel(component));
    m.type = ComponentTypeWord(component.Type());
    const ModuleRecord& record = ModuleOf(row);
    m.readOnly = record.readOnly;
    const StatusCounts counts = record.counts.value_or(StatusCounts{});
    m.good = counts.ok;
    m.some = counts.some;
    m.error = counts.error;
    m.none = counts.missing;
    ui::ListView& routines = window.Routines();
    m.routines.reserve(static_cast<size_t>(routines.ItemCount()));
    for (int32_t i = 1; i <= routines.ItemCount(); ++i) {
        const ui::ListItem& r = routines.Item(i);
        const RoutineRecord& routine = RoutineOf(r);
        m.routines.push_back({DisplayText(r.Text()), KindText(routine.kind), routine.status,
                              RoutineFileLine(component, r), RoutineLabel(r)});
        // The listing has just located the routine: no second read to tell a one-line routine.
        if (routine.status == AddIn::RoutineStatus::Missing && routine.onOneLine) {
            m.routines.back().oneLine = true;
            --m.none;
        }
    }
    // The window lists a property's accessors together; a report reads in the file's order.
    std::stable_sort(m.routines.begin(), m.routines.end(),
                     [](const RoutineRow& a, const RoutineRow& b) { return a.line < b.line; });
    return m;
}

// A module's report as a worker sends it, and back.
std::string Encoded(const ModuleReport& m) {
    std::string out;
    for (const std::string* text : {&m.name, &m.file, &m.type})
        PutText(out, *text);
    for (const int n : {m.readOnly ? 1 : 0, m.good, m.some, m.error, m.none})
        PutNumber(out, static_cast<uint64_t>(n));
    PutNumber(out, m.routines.size());
    for (const RoutineRow& r : m.routines) {
        for (const std::string* text : {&r.name, &r.kind, &r.label})
            PutText(out, *text);
        PutNumber(out, static_cast<uint64_t>(r.status));
        PutNumber(out, static_cast<uint64_t>(static_cast<uint32_t>(r.line)));
    }
    return out;
}

ModuleReport Decoded(const std::string& bytes) {
    ModuleReport m;
    RecordReader in(bytes);
    uint64_t readOnly = 0, good = 0, some = 0, error = 0, none = 0, count = 0;
    in.Text(m.name), in.Text(m.file), in.Text(m.type);
    in.Number(readOnly), in.Number(good), in.Number(some), in.Number(error), in.Number(none);
    m.readOnly = readOnly != 0;
    m.good = static_cast<int>(good), m.some = static_cast<int>(some);
    m.error = static_cast<int>(error), m.none = static_cast<int>(none);
    in.Number(count);
    for (uint64_t i = 0; i < count; ++i) {
        RoutineRow r;
        uint64_t status = 0, line = 0;
        in.Text(r.name), in.Text(r.kind), in.Text(r.label), in.Number(status), in.Number(line);
        r.status = static_cast<AddIn::RoutineStatus>(status);
        r.line = static_cast<int32_t>(static_cast<uint32_t>(line));
        m.routines.push_back(std::move(r));
    }
    return m;
}

void PrintStatusJson(const std::vector<ProjectReport>& projects) {
    nlohmann::ordered_json out = JsonDocument();
    out["projects"] = nlohmann::ordered_json::array();
    for (const ProjectReport& p : projects) {
        nlohmann::ordered_json jp;
        jp["name"] = p.name;
        jp["file"] = p.file;
        jp["modules"] = nlohmann::ordered_json::array();
        for (const ModuleReport& m : p.modules) {
            nlohmann::ordered_json jm;
            jm["name"] = m.name;
            jm["file"] = m.file;
            jm["type"] = m.type;
            jm["readOnly"] = m.readOnly;
            jm["good"] = m.good;
            jm["some"] = m.some;
            jm["error"] = m.error;
            jm["none"] = m.none;
            jm["routines"] = nlohmann::ordered_json::array();
            for (const RoutineRow& r : m.routines)
                jm["routines"].push_back(
                    {{"name", r.name}, {"kind", r.kind}, {"status", StatusWord(r)}, {"line", r.line}});
            jp["modules"].push_back(std::move(jm));
        }
        out["projects"].push_back(std::move(jp));
    }
    PrintJson(out);
}

void PrintText(const std::vector<ProjectReport>& projects, bool color) {
    std::string out;
    for (const ProjectReport& p : projects) {
        if (!out.empty()) out += "\n";
        out += Paint("Project " + p.name, Color::Bold, color) + (p.file.empty() ? "" : "  " + p.file) + "\n";
        Table modules({{"Module"},
                       {"Type"},
                       {"Good", Table::Align::Right},
                       {"Some", Table::Align::Right},
                       {"Error", Table::Align::Right},
                       {"None", Table::Align::Right},
                       {"File"}});
        for (const ModuleReport& m : p.modules) {
            modules.AddRow({{m.name},
                            {m.type},
                            {std::to_string(m.good), m.good ? Color::Green : Color::None},
                            {std::to_string(m.some), m.some ? Color::Cyan : Color::None},
                            {std::to_string(m.error), m.error ? Color::Red : Color::None},
                            {std::to_string(m.none), m.none ? Color::Yellow : Color::None},
                            {m.file + (m.readOnly ? "  (read-only)" : "")}});
        }
        out += modules.Render(color);
        for (const ModuleReport& m : p.modules) {
            out += "\n" + Paint(m.name, Color::Bold, color) + "\n";
            Table routines({{"Routine"}, {"Type"}, {"Status"}, {"Line", Table::Align::Right}});
            for (const RoutineRow& r : m.routines)
                routines.AddRow({{r.name},
                                 {r.kind},
                                 {StatusWord(r), StatusColor(r)},
                                 {r.line > 0 ? std::to_string(r.line) : std::string()}});
            out += routines.Render(color);
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// One line per routine that needs work, as FILE:LINE: a tool can follow.
std::string Findings(const std::vector<ProjectReport>& projects, bool color) {
    std::string out;
    for (const ProjectReport& p : projects)
        for (const ModuleReport& m : p.modules)
            for (const RoutineRow& r : m.routines)
                if (NeedsWork(r))
                    out += m.file + ":" + std::to_string(r.line) + ": " + r.label + ": " +
                           Paint(StatusWord(r), StatusColor(r), color) + "\n";
    return out;
}

} // namespace

int RunStatus(const Options& options, const Terminal& terminal) {
    Session session(terminal, false, 1, options.quiet);
    session.UseProjectSettings(options.paths, options.settingsFile);
    if (options.verbose) session.TellSettingsInForce();
    session.KeepSettingsInMemory();
    session.Ide().ReadWith(JobsWanted(options));
    session.Load(options.paths, options.strict);
    const std::vector<ide::ComponentImpl*> modules = ChooseModules(session, options.modules);
    session.Connect();
    const std::set<const ide::ComponentImpl*> chosen(modules.begin(), modules.end());

    std::vector<ProjectReport> projects;
    bool failed = false;
    ModuleShares shares(session, modules, JobsFor(options, session.Box().Settings(), modules.size()), {});
    WindowDriver window(session);
    window.Run([&] {
        int done = 0;
        for (int p = 0; p < window.ProjectCount(); ++p) {
            ide::ProjectImpl& project = session.Ide().Project(static_cast<size_t>(p));
            ProjectReport report;
            report.name = DisplayText(project.Name());
            report.file = DisplayText(project.FilePath().generic_string());
            const int failuresBefore = session.Box().Failures();
            window.ChooseProject(p);
            failed = failed || session.Box().Failures() != failuresBefore;
            ui::ListView& rows = window.Modules();
            for (int32_t i = 1; i <= rows.ItemCount(); ++i) {
                ui::ListItem& row = rows.Item(i);
                ide::ComponentImpl* component = ComponentOfRow(session.Ide(), p, row.Text());
                if (!component || !chosen.count(component)) continue;
                session.Progress().Step(DisplayText(component->Name()), ++done,
                                        static_cast<int>(modules.size()));
                CliMessageBox::Outcome outcome;
                if (shares.Elsewhere(*component, outcome)) {
                    failed = outcome.failed || failed;
                    if (const WorkedModule* worked = WorkedElsewhere(*component))
                        report.modules.push_back(Decoded(worked->extra));
                    continue;
                }
                session.Box().BeginModule(Session::FileLabel(*component));
                window.ClickModule(row);
                outcome = session.Box().EndModule();
                failed = outcome.failed || failed;
                report.modules.push_back(ReadModule(window, row, *component));
                shares.Worked(*component, outcome, Encoded(report.modules.back()));
            }
            if (options.modules.empty() || !report.modules.empty()) projects.push_back(std::move(report));
        }
    });
    shares.EndOfWork();
    session.Progress().Clear();

    if (options.json) {
        PrintStatusJson(projects);
    } else {
        if (!options.quiet) PrintText(projects, terminal.stdoutColor);
        if (options.check) {
            const std::string findings = Findings(projects, terminal.stdoutColor);
            if (!findings.empty() && !options.quiet) std::fputs("\n", stdout);
            std::fwrite(findings.data(), 1, findings.size(), stdout);
        }
    }
    std::fflush(stdout);

    if (failed) return exitcode::Refused;
    if (options.check) {
        if (session.LeftOutFiles()) return exitcode::CheckFound; // an incomplete checkout
        for (const ProjectReport& p : projects)
            for (const ModuleReport& m : p.modules)
                for (const RoutineRow& r : m.routines)
                    if (NeedsWork(r)) return exitcode::CheckFound;
    }
    return exitcode::Done;
}

} // namespace cli
