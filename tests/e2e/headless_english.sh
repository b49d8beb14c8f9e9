#!/bin/sh
# The program in English: chosen by --lang en and by the locale (LC_ALL, LC_MESSAGES, LANG
# beginning with "en"), against the German of --lang de and of any other locale; golden pictures
# of the English screens; a language the program has not is refused with exit code 2.
# usage: headless_english.sh ORVANTIS SOURCE_DIR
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

cat > script.txt <<'SCRIPT'
key F1
snap help.png
key Esc
SCRIPT

# run NAME ARGS...: the script in its own directory, with the environment given before it.
run() {
    name=$1
    shift
    mkdir -p "$name"
    "$@" --headless --script script.txt --out "$name" x || fail "the run $name did not end well"
}

run en env -u LC_ALL -u LC_MESSAGES LANG=C "$bin" --lang en
python3 "$golden/png_compare.py" en/help.png "$golden/en_help_first_page.png" ||
    fail "the first page of the English help differs from its golden picture"
run de env LC_ALL=en_US.UTF-8 "$bin" --lang de
python3 "$golden/png_compare.py" de/help.png "$golden/help_first_page.png" ||
    fail "--lang de over an English locale does not give the German help"

# The locale: the first of LC_ALL, LC_MESSAGES and LANG that is set decides.
for case in "en:LC_ALL=en_US.UTF-8" "en:LANG=en_GB" "en:LC_MESSAGES=en_IE.UTF-8 LANG=de_DE" \
    "de:LC_ALL=C.UTF-8 LANG=en_US" "de:LANG=fr_FR" "de:LANG=de_AT.UTF-8"; do
    want=${case%%:*}
    vars=${case#*:}
    # shellcheck disable=SC2086
    run locale env -u LC_ALL -u LC_MESSAGES -u LANG $vars "$bin"
    if [ "$want" = en ]; then expected=en/help.png; else expected=de/help.png; fi
    cmp -s locale/help.png "$expected" || fail "the locale $vars does not give the $want help"
done

# The English screens: the working screen, an open menu, the name dialog of a recording, the
# film player; the name dialog and the film's recording go on in English to the end.
cat > screens.txt <<'SCRIPT'
snap working.png
move 330 8
click 330 8
snap menu.png
key Esc
key Esc
key Right
key Right
key Right
key Right
key Enter
key Enter
snap dialog.png
key Backspace
key Backspace
key Backspace
key Backspace
type Eng1
key Enter
key Enter
SCRIPT
cat > player.txt <<'SCRIPT'
key Esc
key Right
key Right
key Right
key Right
key Enter
key Down
key Down
key Enter
key Enter
snap player.png
key Esc
SCRIPT
mkdir -p screens
(cd screens && "$bin" --lang en --headless --script ../screens.txt --out . x) || fail "the English screens did not run"
[ -f screens/Eng1.flm ] || fail "the English recording wrote no film"
(cd screens && "$bin" --lang en --headless --script ../player.txt --out . x) || fail "the English player did not run"
for shot in working:en_working_screen menu:en_view_menu_open dialog:en_name_dialog player:en_film_player; do
    python3 "$golden/png_compare.py" "screens/${shot%%:*}.png" "$golden/${shot#*:}.png" ||
        fail "the English ${shot%%:*} differs from its golden picture"
done

# The entry of the Service menu switches the working screen to English at once, and back: the
# screens are those of a program started in the language.
choose_language() {
    printf 'move 100 8\nclick 100 8\n'
    for n in 1 2 3 4 5 6 7 8; do echo "key down"; done
    echo "key enter"
    # The pointer stays on the Service title; from the picture the status line is the help's.
    echo "move 300 300"
}
{
    echo "snap german.png"
    choose_language
    echo "snap english.png"
    echo "dump english.json"
    choose_language
    echo "snap back.png"
} > switch.txt
mkdir -p switch
"$bin" --headless --script switch.txt --out switch x || fail "the switching run did not end well"
cmp -s switch/english.png screens/working.png || fail "the switch to English does not give the English working screen"
cmp -s switch/back.png switch/german.png || fail "the switch back does not give the German working screen"
! cmp -s switch/german.png switch/english.png || fail "the switch changed nothing"
python3 - <<'PY' || fail "the Service menu does not offer the way back in German"
import json
d = json.load(open("switch/english.json"))
entries = [e["text"] for e in d["menus"]["serviceMenu"]["entries"]]
assert entries[-1] == "      Deutsch", entries
PY

# A language the program has not: a message naming those it has, exit code 2, nothing run.
set +e
"$bin" --lang fr --headless --script script.txt --out . x 2>err.txt
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "--lang fr gives exit code $rc, not 2"
grep -q "^orvantis: --lang muss de oder en sein, nicht 'fr'" err.txt || fail "--lang fr: $(cat err.txt)"
[ ! -e help.png ] || fail "--lang fr ran the script"

echo "PASS: English by option and by locale"
