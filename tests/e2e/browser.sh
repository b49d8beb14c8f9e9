#!/bin/sh
# The browser build in the system's Chromium (tests/browser/*.test.js, driven by
# playwright-core): the page from a local server shows the desktop's pictures, "+" and the
# Datei menu work, the pointer is where the mouse is, films go between the page and the
# desktop program and outlast two tabs and a quick close, orvantis.html works alone from disk,
# touch and links to a picture work, the film list counts and names films as the program does.
# The web build is brought up to date first (scripts/build-web).
# Usage: browser.sh ORVANTIS-BINARY SOURCE-DIR
# Skips when Chromium, Node with playwright-core or the web build is missing, except under
# CI=true, where everything is installed (scripts/install-deps) and a missing piece fails.
BIN=$1
SRC=$2

skip() {
    if [ "$CI" = "true" ]; then
        echo "FAIL: $1"
        exit 1
    fi
    echo "SKIP: $1"
    exit 0
}

CHROMIUM=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$CHROMIUM" ] || skip "Chromium is not installed (scripts/install-deps installs it)"
command -v node >/dev/null 2>&1 || skip "Node is not installed"
[ -f "$SRC/tests/browser/node_modules/playwright-core/package.json" ] ||
    skip "playwright-core is not installed (scripts/install-deps installs it)"

WEB="$SRC/build-web"
if command -v emcmake >/dev/null 2>&1; then
    log=$(mktemp)
    if ! JOBS=${JOBS:-2} "$SRC/scripts/build-web" "$WEB" >"$log" 2>&1; then
        echo "FAIL: the web build failed"
        tail -n 40 "$log"
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
elif [ -f "$WEB/orvantis.wasm" ]; then
    echo "note: emscripten is missing; testing the web build in $WEB as it is"
else
    skip "no web build and no emscripten to make one (make web)"
fi

# Every test file of tests/browser, one after the other on the one web build; access.test.js
# is run by browser_access.sh and browser_store.sh, in two parts within the time limit.
status=0
for test in "$SRC"/tests/browser/*.test.js; do
    [ "$(basename "$test")" = access.test.js ] && continue
    echo "# $(basename "$test")"
    node "$test" "$WEB" "$BIN" "$CHROMIUM" || status=1
done
exit $status
