#!/bin/sh
# F1 through the headless backend: the help over the working screen (a golden picture of its
# first page), scrolled and closed by ESC or F1, gives the screen back byte for byte, in the
# working screen and in an open menu, and the key reaches nothing else.
# usage: headless_help.sh ORVANTIS SOURCE_DIR
# ORV_UPDATE_GOLDEN=1 makes the pictures of this run the golden ones (tests/e2e/golden).
set -eu
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
src=$(cd "$2" && pwd)
golden="$src/tests/e2e/golden"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "FAIL: $1"
    exit 1
}
same() {
    cmp -s "$1" "$2" || fail "$3"
}

cat > script.txt <<'SCRIPT'
snap start.png
dump start.json
key F1
snap help.png
key PageDown
key Down
snap scrolled.png
key End
snap end.png
key Home
snap home.png
key Esc
snap closed.png
dump closed.json
# The help over the open Datei menu, closed by F1; the menu then goes on as before.
move 30 8
click 30 8
snap menu.png
key F1
key PageDown
snap menu_help.png
key F1
snap menu_closed.png
key Esc
snap menu_left.png
# The mono scheme's help.
move 100 8
click 100 8
key Enter
key F1
snap mono_help.png
key Esc
SCRIPT
"$bin" --headless --script script.txt --out . x || fail "the script did not run"

python3 "$golden/png_compare.py" help.png "$golden/help_first_page.png" ||
    fail "the first page of the help differs from its golden picture"
same home.png help.png "Home does not give the first page again"
! cmp -s scrolled.png help.png || fail "Page Down did not scroll"
! cmp -s end.png scrolled.png || fail "End did not scroll to the end"
same closed.png start.png "ESC did not give the working screen back byte for byte"
same menu_closed.png menu.png "F1 did not give the open menu back byte for byte"
! cmp -s menu_help.png menu.png || fail "F1 showed no help over the menu"
! cmp -s mono_help.png help.png || fail "the help does not take the mono colours"
python3 - <<'PY' || fail "the help changed the program's state"
import json
a, b = json.load(open("start.json")), json.load(open("closed.json"))
for section in a:
    if section != "clockMs":
        assert a[section] == b[section], section
PY
same menu_left.png start.png "the menu did not close as before after the help"
echo "PASS: F1 shows the help and gives the screen back"
