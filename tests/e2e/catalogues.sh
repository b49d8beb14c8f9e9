#!/bin/sh
# The catalogues of po/ are current and complete (scripts/check-po), and the check catches what
# it is there for, on a copy of the sources: a text of the program without its translation, a
# new text the template lacks, and a catalogue msgfmt rejects.
# usage: catalogues.sh ORVANTIS SOURCE_DIR
set -eu
src=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $1"
    exit 1
}

"$src/scripts/check-po" "$src" >/dev/null || fail "the catalogues of the sources do not pass scripts/check-po"

fresh() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -R "$src/src" "$src/web" "$src/po" "$src/data" "$work/tree/"
}

# A translation taken out: the check names the text.
fresh
python3 - "$work/tree/po/en.po" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
text = text.replace('msgstr "English"', 'msgstr ""', 1)
open(path, "w", encoding="utf-8").write(text)
PY
if "$src/scripts/check-po" "$work/tree" >"$work/out" 2>&1; then fail "a missing translation passes"; fi
grep -q 'Deutsch' "$work/out" || fail "the message does not name the untranslated text: $(cat "$work/out")"

# A translation marked fuzzy (as msgmerge marks a changed text) counts as missing.
fresh
sed -i 's/^msgid "Deutsch"$/#, fuzzy\nmsgid "Deutsch"/' "$work/tree/po/en.po"
if "$src/scripts/check-po" "$work/tree" >/dev/null 2>&1; then fail "a fuzzy translation passes"; fi

# A new text in the sources that the template does not hold yet.
fresh
printf '%s\n' '#include "lang/catalogue.h"' 'auto t = lang::Tr("Ein neuer Text");' > "$work/tree/src/lang/new_text.cpp"
if "$src/scripts/check-po" "$work/tree" >"$work/out" 2>&1; then fail "a text missing from the template passes"; fi
grep -q 'update-pot' "$work/out" || fail "the message does not say how to renew the template"
# update-pot writes the template and merges it; the catalogue then lacks just that text.
"$src/scripts/update-pot" "$work/tree" >/dev/null
"$src/scripts/update-pot" --check "$work/tree" || fail "the template is not current after update-pot"
if "$src/scripts/check-po" "$work/tree" >"$work/out" 2>&1; then fail "the new untranslated text passes"; fi
grep -q 'Ein neuer Text' "$work/out" || fail "the new text is not named: $(cat "$work/out")"

# A translation whose format differs from its text: msgfmt --check rejects a lost newline.
fresh
cat >> "$work/tree/po/en.po" <<'PO'

msgid "Zwei\n"
msgstr "Two"
PO
if "$src/scripts/check-po" "$work/tree" >/dev/null 2>&1; then fail "a catalogue msgfmt rejects passes"; fi

echo "PASS: catalogues"
