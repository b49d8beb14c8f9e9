#!/bin/sh
# A film on a read-only medium is shown (the screen under the player is kept in memory) and
# exported. The folder is made read-only by a read-only bind mount in a mount namespace of its
# own (unshare), which holds for root as well as for a normal user.
# Usage: film_read_only_medium.sh ORVANTIS SOURCE_DIR
set -e
BIN=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

fail() { echo "film_read_only_medium: $*" >&2; exit 1; }
skip() {
    if [ "$CI" = "true" ]; then fail "$1"; fi
    echo "SKIP: $1"
    exit 0
}

mkdir medium out
printf 'move 420 10\nclick 420 10\nkey Enter\nkey Enter\nkey Enter\n' > record.txt
(cd medium && "$BIN" --headless --script ../record.txt --out ../out x)
[ -f medium/Test.flm ] || fail "no film was recorded"

# Entry 3 of Film, " Film  zeigen  ", the first film of the list; a dump while it is shown.
cat > show.txt <<'SCRIPT'
move 420 10
click 420 10
key Down
key Down
key Enter
key Enter
dump shown.json
key Esc
dump after.json
SCRIPT

command -v unshare >/dev/null 2>&1 || skip "unshare is not installed"
unshare -rm sh -c 'mount --bind -o ro medium medium && ! touch medium/probe 2>/dev/null' 2>/dev/null ||
    skip "no read-only bind mount in a private mount namespace here (unshare -rm)"

unshare -rm sh -c '
    mount --bind -o ro medium medium || exit 3
    cd medium || exit 3
    "$1" --headless --script ../show.txt --out ../out x || exit 4
    "$1" --export-gif Test ../out/Test.gif >../out/export.txt 2>&1 || exit 5
' sh "$BIN" || fail "the run on the read-only medium failed (exit $?)"

value() {  # value FILE KEY...: one value of the film section of a dump
    python3 - "$@" <<'PY'
import json, sys
node = json.load(open(sys.argv[1]))["film"]
for key in sys.argv[2:]:
    node = node[key]
print(node)
PY
}
[ "$(value out/shown.json lastMessage)" = "" ] ||
    fail "showing the film gave the message '$(value out/shown.json lastMessage)'"
[ "$(value out/shown.json filmFrameCount)" -eq 10 ] || fail "the film was not loaded with 10 frames"
[ "$(value out/after.json player lastKey)" -eq 27 ] || fail "the player did not run and end with ESC"
grep -q "10 Bilder" out/export.txt || fail "the export did not report 10 frames: $(cat out/export.txt)"
[ "$(ls medium)" = "Test.flm" ] || fail "something was written beside the film: $(ls medium)"
echo "film_read_only_medium: ok"
