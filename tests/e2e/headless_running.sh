#!/bin/sh
# The running picture under the virtual clock: after the space bar and a sleep of 1000 ms at
# 4 s per period the picture shows the instant a quarter period on, a script snaps it while it
# runs, the space bar stops it on the nearest step, "+" goes on from there, and every run of
# the script gives the same pictures. It runs on while the pointer rests on the menu bar or moves
# over it, also while the keyboard's pointer rests there without a mouse; a click on a title
# stops it on the nearest step and opens the menu, the space bar there stops it, ">" there
# makes it faster.
# usage: headless_running.sh ORVANTIS SOURCE_DIR
set -eu
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/script.txt" <<'SCRIPT'
move 300 300
key Space
sleep 1000
snap quarter.png
dump quarter.json
sleep 80
dump on.json
key Space
dump stopped.json
key +
dump plus.json
key >
key Space
sleep 125
dump fast.json
snap fast.png
SCRIPT
for run in 1 2; do
  mkdir "$work/$run"
  "$bin" --headless --script "$work/script.txt" --out "$work/$run" x
done
cmp -s "$work/1/quarter.png" "$work/2/quarter.png" || { echo "FAIL: two runs differ"; exit 1; }
cmp -s "$work/1/fast.png" "$work/2/fast.png" || { echo "FAIL: two runs differ"; exit 1; }
! cmp -s "$work/1/quarter.png" "$work/1/fast.png" || { echo "FAIL: the picture did not run"; exit 1; }

python3 - "$work/1" <<'PY'
import json, os, sys
d = lambda name: json.load(open(os.path.join(sys.argv[1], name + ".json")))
T, step = 9.6e-07, 4.8e-08
q, on, stopped, plus, fast = d("quarter"), d("on"), d("stopped"), d("plus"), d("fast")
# A quarter of the period after 1000 ms at 4 s per period, exactly.
assert q["sim"]["simTime"] == T / 4, q["sim"]["simTime"]
assert q["shell"]["running"]["running"] and q["shell"]["running"]["tempoSeconds"] == 4
# The instant follows the clock between steps: 1080 ms are 5.4 steps of 20.
assert abs(on["sim"]["simTime"] - 1080 / 4000 * T) < 1e-21, on["sim"]["simTime"]
# The space bar stops on the nearest step, 5; "+" takes step 6.
assert not stopped["shell"]["running"]["running"]
assert abs(stopped["sim"]["simTime"] - 5 * step) < 1e-20, stopped["sim"]["simTime"]
assert abs(plus["sim"]["simTime"] - 6 * step) < 1e-20, plus["sim"]["simTime"]
# ">" makes it 2 s per period: 125 ms are a sixteenth of the period more.
assert fast["shell"]["running"]["tempoSeconds"] == 2
assert abs(fast["sim"]["simTime"] - (6 * step + T / 16)) < 1e-20, fast["sim"]["simTime"]
# Every frame was a wait point of the script.
assert fast["frames"] > q["frames"] > 0
PY
# On the bar: Anzeige at 300, Film at 420.
cat > "$work/bar.txt" <<'SCRIPT'
move 300 300
key Space
sleep 1000
move 300 8
sleep 500
dump bar1.json
snap bar1.png
move 420 8
sleep 500
dump bar2.json
snap bar2.png
move 300 300
sleep 500
dump off.json
move 420 8
sleep 250
click 420 8
dump menu.json
key Esc
SCRIPT
# The still picture of step 10 with the pointer over Film.
{ echo "move 300 300"; for k in 1 2 3 4 5 6 7 8 9 10; do echo "key +"; done
  echo "move 420 8"; echo "sleep 100"; echo "snap step10.png"; } > "$work/still.txt"
# Without a mouse: "+ Zeitschritt" of Rechnung leaves the keyboard's pointer on the bar.
cat > "$work/keys.txt" <<'SCRIPT'
key Esc
key Right
key Right
key Right
key Right
key Right
key Enter
key Enter
dump keys_step.json
key Space
sleep 1000
dump keys_run.json
SCRIPT
# The running picture's keys over the bar: ">" halves the period's time, the space bar stops
# on the nearest step; over the still picture the bar takes the space bar as before.
cat > "$work/barkeys.txt" <<'SCRIPT'
move 300 300
key Space
sleep 1000
move 420 8
sleep 500
key >
sleep 250
dump fastbar.json
sleep 20
key Space
dump stoppedbar.json
key Space
sleep 100
dump stillbar.json
SCRIPT
mkdir "$work/bar"
"$bin" --headless --script "$work/bar.txt" --out "$work/bar" x
"$bin" --headless --script "$work/still.txt" --out "$work/bar" x
"$bin" --headless --no-mouse --script "$work/keys.txt" --out "$work/bar" x
"$bin" --headless --script "$work/barkeys.txt" --out "$work/bar" x
# At half the period on the bar the screen is the still step 10 with the same title lit; only
# the instant at the bar's right end (from column 562) has its running form.
for shot in bar2 step10; do
  convert "$work/bar/$shot.png" -crop 562x18+0+0 +repage rgb:"$work/bar/$shot-bar.rgb"
  convert "$work/bar/$shot.png" -crop 640x462+0+18 +repage rgb:"$work/bar/$shot-below.rgb"
done
cmp -s "$work/bar/bar2-bar.rgb" "$work/bar/step10-bar.rgb" &&
  cmp -s "$work/bar/bar2-below.rgb" "$work/bar/step10-below.rgb" ||
  { echo "FAIL: the running picture on the bar is not that of its instant with Film lit"; exit 1; }
# The running instant ends before the blank last title (columns 631 to 638).
[ "$(convert "$work/bar/bar2.png" -crop 8x16+631+1 +repage -format %k info:)" = 1 ] ||
  { echo "FAIL: the running instant reaches the screen's edge"; exit 1; }
! cmp -s "$work/bar/bar1.png" "$work/bar/bar2.png" || { echo "FAIL: the picture stood still on the bar"; exit 1; }

python3 - "$work/bar" <<'PY'
import json, os, sys
d = lambda name: json.load(open(os.path.join(sys.argv[1], name + ".json")))
T, step = 9.6e-07, 4.8e-08
on = lambda j: j["shell"]["running"]["running"]
bar1, bar2, off, menu = d("bar1"), d("bar2"), d("off"), d("menu")
# 1500, 2000 and 2500 ms after the start, whether the pointer was on the bar or not.
assert on(bar1) and abs(bar1["sim"]["simTime"] - 7.5 * step) < 1e-20, bar1["sim"]["simTime"]
assert on(bar2) and bar2["sim"]["simTime"] == T / 2, bar2["sim"]["simTime"]
assert on(off) and abs(off["sim"]["simTime"] - 12.5 * step) < 1e-20, off["sim"]["simTime"]
assert bar2["frames"] > bar1["frames"]
# 250 ms more over Film: 13.75 steps; the click stops on step 14 and opens Film.
assert not on(menu) and abs(menu["sim"]["simTime"] - 14 * step) < 1e-20, menu["sim"]["simTime"]
assert menu["menus"]["menuBar"]["result"] == 5, menu["menus"]["menuBar"]["result"]
# Without a mouse, with the keyboard's pointer on the bar: step 1, and a quarter period on.
keys_step, keys_run = d("keys_step"), d("keys_run")
assert keys_step["pointer"]["y"] < 18, keys_step["pointer"]
assert keys_run["pointer"] == keys_step["pointer"], keys_run["pointer"]
assert on(keys_run) and abs(keys_run["sim"]["simTime"] - 6 * step) < 1e-20, keys_run["sim"]["simTime"]
# Over the bar: 1500 ms at 4 s per period and 250 ms at 2 s are half the period; 20 ms more
# and the space bar stops on step 10; the next space bar is the bar's, the picture stays.
fastbar, stoppedbar, stillbar = d("fastbar"), d("stoppedbar"), d("stillbar")
assert on(fastbar) and fastbar["shell"]["running"]["tempoSeconds"] == 2, fastbar["shell"]
assert abs(fastbar["sim"]["simTime"] - T / 2) < 1e-20, fastbar["sim"]["simTime"]
assert not on(stoppedbar) and abs(stoppedbar["sim"]["simTime"] - 10 * step) < 1e-20, stoppedbar["sim"]
assert not on(stillbar) and stillbar["sim"]["simTime"] == stoppedbar["sim"]["simTime"]
assert stillbar["pointer"]["y"] == 8, stillbar["pointer"]
PY
echo "PASS: the running picture follows the script's clock, also under the pointer on the bar"
