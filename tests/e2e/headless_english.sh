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

# A language the program has not: a message naming those it has, exit code 2, nothing run.
set +e
"$bin" --lang fr --headless --script script.txt --out . x 2>err.txt
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "--lang fr gives exit code $rc, not 2"
grep -q "^orvantis: --lang must be de or en, not 'fr'" err.txt || fail "--lang fr: $(cat err.txt)"
[ ! -e help.png ] || fail "--lang fr ran the script"

echo "PASS: English by option and by locale"
