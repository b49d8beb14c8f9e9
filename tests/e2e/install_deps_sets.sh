#!/bin/sh
# The set-up's package sets, listed without installing: "run" holds what building and running
# need and none of the test or browser tooling, "web" the browser build, "test" all of them;
# a set the script does not know is refused with exit code 2.
# usage: install_deps_sets.sh ORVANTIS SOURCE_DIR
set -eu
deps="$(cd "$2" && pwd)/scripts/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "install_deps_sets: $*" >&2; exit 1; }

for set in run test web; do
    "$deps" --list "$set" > "$set.list" 2>/dev/null || fail "--list $set failed"
done
has() { grep -qx "$2" "$1.list"; }

for p in build-essential cmake pkg-config libsdl2-dev libpng-dev libgif-dev nlohmann-json3-dev gettext; do
    has run "$p" || fail "run lacks $p"
    has test "$p" || fail "test lacks $p"
done
for p in xvfb xdotool imagemagick clang emscripten chromium libgtest-dev libbenchmark-dev lintian; do
    has run "$p" && fail "run brings $p"
done
for p in xvfb xdotool imagemagick clang emscripten chromium libgtest-dev libbenchmark-dev lintian \
    desktop-file-utils appstream; do
    has test "$p" || fail "test lacks $p"
done
for p in emscripten cmake nlohmann-json3-dev gettext; do
    has web "$p" || fail "web lacks $p"
done
for p in xvfb chromium libgtest-dev; do
    has web "$p" && fail "web brings $p"
done
[ "$(sort run.list | uniq -d)" = "" ] || fail "run names a package twice"

set +e
"$deps" --list nonsense >/dev/null 2>&1
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "an unknown set gives exit code $rc, not 2"
echo "PASS: the set-up's sets hold what they should"
