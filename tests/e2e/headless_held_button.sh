#!/bin/sh
# A button held where the program keeps drawing without ever waiting (the fast end of the
# player's speed field, beside the buttons of the text input dialog) does not hold up a
# headless run: after 10 s of its clock the program counts as waiting and the script goes on.
# usage: headless_held_button.sh ORVANTIS SOURCE_DIR
set -eu
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "headless_held_button: $*" >&2
    exit 1
}
run() {  # run SCRIPT: the headless run, stopped if it hangs
    rc=0
    timeout 120 "$bin" --headless --script "$1" --out . x || rc=$?
    [ "$rc" -ne 124 ] || fail "$1: the run hung"
    [ "$rc" -eq 0 ] || fail "$1: the run ended with exit code $rc"
}
value() {  # value FILE KEY...: one value of a dump
    python3 - "$@" <<'PY'
import json, sys
node = json.load(open(sys.argv[1]))
for key in sys.argv[2:]:
    node = node[key]
print(node)
PY
}

cat > dialog.txt <<'SCRIPT'
# Film, " Film aufnehmen ": the name dialog; the button held down far from its buttons.
move 420 10
click 420 10
key Enter
move 400 400
press left
release
key Esc
dump dialog.json
SCRIPT
run dialog.txt
[ "$(value dialog.json clockMs)" -ge 10000 ] || fail "the dialog's commands came before 10 s"
[ ! -f Test.flm ] || fail "ESC in the name dialog recorded a film"

cat > player.txt <<'SCRIPT'
# A film of 10 frames, shown, the button held at the fast end of the speed field.
move 420 10
click 420 10
key Enter
key Enter
key Enter
move 420 10
click 420 10
key Down
key Down
key Enter
key Enter
move 600 1
press left
release
key Esc
dump player.json
SCRIPT
run player.txt
[ -f Test.flm ] || fail "no film was recorded"
[ "$(value player.json film player lastKey)" -eq 27 ] || fail "the player did not end with ESC"
echo "headless_held_button: ok"
