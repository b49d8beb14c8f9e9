#!/bin/sh
# The running picture under the virtual clock: after the space bar and a sleep of 1000 ms at
# 4 s per period the picture shows the instant a quarter period on, a script snaps it while it
# runs, the space bar stops it on the nearest step, "+" goes on from there, and every run of
# the script gives the same pictures.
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
echo "PASS: the running picture follows the script's clock"
