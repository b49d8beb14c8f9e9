#!/bin/sh
# The files a desktop and a software centre read: the desktop entry passes desktop-file-validate
# and names the program in English and German, the AppStream file passes appstreamcli validate
# and lists both languages, and both manual pages are read by man without a warning. Under
# CI=true a missing checker is an error; elsewhere its check is skipped with a note.
# usage: desktop_files.sh ORVANTIS SOURCE_DIR
set -eu
src=$(cd "$2" && pwd)
data=$src/data
fail() {
    echo "FAIL: $1"
    exit 1
}
have() {
    command -v "$1" >/dev/null 2>&1 && return 0
    [ "${CI:-}" = true ] && fail "$1 is missing (scripts/install-deps test installs it)"
    echo "desktop_files: $1 is not installed; its check is skipped"
    return 1
}

if have desktop-file-validate; then
    out=$(desktop-file-validate "$data/orvantis.desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
fi
for key in Name Name[de] Comment Comment[de]; do
    awk -F= -v k="$key" '$1 == k && $2 != "" { found = 1 } END { exit !found }' "$data/orvantis.desktop" || fail "the desktop entry has no $key"
done

metainfo=$data/org.example.orvantis.metainfo.xml
if have appstreamcli; then
    out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
fi
for want in '<lang percentage="100">de</lang>' '<lang percentage="100">en</lang>' \
    '<summary xml:lang="de">' '<content_rating type="oars-1.1"/>' '<project_license>MIT' \
    '<screenshot type="default">' '<launchable type="desktop-id">orvantis.desktop'; do
    grep -qF "$want" "$metainfo" || fail "the AppStream file lacks $want"
done

if have man; then
    for page in orvantis.1 orvantis.de.1; do
        out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$data/$page" 2>&1 >/dev/null) ||
            fail "man cannot read $page"
        [ -z "$out" ] || fail "man warns about $page: $out"
        grep -q 'lang' "$data/$page" || fail "$page does not name --lang"
    done
fi
echo "PASS: desktop entry, AppStream file and manual pages"
