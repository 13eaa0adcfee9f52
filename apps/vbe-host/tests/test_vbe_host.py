#!/usr/bin/env python3
"""The add-in DLL inside vbe-host.exe, as the VB6 IDE loads and drives it.

Runs under Wine with the DLL registered in WINEPREFIX and an X display (the
caller, scripts/test-windows32, makes both). Every button clicked through its
connection point must leave the modules as the same command of the Linux CLI
leaves them; the bars must hold exactly the add-in's buttons while connected
and none after; every run must end with no host object held.

    test_vbe_host.py HOST_EXE DLL LINUX_QZADDIN [unittest options]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
HOST = ""
DLL = ""
CLI = ""
PROGID = "qzAddIn2.ErrorHandle"
ADDIN_KEY = r"HKCU\Software\Microsoft\Visual Basic\6.0\Addins" + "\\" + PROGID
WINE = shutil.which("wine") or "wine"
ROUTINE = re.compile(r"^(?:(?:Public|Private|Friend) )?(?:Static )?(?:Sub|Function|Property (?:Get|Let|Set)) \w+")
MODULE_FILES = (".bas", ".cls", ".frm", ".ctl")
CLI_MESSAGE = re.compile(r"^qzaddin: \w+\.(?:bas|cls|frm|ctl): (.*)$", re.M)

INDIVIDUAL_BARS = """\
Code Window 6 button "Add &Error Handling" "code add" 1090
Code Window 7 button "Add &Line Numbers" "code line" 11
Code Window 8 button "&Tidy Routine" "code tidy" 2138
Code Window 9 button "Close &Windows" "close windows" 1670
Code Window 10 button "&Comment" "code comment" 938
Standard 7 button "&Full-screen interface for qzaddin" "tool" 1382
Standard 8 button "Close &Windows" "close windows" 1670
Project Window Form Folder 4 button "&Check Error Handling" "check" 1090
Project Window Form Folder 5 button "Close &Windows" "close windows" 1670
Project Window Module/Class Folder 3 button "&Check Error Handling" "check" 1090
Project Window Module/Class Folder 4 button "Close &Windows" "close windows" 1670
"""

GROUPED_BARS = """\
Code Window 6 popup "&QZ Addin"
Code Window 6.1 button "Add &Error Handling" "code add" 1090
Code Window 6.2 button "Add &Line Numbers" "code line" 11
Code Window 6.3 button "&Tidy Routine" "code tidy" 2138
Code Window 6.4 button "Close &Windows" "close windows" 1670
Code Window 6.5 button "&Comment" "code comment" 938
Menu Bar 12 popup "&QZ Addin"
Menu Bar 12.1 button "&Full-screen interface for qzaddin" "tool" 1382
Menu Bar 12.2 button "Close &Windows" "close windows" 1670
Project Window Form Folder 4 popup "&QZ Addin"
Project Window Form Folder 4.1 button "&Check Error Handling" "check" 1090
Project Window Form Folder 4.2 button "Close &Windows" "close windows" 1670
Project Window Module/Class Folder 3 popup "&QZ Addin"
Project Window Module/Class Folder 3.1 button "&Check Error Handling" "check" 1090
Project Window Module/Class Folder 3.2 button "Close &Windows" "close windows" 1670
"""

RELEASED = "disconnect: ok\nreleased: 0 objects held, 0 sinks advised\nbars: as before the connection\n"


def module_files(project):
    return sorted(p for p in project.iterdir() if p.suffix in MODULE_FILES)


def snapshot(project):
    return {p.name: p.read_bytes() for p in sorted(project.iterdir()) if p.is_file()}


def routine_lines(path):
    """Per routine, from the last up: (file line, pane line) of its first line and
    of the line after it (the first of its body, attributes skipped).

    The code pane hides the header before the module's name and every attribute
    line; the CLI's --line counts the lines of the file."""
    lines = path.read_bytes().decode("cp1252").split("\r\n")
    first = next(i for i, line in enumerate(lines) if line.startswith("Attribute VB_Name"))
    hidden, found = first, []
    for number, line in enumerate(lines[first:], start=first + 1):
        if line.startswith("Attribute "):
            hidden += 1
            continue
        if found and len(found[-1]) == 1:
            found[-1].append((number, number - hidden))
        if ROUTINE.match(line):
            found.append([(number, number - hidden)])
    return list(reversed(found))


def module_name(path):
    return re.search(rb'^Attribute VB_Name = "(\w+)"', path.read_bytes(), re.M).group(1).decode()


class HostTest(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="vbe-host-"))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def copy(self, source, name):
        target = self.work / name
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(source, target)
        return target

    def host(self, project, *args, code=0):
        """The host's output lines; every run must end with no host object held and no sink left."""
        vbp = next(project.glob("*.vbp"))
        p = subprocess.run([WINE, HOST, *args, str(vbp)], capture_output=True, text=True, errors="replace",
                           stdin=subprocess.DEVNULL, timeout=300)
        self.assertEqual(p.returncode, code, f"vbe-host {' '.join(args)}:\n{p.stdout}{p.stderr}")
        self.assertIn("released: 0 objects held, 0 sinks advised\n", p.stdout)
        return p.stdout

    def cli(self, project, *args):
        p = subprocess.run([CLI, *args], cwd=project, capture_output=True, text=True,
                           env=dict(os.environ, XDG_CONFIG_HOME=str(self.work / "config")))
        self.assertIn(p.returncode, (0, 4), f"qzaddin {' '.join(args)}:\n{p.stderr}")
        return p

    def test_unregistering_removes_what_registering_wrote(self):
        def query(key):
            p = subprocess.run([WINE, "reg", "query", key], capture_output=True, text=True, errors="replace")
            return p.stdout if p.returncode == 0 else None

        def regsvr32(*flags):
            subprocess.run([WINE, "regsvr32", "/s", *flags, DLL], check=True)

        project = self.copy(ROOT / "examples", "p")
        clsid = re.search(r"\{[0-9A-F-]+\}", query(rf"HKCU\Software\Classes\{PROGID}\CLSID")).group(0)
        for value in ("FriendlyName    REG_SZ", "LoadBehavior    REG_DWORD    0x0",
                      "CommandLineSafe    REG_DWORD    0x0", "Description    REG_SZ"):
            self.assertIn(value, query(ADDIN_KEY))
        self.assertIn("ThreadingModel    REG_SZ    Apartment",
                      query(rf"HKCU\Software\Classes\CLSID\{clsid}\InprocServer32"))
        regsvr32("/u")
        try:
            for key in (ADDIN_KEY, rf"HKCU\Software\Classes\{PROGID}", rf"HKCU\Software\Classes\CLSID\{clsid}",
                        rf"HKCR\{PROGID}", rf"HKCR\CLSID\{clsid}"):
                self.assertIsNone(query(key), key)
            self.assertIn("the add-in key", subprocess.run(
                [WINE, HOST, str(project / "Example.vbp")], capture_output=True, text=True).stderr)
        finally:
            regsvr32()
        self.assertTrue(self.host(project).startswith("connect: ok\n"))

    def test_bars_hold_exactly_the_buttons_in_both_modes_and_once_after_a_reload(self):
        project = self.copy(ROOT / "examples", "p")
        for menu, bars in (("1", INDIVIDUAL_BARS), ("0", GROUPED_BARS)):
            with self.subTest(menu=menu):
                out = self.host(project, "--setting", f"menu={menu}", "--bars", "--reload", "--bars")
                self.assertEqual(out, "connect: ok\n" + bars + "disconnect: ok\nunloaded: 0 objects held, 0 sinks advised\n"
                                 "connect: ok\n" + bars + RELEASED)

    def test_unknown_bar_ends_the_connection_with_its_error(self):
        project = self.copy(ROOT / "examples", "p")
        # The step of OnConnection names the bar that failed.
        for menu, bar, step in (("1", "Code Window", 5), ("1", "Standard", 6), ("0", "Menu Bar", 6),
                                ("0", "Project Window Module/Class Folder", 8)):
            with self.subTest(bar=bar):
                out = self.host(project, "--setting", f"menu={menu}", "--drop-bar", bar, "--bars", code=1)
                self.assertTrue(out.startswith(
                    "connect: failed: Invalid procedure call or argument "
                    f"(ErrorHandle.IDTExtensibility_OnConnection({step}):ErrorHandle.AddComBar(1):)\n"), out)
                self.assertNotIn("button", out, "no step runs after a failed connection")

    def test_external_connection_adds_error_handling_to_the_active_pane_and_no_buttons(self):
        project = self.copy(ROOT / "examples", "p")
        expected = self.copy(ROOT / "examples", "cli")
        bas = project / "modMain.bas"
        line, pane = routine_lines(bas)[0][1]  # the last routine, which has no error handling
        out = self.host(project, "--mode", "2", "--pane", f"modMain:{pane}", "--bars", "--save")
        self.assertEqual(out, "connect: ok\n" + RELEASED)
        self.cli(expected, "add-error-handling", "--line", str(line), "modMain.bas")
        self.assertNotEqual(snapshot(project), snapshot(ROOT / "examples"))
        self.assertEqual(snapshot(project), snapshot(expected))

    def test_code_window_buttons_do_what_the_cli_does(self):
        generated = self.work / "generated"
        subprocess.run([sys.executable, str(ROOT / "tools" / "gen_vb6_project.py"), "--quiet", "--out",
                        str(generated), "--seed", "3", "--lines", "1500"], check=True)
        commands = {"code add": "add-error-handling", "code line": "add-line-numbers", "code tidy": "tidy",
                    "code comment": "comment"}
        for source in (ROOT / "examples", generated):
            for parameter, command in commands.items():
                with self.subTest(project=source.name, button=parameter):
                    project = self.copy(source, "host")
                    expected = self.copy(source, "cli")
                    clicks, messages = [], []
                    # Each routine from the last up, so that no edit moves a routine still to come;
                    # on its first line, and inside it.
                    for path in module_files(source):
                        for routine in routine_lines(path):
                            for line, pane in reversed(routine) if parameter == "code comment" else routine[1:]:
                                clicks += ["--pane", f"{module_name(path)}:{pane}", "--click", parameter]
                                cli = self.cli(expected, command, "--line", str(line), path.name)
                                messages += CLI_MESSAGE.findall(cli.stderr)
                    out = self.host(project, "--answer", "ok", *clicks, "--save")
                    self.assertEqual(snapshot(project), snapshot(expected))
                    self.assertNotEqual(snapshot(project), snapshot(source))
                    # What the CLI says, the add-in says in a box, in the same order.
                    self.assertEqual(re.findall(r"^box qzAddIn2: (.*)$", out, re.M), messages)

    def test_project_window_and_toolbar_buttons_change_no_module(self):
        # "Check Error Handling" and the toolbar's button open the add-in's window, which
        # the windows' test (apps/win32-forms/tests, in the same Wine session) clicks through.
        project = self.copy(ROOT / "examples", "p")
        out = self.host(project, "--pane", "modMain:20", "--click", "close windows",
                        "--click", "close windows@Project Window Form Folder",
                        "--click", "close windows@Project Window Module/Class Folder",
                        "--click", "close windows@Standard", "--setting", "menu=1", "--save")
        self.assertEqual(len(re.findall(r"^click .*: done$", out, re.M)), 4, out)
        self.assertNotIn("box ", out)
        self.assertEqual(snapshot(project), snapshot(ROOT / "examples"))

    def test_failures_inside_a_command_reach_the_error_reporter(self):
        project = self.copy(ROOT / "examples", "p")
        # No active code pane: the code commands fail inside the click.
        out = self.host(project, "--click", "code add", "--click", "code tidy")
        self.assertEqual(out.count("Function: clsVBEEvents.cMenu_Click"), 2, out)
        self.assertIn("Error Number: 91", out)
        self.assertEqual(out.count(": done\n"), 2, out)
        self.assertTrue(out.endswith(RELEASED), out)
        # A read-only module: the add-in says so and changes nothing.
        bas = project / "modMain.bas"
        bas.chmod(0o444)
        out = self.host(project, "--pane", "modMain:20", "--click", "code add", "--click", "code comment",
                        "--save")
        self.assertEqual(out.count("box "), 2, out)
        self.assertEqual(snapshot(project), snapshot(ROOT / "examples"))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    HOST, DLL, CLI = sys.argv[1], sys.argv[2], str(Path(sys.argv[3]).resolve())
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]])
