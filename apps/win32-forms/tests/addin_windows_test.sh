#!/usr/bin/env bash
# The add-in's windows as Win32 draws them, under Wine and Xvfb: vbe-host
# loads the DLL as the IDE does, opens the main window from its button, and
# a script on a second thread clicks and types on the windows as a person's
# mouse and keys arrive.
#
#   addin_windows_test.sh VBE_HOST.exe qzAddIn2.dll QZADDIN_CLI EXAMPLES_DIR
set -euo pipefail
host=$1 dll=$2 cli=$3 examples=$4
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
xvfb-run -a wineboot -i >/dev/null 2>&1
wine regsvr32 /s "$(winepath -w "$dll")"
# A new prefix's first windows wait for its font cache: made now, not inside a step.
timeout -k 5 120 xvfb-run -a wine "$host" --click tool@Standard --window "wait frmQZAddIn;key esc" \
  "$examples/Example.vbp" >/dev/null 2>&1 || true

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
run() { # name vbe-host-arguments...
  local name=$1
  shift
  timeout -k 5 180 xvfb-run -a -s "-screen 0 1280x1024x24" wine "$host" "$@" 2>&1 | tr -d '\r' >"$work/$name.out" || true
}
has() { # name line
  grep -qxF -- "$2" "$work/$1.out" || fail "$1: no line \"$2\" in:"$'\n'"$(cat "$work/$1.out")"
}

# The work a person does in the window writes the bytes the command-line tool writes.
cp -r "$examples" "$work/by-window"
cp -r "$examples" "$work/by-tool"
run same --answer yes --click tool@Standard --save \
  --window "wait frmQZAddIn;row lvModules clsAccount;row lvRoutines Deposit;row lvRoutines Owner@Get ctrl;\
button Toolbar2 InsertEH;row lvModules frmMain;button Toolbar1 Tidy_Up_Mod;row lvModules modMain;\
button Toolbar1 ADD_Line_MOD;click cmdOK" "$work/by-window/Example.vbp"
has same "click tool: done"
export XDG_CONFIG_HOME=$work/tool-config
"$cli" add-error-handling --yes --module clsAccount --routine Deposit --routine "Owner(Get)" \
  "$work/by-tool/Example.vbp" >/dev/null
"$cli" tidy --yes --module frmMain "$work/by-tool/Example.vbp" >/dev/null
"$cli" add-line-numbers --yes --module modMain "$work/by-tool/Example.vbp" >/dev/null
diff -r "$work/by-tool" "$work/by-window" >&2 || fail "the window's work differs from the tool's"
diff -rq "$examples" "$work/by-window" >/dev/null && fail "the window changed nothing"

# The keys: Tab follows the model's tab order, an access key presses its
# button (Details opens the statistics), Esc and the Close button unload the
# window; a form without a control box stays when asked to close. Each
# showing after an unload, and after the add-in is loaded again, leaves as
# many windows and objects behind as the first.
run keys --click tool@Standard --gui --click tool@Standard --gui --reload --click tool@Standard --gui \
  --window "wait frmQZAddIn;focus;key tab;focus;close;rows lvModules;key alt+d;wait frmStats;key esc;\
wait frmQZAddIn;key esc;wait frmQZAddIn;click cmdOK;wait frmQZAddIn;key esc" "$work/by-tool/Example.vbp"
has keys "focus: lvModules"
has keys "focus: lvRoutines"
has keys "rows lvModules: 4"
has keys "window wait frmStats: done"
has keys "released: 0 objects held"
[ "$(grep -c '^click tool: done$' "$work/keys.out")" = 3 ] || fail "keys: the window did not close three times"
[ "$(grep '^gui: ' "$work/keys.out" | sort -u | wc -l)" = 1 ] ||
  fail "keys: objects left behind: $(grep '^gui: ' "$work/keys.out" | tr '\n' ' ')"
exit $status
