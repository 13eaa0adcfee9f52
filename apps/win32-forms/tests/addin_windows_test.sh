#!/usr/bin/env bash
# The add-in's windows as Win32 draws them, under Wine and Xvfb: vbe-host
# loads the DLL as the IDE does, opens the main window from its button, and
# a script on a second thread clicks and types on the windows as a person's
# mouse and keys arrive.
#
#   addin_windows_test.sh VBE_HOST.exe qzAddIn2.dll QZADDIN_CLI EXAMPLES_DIR
#
# Inside a Wine session with the DLL registered (QZ_WINE_SESSION set, as
# scripts/test-windows32 runs it) it uses that session; else it makes one of
# its own (scripts/wine-session) in a fresh prefix. Each run of the host has
# a time limit: a window that never comes is a failure with a message, not
# a hang.
set -euo pipefail
host=$1 dll=$2 cli=$3 examples=$4
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${QZ_WINE_SESSION:-}" ]; then
  session=$(mktemp -d)
  trap 'rm -rf "$session"' EXIT
  WINEPREFIX=$session/prefix "$here/../../../scripts/wine-session" bash -c '
    wine regsvr32 /s "$(winepath -w "$2")"
    QZ_WINE_SESSION=1 bash "$0" "$@"' "$0" "$@"
  exit
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The add-in's settings as a new user's, whatever ran in the session before.
wine reg delete 'HKCU\Software\VB and VBA Program Settings\qzAddIn2' /f >/dev/null 2>&1 || true

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
run() { # name vbe-host-arguments...
  local name=$1 limit=${QZ_RUN_LIMIT:-120} code=0
  shift
  timeout -k 5 "$limit" wine "$host" "$@" >"$work/$name.raw" 2>&1 || code=$?
  tr -d '\r' <"$work/$name.raw" >"$work/$name.out"
  if [ "$code" = 124 ] || [ "$code" = 137 ]; then
    fail "$name: vbe-host still running after $limit s; its output:"$'\n'"$(cat "$work/$name.out")"
  fi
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
has keys "released: 0 objects held, 0 sinks advised"
[ "$(grep -c '^click tool: done$' "$work/keys.out")" = 3 ] || fail "keys: the window did not close three times"
[ "$(grep '^gui: ' "$work/keys.out" | sort -u | wc -l)" = 1 ] ||
  fail "keys: objects left behind: $(grep '^gui: ' "$work/keys.out" | tr '\n' ' ')"
grep -q '^gui: .* drawing 0$' "$work/keys.out" || fail "keys: the windows' GDI objects outlive them"

# A window that cannot be made (the IDE's main window handle is stale) is an
# error in the add-in's box, not a showing without a window that never ends;
# the next showing fails the same way, not as a form shown already.
run stale --stale-main-window --click tool@Standard --click tool@Standard "$work/by-tool/Example.vbp"
[ "$(grep -c '^click tool: done$' "$work/stale.out")" = 2 ] &&
  [ "$(grep -c 'Error Description: Cannot create the window of frmQZAddIn' "$work/stale.out")" = 2 ] ||
  fail "stale: no box for the window that could not be made, twice:"$'\n'"$(cat "$work/stale.out")"

# Resizing runs the model's layout: the controls go where its Form_Resize
# puts them (the tab strip half a button's height in from the right and 2.5
# heights from the bottom, OK half a height from the bottom), at two sizes.
# Status over a larger project keeps the model busy: the window is disabled
# with the wait cursor meanwhile and enabled after.
python3 "$here/../../../tools/gen_vb6_project.py" --quiet --out "$work/larger" --modules 60 --lines 12000
run layout --click tool@Standard --window "wait frmQZAddIn;gui;size 900 700;where cmdOK;where TabStrip1;\
size 700 520;where cmdOK;where TabStrip1;busy cmdStatus;key esc" "$work/larger"/*.vbp
grep -q '^gui: .* drawing [1-9]' "$work/layout.out" || fail "layout: no GDI objects counted while shown"
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; } # two lengths doubled, within a pixel
for size in "900 700" "700 520"; do
  read -r _ _ _ okTop _ okBottom _ width height < <(grep "^where cmdOK: .* in $size$" "$work/layout.out") ||
    { fail "layout: cmdOK not placed at $size:"$'\n'"$(cat "$work/layout.out")"; continue; }
  read -r _ _ _ _ tabRight tabBottom _ _ _ < <(grep "^where TabStrip1: .* in $size$" "$work/layout.out")
  h=$((okBottom - okTop))
  near $((2 * (height - okBottom))) $h || fail "layout: OK ends at $okBottom of $height"
  near $((2 * (width - tabRight))) $h || fail "layout: the tab strip ends at $tabRight of $width"
  near $((2 * (height - tabBottom))) $((5 * h)) || fail "layout: the tab strip ends at $tabBottom of $height"
done
has layout "busy cmdStatus: disabled with the wait cursor, then enabled"
exit $status
