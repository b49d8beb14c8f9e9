#!/bin/sh
# A machine without a mouse driver (--no-mouse), worked by keyboard alone: "+" and "-" step
# the picture, ESC leads into the menu bar and, there, back into the picture, where the arrows
# and Enter add a field line, and arrows and Enter choose menu commands.
# usage: headless_no_mouse.sh ORVANTIS SOURCE_DIR
set -eu
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/script.txt" <<'SCRIPT'
key +
key +
dump two_steps.json
# Rechnung (the sixth title), entry 4: " 10 Schritte pro Periode".
key Esc
key Right
key Right
key Right
key Right
key Right
key Enter
key Down
key Down
key Down
key Enter
dump ten_per_period.json
key +
dump one_more.json
# Into the bar and out of it by ESC: "-" then reaches the picture.
key Esc
key Esc
key -
dump back.json
# Back in the picture the arrows move the pointer and Enter adds a field line through it.
key Right
key Right
key Right
key Right
key Down
key Down
key Enter
dump added.json
# Datei (the first title), "      N E U   ".
key Esc
key Enter
key Enter
dump reset.json
SCRIPT
"$bin" --headless --no-mouse --script "$work/script.txt" --out "$work" x

python3 - "$work" <<'PY'
import json, sys
T = 9.6e-7
def sim(name):
    return json.load(open(sys.argv[1] + "/" + name + ".json"))["sim"]
cases = [
    ("two_steps", 2 * T / 20, T / 20),
    ("ten_per_period", 2 * T / 20, T / 10),
    ("one_more", 2 * T / 20 + T / 10, T / 10),
    ("back", 2 * T / 20, T / 10),
    ("reset", 0, T / 20),
]
for name, time, step in cases:
    s = sim(name)
    assert abs(s["simTime"] - time) < 1e-15, (name, s["simTime"], time)
    assert abs(s["timeStep"] - step) < 1e-15, (name, s["timeStep"], step)
assert sim("back")["uiState"] == 14, sim("back")["uiState"]
def lines(name):
    return json.load(open(sys.argv[1] + "/" + name + ".json"))["lines"]
assert len(lines("added")) == len(lines("back")) + 1, (len(lines("back")), len(lines("added")))
PY
echo "PASS: without a mouse the keyboard steps the picture and works the menus"
