/*
 * Reports line counts per project, module and routine by reading them off the add-in's own
 * statistics window instead of counting source lines here. RunStats loads the projects, picks the
 * modules, connects the add-in and then opens the window for one project after another, copying
 * its list rows into a Statistics each. Printing starts only after the window has been run, as
 * JSON or as tables, from those copies alone. The one figure computed here is the total when
 * modules were named, since the window's own total covers the whole project.
 */
#include "stats_report.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_error.h"
#include "json_output.h"
#include "session.h"
#include "table.h"
#include "targets.h"
#include "text_encoding.h"
#include "ui/frm_stats.h"
#include "util/vbstring.h"
#include "window_driver.h"
#include "workers.h"

namespace cli {
namespace {

// ReadModuleRow fills this by position, so the order of the fields is tied to the order of the
// window's columns. Moving a field means changing that function too.
struct ModuleFigures {
    std::string name;
    std::string file; // the module's file; the project's for the total
    long routines = 0, total = 0, declaration = 0, blank = 0, comments = 0, code = 0;
};

// `kind` is "Get", "Let" or "Set" for a property accessor and empty for other routines.
// ReadRoutineRow fills the fields by position.
struct RoutineFigures {
    std::string module, name, kind;
    long total = 0, blank = 0, comments = 0, code = 0;
};

// The texts kept here have been through DisplayText already, so the printing functions use them as
// they stand. `routines` stays empty unless modules were named on the command line.
struct Statistics {
    std::string project;
    std::string file;
    std::vector<ModuleFigures> modules;
    ModuleFigures total;
    std::vector<RoutineFigures> routines;
};

// An empty cell, a text without a number and a number too large for a long all give 0. stol stops
// at the first character that is not a digit, so "12 x" gives 12; the cells must hold plain digits
// without grouping marks.
long Number(const ui::ListItem& row, int32_t column) {
    try {
        const std::string& text = row.SubItem(column);
        return text.empty() ? 0 : std::stol(text);
    } catch (const std::exception&) {
        return 0;
    }
}

ModuleFigures ReadModuleRow(const ui::ListItem& row) {
    // The empty string is the file, which a row does not show; RunStats fills it in once it has
    // found the row's component.
    return {DisplayText(row.Text()), "",
            Number(row, 1),          Number(row, 2),
            Number(row, 3),          Number(row, 4),
            Number(row, 5),          Number(row, 6)};
}

// Adds the figures only; the name and file of `sum` stay as they are.
void Add(ModuleFigures& sum, const ModuleFigures& m) {
    sum.routines += m.routines;
    sum.total += m.total;
    sum.declaration += m.declaration;
    sum.blank += m.blank;
    sum.comments += m.comments;
    sum.code += m.code;
}

// A routine row's text carries its accessor: "Value  (Get)".
RoutineFigures ReadRoutineRow(const std::string& module, const ui::ListItem& row) {
    RoutineFigures r{module, row.Text(), "", Number(row, 1), Number(row, 2), Number(row, 3), Number(row, 4)};
    for (const char* kind : {"Get", "Let", "Set"}) {
        const std::string suffix = std::string("  (") + kind + ")";
        // "Value  (Get)" has 12 characters and the suffix 7, both spaces included, so the first 5,
        // "Value", are kept. Asking for a longer name than the suffix ensures that the cut never
        // leaves an empty name.
        if (r.name.size() > suffix.size() &&
            r.name.compare(r.name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            r.name.resize(r.name.size() - suffix.size());
            r.kind = kind;
        }
    }
    r.name = DisplayText(r.name);
    return r;
}

// Shared by the module entries and the totals, so both carry the same keys in the same order.
nlohmann::ordered_json Figures(const ModuleFigures& m) {
    return {{"routines", m.routines}, {"total", m.total},       {"declaration", m.declaration},
            {"blank", m.blank},       {"comments", m.comments}, {"code", m.code}};
}

// `out` is the object to build on: the caller hands in either the started document or an empty
// object, and gets it back with the project's keys added.
nlohmann::ordered_json ProjectJson(const Statistics& s, nlohmann::ordered_json out) {
    out["project"] = s.project;
    out["file"] = s.file;
    out["modules"] = nlohmann::ordered_json::array();
    for (const ModuleFigures& m : s.modules) {
        nlohmann::ordered_json jm = {{"name", m.name}};
        jm.update(Figures(m));
        // An ordered_json keeps its keys in the order they were added, so the file is set after
        // the figures to stand last.
        jm["file"] = m.file;
        out["modules"].push_back(std::move(jm));
    }
    nlohmann::ordered_json total = {{"modules", s.modules.size()}};
    total.update(Figures(s.total));
    out["total"] = std::move(total);
    out["routines"] = nlohmann::ordered_json::array();
    for (const RoutineFigures& r : s.routines)
        out["routines"].push_back({{"module", r.module},
                                   {"name", r.name},
                                   {"kind", r.kind},
                                   {"total", r.total},
                                   {"blank", r.blank},
                                   {"comments", r.comments},
                                   {"code", r.code}});
    return out;
}

// The first project's figures stand at the top, as they always did; "projects" holds every project's.
void PrintStatsJson(const std::vector<Statistics>& all) {
    // front() needs at least one project; RunStats fails before it gets here with none. That first
    // project is written twice, here and again in the array.
    nlohmann::ordered_json out = ProjectJson(all.front(), JsonDocument());
    out["projects"] = nlohmann::ordered_json::array();
    for (const Statistics& s : all)
        out["projects"].push_back(ProjectJson(s, nlohmann::ordered_json::object()));
    PrintJson(out);
}

std::string TextOf(const Statistics& s, bool color) {
    using A = Table::Align;
    std::string out = Paint("Statistics for " + s.project, Color::Bold, color) +
                      (s.file.empty() ? "" : "  " + s.file) + "\n";
    Table modules({{"Module"},
                   {"Routines", A::Right},
                   {"Total", A::Right},
                   {"Declaration", A::Right},
                   {"Blank", A::Right},
                   {"Comments", A::Right},
                   {"Code", A::Right}});
    // The name is passed apart from the figures because the last row's label is made up on the
    // spot, such as "Total (3 modules)".
    auto row = [](const std::string& name, const ModuleFigures& m, Color c) {
        return std::vector<Cell>{{name, c},
                                 {std::to_string(m.routines), c},
                                 {std::to_string(m.total), c},
                                 {std::to_string(m.declaration), c},
                                 {std::to_string(m.blank), c},
                                 {std::to_string(m.comments), c},
                                 {std::to_string(m.code), c}};
    };
    for (const ModuleFigures& m : s.modules)
        modules.AddRow(row(m.name, m, Color::None));
    modules.AddRow(row("Total (" + std::to_string(s.modules.size()) + " modules)", s.total, Color::Bold));
    out += modules.Render(color);

    std::string current;
    Table* routines = nullptr;
    std::vector<std::pair<std::string, Table>> tables;
    for (const RoutineFigures& r : s.routines) {
        // Starts a new table whenever the module changes, which relies on a module's routines
        // standing together in the list. emplace_back may move the tables already there, so
        // `routines` has to be pointed at the new last one each time and not kept across an
        // insertion.
        if (!routines || r.module != current) {
            current = r.module;
            tables.emplace_back(r.module, Table({{"Routine"},
                                                 {"Type"},
                                                 {"Total", A::Right},
                                                 {"Blank", A::Right},
                                                 {"Comments", A::Right},
                                                 {"Code", A::Right}}));
            routines = &tables.back().second;
        }
        routines->AddRow({{r.name},
                          {r.kind},
                          {std::to_string(r.total)},
                          {std::to_string(r.blank)},
                          {std::to_string(r.comments)},
                          {std::to_string(r.code)}});
    }
    for (const auto& [module, table] : tables)
        out += "\n" + Paint(module, Color::Bold, color) + "\n" + table.Render(color);
    return out;
}

} // namespace

// The project settings and the in-memory switch come before Connect, so that they are in force
// when the add-in starts.
int RunStats(const Options& options, const Terminal& terminal) {
    Session session(terminal, false, 1, options.quiet);
    session.UseProjectSettings(options.paths, options.settingsFile);
    if (options.verbose) session.TellSettingsInForce();
    session.KeepSettingsInMemory();
    session.Ide().ReadWith(JobsWanted(options));
    session.Load(options.paths, options.strict);
    // These pointers refer to components owned by the session's IDE, so they are good only while
    // the session lives and its projects stay loaded.
    const std::vector<ide::ComponentImpl*> chosen = ChooseModules(session, options.modules);
    session.Connect();

    std::vector<Statistics> all;
    WindowDriver window(session);
    window.Run([&] {
        for (int p = 0; p < window.ProjectCount(); ++p) {
            // The same index serves the window's project list and the IDE, so both must keep their
            // projects in the same order.
            ide::ProjectImpl& project = session.Ide().Project(static_cast<size_t>(p));
            // The modules --module names, shown per routine too.
            std::vector<ide::ComponentImpl*> detailed;
            for (ide::ComponentImpl* c : chosen)
                if (!options.modules.empty() && &c->Project() == &project) detailed.push_back(c);
            // With --module, a project none of whose modules is chosen has nothing to show.
            if (!options.modules.empty() && detailed.empty()) continue;
            Statistics stats;
            stats.project = DisplayText(project.Name());
            stats.file = DisplayText(project.FilePath().string());
            window.ChooseProject(p);
            window.OpenStatistics([&](frmStats& form) {
                ui::ListView& modules = form.lvModules;
                // List rows are numbered from 1, hence the loop up to and including ItemCount.
                for (int32_t i = 1; i <= modules.ItemCount(); ++i) {
                    const ui::ListItem& row = modules.Item(i);
                    // The total row is recognised by how its text begins and is never kept as a
                    // module.
                    if (row.Text().starts_with(frmStats::kTotalRow)) {
                        if (options.modules.empty()) stats.total = ReadModuleRow(row);
                        continue;
                    }
                    // May find no component. Without --module the row is still counted, only with
                    // no file; with --module it is skipped, since a null pointer is not among the
                    // chosen ones.
                    ide::ComponentImpl* component = ComponentOfRow(session.Ide(), p, row.Text());
                    if (!options.modules.empty() &&
                        std::find(detailed.begin(), detailed.end(), component) == detailed.end())
                        continue;
                    stats.modules.push_back(ReadModuleRow(row));
                    if (component) stats.modules.back().file = DisplayText(Session::FileLabel(*component));
                    // The window's total row covers every module; the chosen ones add up to their own.
                    if (!options.modules.empty()) Add(stats.total, stats.modules.back());
                }
                // A second pass over the rows, so routines come in the order of the chosen modules
                // while the module list keeps the window's order.
                for (ide::ComponentImpl* c : detailed) {
                    for (int32_t i = 1; i <= modules.ItemCount(); ++i) {
                        ui::ListItem& row = modules.Item(i);
                        if (!vb::TextEqual(row.Text(), c->Name())) continue;
                        session.Box().BeginModule(Session::FileLabel(*c));
                        // The row has to be clicked before Details, which works on the selected
                        // module. The routine rows are copied out at once, before the next
                        // module's details are asked for.
                        modules.ClickItem(row);
                        form.cmdDetails.Click();
                        session.Box().EndModule();
                        // Converted the same way as in ReadModuleRow, so a routine's module reads
                        // exactly like the name in the module list.
                        const std::string name = DisplayText(row.Text());
                        for (int32_t r = 1; r <= form.lvRoutines.ItemCount(); ++r)
                            stats.routines.push_back(ReadRoutineRow(name, form.lvRoutines.Item(r)));
                        break;
                    }
                }
            });
            // The callback above fills `stats` by reference, so it may be moved away only after
            // OpenStatistics has returned.
            all.push_back(std::move(stats));
        }
    });
    // The progress line is cleared before anything is printed, so that the two do not mix on a
    // terminal.
    session.Progress().Clear();
    // Also reached when each project was passed over because none of its modules was chosen.
    if (all.empty()) Fail(exitcode::BadInput, "no project to count");
    if (options.json) {
        PrintStatsJson(all);
    } else if (!options.quiet) {
        std::string out;
        for (const Statistics& s : all)
            out += (out.empty() ? "" : "\n") + TextOf(s, terminal.stdoutColor);
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    // Flushed while the session is still alive, because the process may end right after it.
    std::fflush(stdout);
    // The figures are printed even when the message box counted failures; only the exit code tells
    // of them.
    return session.Box().Failures() > 0 ? exitcode::Refused : exitcode::Done;
}

} // namespace cli
