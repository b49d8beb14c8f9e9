#!/bin/sh
# The menus worked through the headless backend: reset, view ranges, display switches, steps
# per period, Mono / Color and keyboard navigation, with golden pictures of the working screen
# at start, an open menu with its description and the Mono screen.
# usage: headless_menus.sh ORVANTIS SOURCE_DIR
# ORV_UPDATE_GOLDEN=1 makes the pictures of this run the golden ones (tests/e2e/golden).
set -eu
bin=$1
src=$2
golden="$src/tests/e2e/golden"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME: runs the script read from standard input with a first argument (no title screen); the
# pictures and dumps go to $work/NAME.
run() {
  mkdir "$work/$1"
  cat > "$work/$1/script.txt"
  "$bin" --headless --script "$work/$1/script.txt" --out "$work/$1" x
}

# check NAME: runs the Python assertions on standard input with the dumps of run NAME loaded
# into d["file"] (without ".json").
check() {
  python3 -c '
import glob, json, os, sys
d = {os.path.basename(f)[:-5]: json.load(open(f)) for f in glob.glob(sys.argv[1] + "/*.json")}
def entries(dump, menu):
    return [(e["text"], e["description"]) for e in dump["menus"][menu]["entries"]]
exec(sys.stdin.read())
' "$work/$1"
}

compare() {
  python3 "$golden/png_compare.py" "$1" "$golden/$2"
}

# choose X N: the script lines that open the bar title at column X (moving onto it first and
# clicking there) and choose entry N with Down and Enter. Titles: Datei at x 30, Service 100,
# Bildbereich 200, Anzeige 330, Rechnung 510.
choose() {
  echo "move $1 8"
  echo "click $1 8"
  n=1
  while [ "$n" -lt "$2" ]; do
    echo "key down"
    n=$((n + 1))
  done
  echo "key enter"
}

# --- "      N E U   " after " 2  Wellenlängen" ---------------------------------------------
{
  choose 200 2
  echo "dump range2.json"
  choose 30 1
  echo "dump reset.json"
  printf 'move 200 8\nclick 200 8\ndump reopened.json\nkey esc\n'
} | run reset_range
check reset_range <<'PY'
r2, r1, again = d["range2"]["sim"], d["reset"]["sim"], d["reopened"]
assert (r2["rangeCode"], r2["xHalfRange"], r2["yHalfRange"], r2["curveStart"]) == (2, 640, 480, 30), r2
assert d["range2"]["shell"]["plotWindow"]["xMin"] == -639
assert (r1["rangeCode"], r1["xHalfRange"], r1["curveStart"], r1["curveEnd"]) == (1, 320, 15, 320), r1
assert r1["flowLevel"] == r1["flowLevelBase"], r1["flowLevel"]
assert d["reset"]["shell"]["plotWindow"]["xMin"] == -319
assert d["reset"]["shell"]["plotWindow"]["yMax"] == 222
assert r1["lineCount"] == len(d["reset"]["startPoints"]) and r1["simTime"] == 0
assert again["menus"]["rangeMenu"]["marks"][0] == 1, again["menus"]["rangeMenu"]["marks"]
PY

# --- "      N E U   " in 3-D with curves and another number of steps ---------------------------
# Energy flow on, curves on, 50 steps per period, then 3-D (which switches the flow off).
{
  echo "snap start.png"
  choose 330 5
  choose 330 3
  choose 510 8
  choose 330 1
  echo "dump before.json"
  choose 30 1
  printf 'move 300 300\ndump after.json\n'
} | run reset_3d
check reset_3d <<'PY'
b, a = d["before"], d["after"]
assert (b["sim"]["show3D"], b["sim"]["showCurves"], b["sim"]["showEnergyFlow"]) == (True, True, False)
assert entries(b, "serviceMenu")[0] == ("    Mono / Color ", " Schaltet auf Monochrom- bzw. Farb-Darstellung  ( z.B. für eine Hard-Copy ).")
assert entries(b, "serviceMenu")[2] == ("    English", " Wechselt die Sprache aller Texte:  English .")
assert b["menus"]["stepsMenuItem"] == 8 and b["sim"]["timeStep"] == 1.92e-08
s = a["sim"]
assert (s["show3D"], s["showCurves"], s["showEnergyFlow"]) == (False, False, False), s
assert (s["linesPerGroup"], s["lineSpacing"], s["timeStep"], s["simTime"]) == (6, 12, 4.8e-08, 0)
assert s["gridVisible"] and a["gridDrawn"] == 1
view = entries(a, "viewMenu")
assert view[0] == (" 3D - Darstellung", "       Eine  3D-Darstellung  wird berechnet  ( Zeitaufwand größer )."), view[0]
assert view[2][0] == "E(t,x,y=0), H(t,x,y=0)" and view[4][0] == "Energieströme zeigen", view
assert a["menus"]["serviceMenu"]["count"] == 9
assert a["menus"]["stepsMenuItem"] == 5
PY
compare "$work/reset_3d/start.png" working_screen.png

# --- Choices that do not redraw: the current range, a new number of steps --------------------
{
  printf 'click 200 200\ndump extra.json\n'
  choose 200 1
  echo "dump same_range.json"
  choose 510 8
  choose 510 5
  printf 'dump steps.json\nmove 300 300\nkey plus\ndump step.json\n'
} | run no_redraw
check no_redraw <<'PY'
n = d["extra"]["sim"]["lineCount"]
assert n == len(d["extra"]["startPoints"]) + 1, n
# A redraw would have dropped the extra line.
assert d["same_range"]["sim"]["lineCount"] == n and d["same_range"]["sim"]["rangeCode"] == 1
s = d["steps"]
assert s["sim"]["lineCount"] == n and s["sim"]["simTime"] == 0, s["sim"]
assert s["sim"]["timeStep"] == 4.8e-08 and s["menus"]["stepsMenuItem"] == 5
assert d["step"]["sim"]["simTime"] == 4.8e-08, d["step"]["sim"]["simTime"]
assert d["step"]["sim"]["lineCount"] == len(d["step"]["startPoints"])
PY

# --- Energy flow switched on in 3-D goes back to 2-D -------------------------------------------
{
  choose 330 1
  echo "dump in3d.json"
  choose 330 5
  echo "dump flow.json"
} | run flow_in_3d
check flow_in_3d <<'PY'
t, f = d["in3d"], d["flow"]
assert t["sim"]["show3D"] and not t["sim"]["gridVisible"] and t["menus"]["serviceMenu"]["count"] == 3
s = f["sim"]
assert (s["show3D"], s["showEnergyFlow"], s["linesPerGroup"], s["lineSpacing"]) == (False, True, 1, 36), s
assert f["menus"]["serviceMenu"]["count"] == 9
view = entries(f, "viewMenu")
assert view[0][0] == " 3D - Darstellung" and view[4] == ("keine Energieströme", "Die Richtungen des Poynting-Vektors werden nicht angezeigt."), view
PY

# --- "      Mono / Color " twice gives the start back --------------------------------------------
# After the command the pointer stands on the Service title, so the second choice needs no move.
{
  printf 'move 300 300\nsnap start.png\n'
  choose 100 1
  printf 'snap mono.png\ndump mono.json\nclick 100 8\nkey enter\n'
  printf 'move 300 300\nsnap back.png\ndump back.json\n'
} | run mono
check mono <<'PY'
assert d["mono"]["sim"]["monoDisplay"] and not d["back"]["sim"]["monoDisplay"]
assert d["back"]["sim"]["lineCount"] == d["mono"]["sim"]["lineCount"]
PY
compare "$work/mono/mono.png" mono_screen.png
compare "$work/mono/back.png" working_screen.png

# --- Keyboard only: ESC to the bar, arrows, Enter, ESC -----------------------------------------
# ESC puts the pointer on the first title; Right five times reaches "  Rechnung  ".
{
  printf 'move 300 300\nkey esc\n'
  for n in 1 2 3 4 5; do echo "key right"; done
  echo "key enter"
  for n in 1 2 3 4 5 6 7; do echo "key down"; done
  printf 'snap steps_menu.png\nkey enter\n'
  printf 'key esc\nkey right\nkey enter\ndump service_open.json\nkey esc\ndump closed.json\n'
} | run keyboard
check keyboard <<'PY'
o, c = d["service_open"], d["closed"]
assert o["sim"]["timeStep"] == 1.92e-08 and o["menus"]["stepsMenuItem"] == 8, o["sim"]["timeStep"]
assert o["menus"]["menuBar"]["result"] == 2, o["menus"]["menuBar"]["result"]
assert not c["sim"]["monoDisplay"] and c["menus"]["serviceMenu"]["result"] == 0
assert c["sim"]["lineCount"] == o["sim"]["lineCount"]
PY
compare "$work/keyboard/steps_menu.png" steps_menu_open.png

# --- "     S T O P  " by keyboard: ESC, Enter, Down, Down, Enter ends the program with code 0 ----
printf 'move 300 300\nkey esc\nkey enter\nkey down\nkey down\nkey enter\ndump after_stop.json\n' |
  run stop
if [ -e "$work/stop/after_stop.json" ]; then
  echo "FAIL: the program went on after the stop command"
  exit 1
fi

echo "the menus work"
