#!/bin/sh
# The page for every hand in the system's Chromium (tests/browser/access.test.js): the mouse
# where the program puts its pointer, the keyboard alone, a screen reader and axe-core, "Bild
# als SVG" and the link in every state (browser_store.sh runs the test's other parts).
# Usage: browser_access.sh ORVANTIS-BINARY SOURCE-DIR
# Skips as browser.sh does; the web build is brought up to date first.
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
for module in playwright-core @axe-core/playwright; do
    [ -f "$SRC/tests/browser/node_modules/$module/package.json" ] ||
        skip "$module is not installed (scripts/install-deps installs it)"
done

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

ORV_ACCESS_PART=${ORV_ACCESS_PART:-mouse,keyboard,picture} exec node "$SRC/tests/browser/access.test.js" "$WEB" "$BIN" "$CHROMIUM"
