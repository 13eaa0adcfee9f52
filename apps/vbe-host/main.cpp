// vbe-host: plays the VB6 IDE for the add-in DLL, over our IDE stand-in.
// It loads the projects named, loads the add-in as the IDE does, and then
// does what the options say, in their order, printing what happened:
//
//   vbe-host [--mode N] [--setting KEY=VALUE]... [--answer yes|no|default]
//            [--drop-bar BAR]... [--bars] [--pane MODULE:LINE]
//            [--click PARAMETER[@BAR]]... [--each-routine PARAMETER@MODULE]...
//            [--show] [--reload] [--gui] [--window SCRIPT] [--undrawn BUTTONS] [--calls] [--clock]
//            [--save] [--stale-main-window] PATH...
//
// --mode: the connect mode (0 after startup, 1 startup, 2 external, 3 command line);
// --setting: written to the add-in's settings before it loads; --answer: how
// the add-in's boxes are answered; --drop-bar: the IDE has no bar of that name
// (as an IDE that names its bars otherwise); --bars: the add-in's controls on
// the IDE's bars; --pane: the active code pane and its cursor line; --click: a
// click on the add-in's button of that parameter (on the Code Window bar unless
// @BAR), through its connection point; --each-routine: that click on the
// Code Window bar with the cursor on each routine of the module in turn, from
// the last up (a whole-module run through the code window); --show: the
// add-in's Show, late bound; --reload: unload the add-in and load it again;
// --gui: the process's window and GDI object counts; --window: a script of a
// person's clicks and keys on the add-in's windows, run beside the steps
// (window_script.h); --undrawn: the add-in draws no window, and clicks the
// named buttons (";" between them) on each window's model when it opens,
// then closes it (undrawn_windows.h of the DLL; for measuring); --calls: at
// the end, the calls the add-in made on the IDE's objects and the time the
// host took to answer them, by member (for measuring); --clock: each line
// printed starts with the seconds since the host started; --save: write the
// changed modules; --stale-main-window: the IDE's main window handle is that
// of a window already destroyed. The --pane options before every other step
// take effect before the connection (for --mode 2). After the end of the
// connection it says whether the bars are as they were before it. Exit 0
// when every step succeeded, 1 when a step of the add-in failed or the bars
// were left changed, 2 for wrong usage, files that cannot be opened or no
// window to be had, 3 when a step of the window script failed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "addin_loader.h"
#include "box_answerer.h"
#include "dispatch_object.h"
#include "ide/ide.h"
#include "ide_objects.h"
#include "platform/wide.h"
#include "platform/windows_services.h"
#include "project_opener.h"
#include "window_script.h"

namespace {

std::mutex g_printing;
bool g_clock = false;
const auto g_start = std::chrono::steady_clock::now();

void Print(const std::string& line) {
    const std::lock_guard lock(g_printing);
    if (g_clock) {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - g_start;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f ", since.count());
        std::cout << stamp;
    }
    std::cout << line << '\n' << std::flush;
}

struct Step {
    std::string what;
    std::string value;
};

struct Options {
    int mode = 0;
    std::string answer = "default";
    std::string window;
    std::optional<std::string> undrawn;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::string> droppedBars;
    std::vector<std::string> panesBefore; // --pane before every other step
    std::vector<Step> steps;
    bool save = false;
    bool calls = false;
    bool staleMainWindow = false;
    std::vector<std::string> paths;
};

std::optional<Options> Parse(int argc, wchar_t** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = platform::Narrow(argv[i]);
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return platform::Narrow(argv[++i]);
        };
        if (arg == "--mode" || arg == "--answer" || arg == "--setting" || arg == "--pane" ||
            arg == "--click" || arg == "--each-routine" || arg == "--drop-bar" || arg == "--window" ||
            arg == "--undrawn") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (arg == "--mode")
                o.mode = std::stoi(*v);
            else if (arg == "--answer")
                o.answer = *v;
            else if (arg == "--drop-bar")
                o.droppedBars.push_back(*v);
            else if (arg == "--pane" && o.steps.empty())
                o.panesBefore.push_back(*v);
            else if (arg == "--window")
                o.window = *v;
            else if (arg == "--undrawn")
                o.undrawn = *v;
            else if (arg == "--setting") {
                const size_t equals = v->find('=');
                if (equals == std::string::npos) return std::nullopt;
                o.settings.emplace_back(v->substr(0, equals), v->substr(equals + 1));
            } else
                o.steps.push_back({arg, *v});
        } else if (arg == "--bars" || arg == "--show" || arg == "--reload" || arg == "--gui") {
            o.steps.push_back({arg, {}});
        } else if (arg == "--save") {
            o.save = true;
        } else if (arg == "--calls") {
            o.calls = true;
        } else if (arg == "--clock") {
            g_clock = true;
        } else if (arg == "--stale-main-window") {
            o.staleMainWindow = true;
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            o.paths.push_back(arg);
        }
    }
    return o;
}

constexpr const char* kBars[] = {"Code Window", "Standard", "Menu Bar", "Project Window Form Folder",
                                 "Project Window Module/Class Folder"};

// The add-in's controls on a bar (those with a parameter, and the pop-ups
// holding them), with their place.
std::vector<std::string> AddInControls(vbide::CommandBarControls& controls, const std::string& prefix) {
    std::vector<std::string> lines;
    for (int32_t i = 1; i <= controls.Count(); ++i) {
        vbide::CommandBarControl& control = controls.Item(i);
        const std::string place = prefix + std::to_string(i);
        if (control.Type() == vbide::cbt::Popup) {
            const std::vector<std::string> inner = AddInControls(control.Controls(), place + ".");
            if (inner.empty()) continue;
            lines.push_back(place + " popup \"" + control.Caption() + "\"");
            lines.insert(lines.end(), inner.begin(), inner.end());
        } else if (!control.Parameter().empty()) {
            lines.push_back(place + " button \"" + control.Caption() + "\" \"" + control.Parameter() + "\" " +
                            std::to_string(control.FaceId()));
        }
    }
    return lines;
}

// Every control of a bar, nested ones too, for telling whether the bar changed.
void Describe(vbide::CommandBarControls& controls, std::string& into) {
    for (int32_t i = 1; i <= controls.Count(); ++i) {
        vbide::CommandBarControl& control = controls.Item(i);
        into += std::to_string(control.Type()) + " " + std::to_string(control.Id()) + " " +
                control.Caption() + " " + control.Parameter() + "\n";
        if (control.Type() == vbide::cbt::Popup) {
            into += "{\n";
            Describe(control.Controls(), into);
            into += "}\n";
        }
    }
}

bool Known(const Options& o, const char* bar) {
    return std::find(o.droppedBars.begin(), o.droppedBars.end(), bar) == o.droppedBars.end();
}

std::string DescribeBars(ide::Ide& ide, const Options& o) {
    std::string all;
    for (const char* bar : kBars) {
        if (!Known(o, bar)) continue;
        all += std::string(bar) + "\n";
        Describe(ide.CommandBars().Item(bar).Controls(), all);
    }
    return all;
}

void PrintBars(ide::Ide& ide, const Options& o) {
    for (const char* bar : kBars) {
        if (!Known(o, bar)) continue;
        for (const std::string& line : AddInControls(ide.CommandBars().Item(bar).Controls(), ""))
            Print(std::string(bar) + " " + line);
    }
}

vbide::CommandBarControl* FindButton(vbide::CommandBarControls& controls, const std::string& parameter) {
    for (int32_t i = 1; i <= controls.Count(); ++i) {
        vbide::CommandBarControl& control = controls.Item(i);
        if (control.Type() == vbide::cbt::Popup) {
            if (auto* inner = FindButton(control.Controls(), parameter)) return inner;
        } else if (control.Parameter() == parameter) {
            return &control;
        }
    }
    return nullptr;
}

void SetPane(ide::Ide& ide, const std::string& where) {
    const size_t colon = where.rfind(':');
    const std::string name = where.substr(0, colon);
    const int32_t line = colon == std::string::npos ? 1 : std::stoi(where.substr(colon + 1));
    for (ide::ComponentImpl* component : apps::CodeComponents(ide)) {
        if (component->Name() != name) continue;
        ide.SetActiveCodePane(component->CodeModule());
        ide.ActiveCodePane()->SetSelection(line, 1, line, 1);
        return;
    }
    throw std::runtime_error("no module " + name);
}

// Clicks `button` with the cursor on the body line of each routine of the
// module, from the last routine up, so that an edit moves no routine still to
// come; the number of clicks.
int ClickEachRoutine(ide::Ide& ide, const std::string& module, vbide::CommandBarControl& button) {
    SetPane(ide, module + ":1");
    vbide::CodeModule& code = ide.ActiveCodePane()->CodeModule();
    int clicks = 0;
    int32_t line = code.CountOfLines();
    while (line > code.CountOfDeclarationLines()) {
        int32_t kind = 0;
        const std::string name = code.ProcOfLine(line, kind);
        if (name.empty()) {
            --line;
            continue;
        }
        const int32_t start = code.ProcStartLine(name, kind);
        const int32_t body = code.ProcBodyLine(name, kind);
        ide.ActiveCodePane()->SetSelection(body, 1, body, 1);
        ide.ClickControl(button);
        ++clicks;
        line = start - 1;
    }
    return clicks;
}

// Runs the steps against the loaded add-in; false when one of the add-in's failed.
bool RunSteps(ide::Ide& ide, IDispatch* vbe, const Options& o, std::unique_ptr<host::LoadedAddIn>& addIn) {
    bool ok = true;
    const auto report = [&](const std::string& what, HRESULT hr) {
        if (SUCCEEDED(hr)) {
            Print(what + ": ok");
        } else {
            Print(what + ": failed: " + addIn->LastError());
            ok = false;
        }
    };
    for (const Step& step : o.steps) {
        if (step.what == "--bars") {
            PrintBars(ide, o);
        } else if (step.what == "--pane") {
            SetPane(ide, step.value);
        } else if (step.what == "--click") {
            const size_t at = step.value.find('@');
            const std::string parameter = step.value.substr(0, at);
            const std::string bar = at == std::string::npos ? "Code Window" : step.value.substr(at + 1);
            vbide::CommandBarControl* button = FindButton(ide.CommandBars().Item(bar).Controls(), parameter);
            if (!button) throw std::runtime_error("no button \"" + parameter + "\" on " + bar);
            ide.ClickControl(*button);
            Print("click " + parameter + ": done");
        } else if (step.what == "--each-routine") {
            const size_t at = step.value.find('@');
            const std::string parameter = step.value.substr(0, at);
            const std::string module = at == std::string::npos ? std::string() : step.value.substr(at + 1);
            vbide::CommandBarControl* button =
                FindButton(ide.CommandBars().Item("Code Window").Controls(), parameter);
            if (!button) throw std::runtime_error("no button \"" + parameter + "\" on Code Window");
            Print("clicks " + parameter + ": " + std::to_string(ClickEachRoutine(ide, module, *button)) +
                  " routines");
        } else if (step.what == "--gui") {
            Print("gui: " + host::GuiObjects(::GetCurrentThreadId()));
        } else if (step.what == "--show") {
            report("show", addIn->CallByName(L"Show"));
        } else if (step.what == "--reload") {
            report("disconnect", addIn->Disconnect(1));
            addIn.reset();
            ::CoFreeUnusedLibraries();
            Print("unloaded: " + std::to_string(host::LiveHostObjects() - 1) + " objects held, " +
                  std::to_string(host::AdvisedSinks()) + " sinks advised");
            addIn = std::make_unique<host::LoadedAddIn>(L"qzAddIn2.ErrorHandle");
            report("connect", addIn->Connect(vbe, o.mode));
        }
    }
    return ok;
}

int Run(const Options& o) {
    ide::Ide ide;
    apps::OpenPaths(ide, o.paths);
    platform::RegistrySettingsStore store;
    for (const auto& [key, value] : o.settings)
        store.Save("qzAddIn2", "ErrorHandling", key, value);

    for (const std::string& bar : o.droppedBars)
        ide.Bars().RemoveBar(bar);
    const std::string barsBefore = DescribeBars(ide, o);
    for (const std::string& pane : o.panesBefore)
        SetPane(ide, pane);

    HWND mainWindow = ::CreateWindowExW(0, L"STATIC", L"vbe-host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                        nullptr, nullptr, nullptr, nullptr);
    // Under Wine a desktop made without a display gives every window of the session the null driver.
    if (!mainWindow)
        throw std::runtime_error("cannot create the IDE's main window (no display?): " +
                                 platform::SystemMessage(::GetLastError()));
    // The handle of a window that is gone, as an IDE closing its main window may give.
    if (o.staleMainWindow) ::DestroyWindow(mainWindow);
    host::BoxAnswerer answerer(::GetCurrentThreadId(), o.answer,
                               [](const std::string& box) { Print("box " + box); });
    std::optional<host::WindowScript> script;
    if (!o.window.empty())
        script.emplace(::GetCurrentThreadId(), o.window, answerer,
                       [](const std::string& line) { Print(line); });
    if (o.undrawn) ::SetEnvironmentVariableW(L"QZADDIN_UNDRAWN", platform::Widen(*o.undrawn).c_str());
    IDispatch* vbe = host::ExposeVBE(ide, mainWindow);
    if (o.calls) host::CountCalls();
    bool ok = true;
    {
        auto addIn = std::make_unique<host::LoadedAddIn>(L"qzAddIn2.ErrorHandle");
        const HRESULT connected = addIn->Connect(vbe, o.mode);
        Print(SUCCEEDED(connected) ? "connect: ok" : "connect: failed: " + addIn->LastError());
        ok = SUCCEEDED(connected) && RunSteps(ide, vbe, o, addIn);
        const HRESULT disconnected = addIn->Disconnect(1);
        Print(SUCCEEDED(disconnected) ? "disconnect: ok" : "disconnect: failed: " + addIn->LastError());
        addIn.reset();
    }
    script.reset();
    if (o.calls)
        for (const std::string& line : host::CallCounts())
            Print(line);
    vbe->Release();
    ::CoFreeUnusedLibraries();
    Print("released: " + std::to_string(host::LiveHostObjects()) + " objects held, " +
          std::to_string(host::AdvisedSinks()) + " sinks advised");
    if (DescribeBars(ide, o) == barsBefore) {
        Print("bars: as before the connection");
    } else {
        Print("bars: changed by the add-in");
        ok = false;
    }
    if (o.save)
        for (const ide::SaveFailure& failure : ide.SaveAll())
            Print("not saved: " + failure.path.string() + ": " + failure.error.description);
    if (!o.staleMainWindow) ::DestroyWindow(mainWindow);
    return ok ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options || options->paths.empty()) {
        std::cerr
            << "usage: vbe-host [--mode N] [--setting KEY=VALUE]... [--answer yes|no|default] [--bars]\n"
               "                [--pane MODULE:LINE] [--click PARAMETER[@BAR]]... [--show] [--reload] "
               "[--gui]\n"
               "                [--window SCRIPT] [--undrawn BUTTONS] [--calls] [--clock] [--save]\n"
               "                [--stale-main-window]\n"
               "                PATH...\n";
        return 2;
    }
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    int result = 2;
    try {
        result = Run(*options);
    } catch (const std::exception& error) {
        std::cerr << "vbe-host: " << error.what() << '\n';
    }
    ::CoUninitialize();
    return result;
}
