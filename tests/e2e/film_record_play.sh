#!/bin/sh
# Records a film of 10 frames through the menus, shows it, steps with "+" and "Bild vor" and
# ends with ESC; the screen afterwards equals the screen before the show command (down to the
# status line, which keeps the hint of the film list), and no scratch file is left.
# Usage: film_record_play.sh ORVANTIS SOURCE_DIR
set -e
BIN=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

cat > script.txt <<'SCRIPT'
# The Film title of the menu bar (columns 380 to 468), entry 1 " Film aufnehmen ".
move 420 10
click 420 10
key Enter
# The proposed name "Test", then "10 Bilder pro Periode".
key Enter
key Enter
dump recorded.json
snap before.png
# Entry 3 " Film  zeigen  ", then the first film of the list.
move 420 10
click 420 10
key Down
key Down
key Enter
key Enter
dump resting.json
key Plus
move 200 1
click 200 1
dump stepped.json
key Esc
dump after.json
# ESC left the pointer on the menu bar at column 10; it goes back into the drawing area.
move 320 240
snap after.png
SCRIPT

"$BIN" --headless --script script.txt --out "$WORK" x

fail() { echo "film_record_play: $*" >&2; exit 1; }

[ -f Test.flm ] || fail "no film file was written"
size=$(wc -c < Test.flm)
[ "$size" -eq 348928 ] || fail "the film has $size bytes, not 348928"
count=$(od -An -tu2 -j2 -N2 Test.flm | tr -d ' ')
[ "$count" -eq 10 ] || fail "the header counts $count frames, not 10"

value() {  # value FILE KEY...: one number of the film section of a dump
    python3 - "$@" <<'PY'
import json, sys
node = json.load(open(sys.argv[1]))["film"]
for key in sys.argv[2:]:
    node = node[key]
print(node)
PY
}
[ "$(value recorded.json framesWritten)" -eq 10 ] || fail "framesWritten after the recording is not 10"
[ "$(value resting.json player currentFrame)" -eq 1 ] || fail "the player does not rest at frame 1"
[ "$(value resting.json filmFrameCount)" -eq 10 ] || fail "the film was not loaded with 10 frames"
[ "$(value stepped.json player currentFrame)" -eq 3 ] || fail "\"+\" and \"Bild vor\" did not lead to frame 3"
[ "$(value after.json player lastKey)" -eq 27 ] || fail "the player did not end with ESC"
[ "$(python3 -c 'import json; print(json.load(open("after.json"))["pointer"]["x"])')" -eq 10 ] ||
    fail "ESC did not move the pointer to column 10"

# The screen above the status line (rows 0 to 461) as it was before the show command.
convert before.png -crop 640x462+0+0 +repage rgb:before.rgb
convert after.png -crop 640x462+0+0 +repage rgb:after.rgb
cmp -s before.rgb after.rgb || fail "the screen after the film differs from the screen before"
# The screen under the player is kept in memory: nothing else is written beside the film.
[ ! -e Zwischen.tfx ] || fail "a scratch file was written"
echo "film_record_play: ok"
