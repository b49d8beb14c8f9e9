#!/bin/sh
# A headless run is repeatable: the same script, run twice, writes the same pictures and dumps,
# title screen included. Also the exit codes of the command line.
# usage: headless_repeatable.sh ORVANTIS SOURCE_DIR
set -eu
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/script.txt" <<'SCRIPT'
# Through the title screen to the working screen, a step, an extra line and an open menu.
snap start.png
key plus
click 200 150
dump step.json
move 330 8
click 330 8
snap menu.png
key esc
move 300 300
dump end.json
snap end.png
SCRIPT

for run in 1 2; do
  mkdir "$work/run$run"
  "$bin" --headless --script "$work/script.txt" --out "$work/run$run"
done
for file in start.png step.json menu.png end.json end.png; do
  if ! cmp -s "$work/run1/$file" "$work/run2/$file"; then
    echo "FAIL: $file differs between two runs of the same script"
    exit 1
  fi
done

python3 - "$work/run1/step.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["shell"]["titleRounds"] == 16, d["shell"]["titleRounds"]
assert d["sim"]["simTime"] == 4.8e-08, d["sim"]["simTime"]
assert d["shell"]["pointX"] == 200 and d["shell"]["pointY"] == 150, d["shell"]
assert d["sim"]["lineCount"] == len(d["startPoints"]) + 1, (d["sim"]["lineCount"], len(d["startPoints"]))
PY

# The command line: help and version succeed, a bad option or script fails with code 2.
expect_code() {
  want=$1
  shift
  set +e
  "$@" > "$work/out.txt" 2> "$work/err.txt"
  got=$?
  set -e
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: '$*' ended with $got instead of $want"
    cat "$work/out.txt" "$work/err.txt"
    exit 1
  fi
}
expect_code 0 "$bin" --help
grep -q -- "--headless" "$work/out.txt" || { echo "FAIL: --help does not list --headless"; exit 1; }
expect_code 0 "$bin" --version
grep -q "orvantis" "$work/out.txt" || { echo "FAIL: --version does not name the program"; exit 1; }
expect_code 2 "$bin" --no-such-option
[ -s "$work/err.txt" ] || { echo "FAIL: a bad option gives no message"; exit 1; }
expect_code 2 "$bin" --headless --script "$work/missing.txt"
grep -q "missing.txt" "$work/err.txt" || { echo "FAIL: an unreadable script is not named"; exit 1; }
printf 'key plus\nwobble 3\n' > "$work/bad.txt"
expect_code 2 "$bin" --headless --script "$work/bad.txt"
grep -q "bad.txt:2:" "$work/err.txt" || { echo "FAIL: a bad script line is not named"; cat "$work/err.txt"; exit 1; }
echo "headless runs repeat exactly"
