#!/bin/sh
# Three time steps with "+" and an extra field line by a right click: the time, the number of
# lines and the extra line through the snapped point.
# usage: headless_steps_click.sh ORVANTIS SOURCE_DIR
set -eu
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/script.txt" <<'SCRIPT'
move 300 300
key plus
key plus
key plus
dump steps.json
click 107 113 right
dump click.json
snap click.png
SCRIPT
"$bin" --headless --script "$work/script.txt" --out "$work" x

python3 - "$work/steps.json" "$work/click.json" <<'PY'
import json, sys
steps = json.load(open(sys.argv[1]))
click = json.load(open(sys.argv[2]))
sim = click["sim"]

# Three steps of 1/20 of the period; the picture of that instant has one line per start point.
assert abs(steps["sim"]["simTime"] - 3 * 4.8e-08) < 1e-20, steps["sim"]["simTime"]
assert steps["sim"]["lineCount"] == len(steps["startPoints"]), steps["sim"]["lineCount"]
assert steps["sim"]["uiState"] == 14, steps["sim"]["uiState"]

# The right click at (107, 113) snaps to (100, 120), world (-219, 120), and adds one line.
assert (click["shell"]["pointX"], click["shell"]["pointY"]) == (100, 120), click["shell"]
assert sim["simTime"] == steps["sim"]["simTime"]
assert sim["lineCount"] == steps["sim"]["lineCount"] + 1, sim["lineCount"]
extra = click["lines"][-1]
assert extra["startY"] == 0 and extra["startX"] not in click["startPoints"], extra["startX"]

# The line, drawn with its mirror images, passes the clicked point. Its stored half is in
# coordinates of the drawing area, whose origin lies at screen row 18; the dipole is at area
# point (319, 222).
cx, cy = 100, 120 - 18
images = [(cx, cy), (638 - cx, cy), (cx, 444 - cy), (638 - cx, 444 - cy)]
nearest = min(abs(px - ix) + abs(py - iy) for px, py in extra["points"] for ix, iy in images)
assert nearest <= 3, "the extra line passes %d pixels from the clicked point" % nearest
PY
echo "steps and the extra line are right"
