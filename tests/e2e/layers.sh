#!/bin/sh
# The layer check (run on the sources as the test "layers") fails, naming the file, the line and
# the include, when a lower library includes a higher one; it names the circle this makes and the
# library whose CMakeLists.txt does not link what it includes.
# usage: layers.sh ORVANTIS SOURCE_DIR
set -eu
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check="$src/scripts/check-layers"

fail() {
    echo "layers: $*" >&2
    exit 1
}

# Planted faults in a copy: the user-interface kit includes the shell's menus, and the picture
# stops linking the plot library.
mkdir -p "$work/tree"
cp -R "$src/src" "$src/web" "$src/tests" "$work/tree/"
ui=$work/tree/src/ui/screen.cpp
sed -i '1a #include "shell/menus.h"' "$ui"
sed -i 's/ orv_plot / /' "$work/tree/src/picture/CMakeLists.txt"
if python3 "$check" "$work/tree" > "$work/out.txt"; then
    fail "planted faults passed the check"
fi
grep -q '^src/ui/screen.cpp:2: includes "shell/menus.h", which points upward' "$work/out.txt" ||
    fail "the upward include is not named: $(cat "$work/out.txt")"
grep -q 'go round in a circle: .*ui -> shell' "$work/out.txt" ||
    fail "the circle is not named: $(cat "$work/out.txt")"
grep -q '^src/picture/CMakeLists.txt: orv_picture includes plot/ but does not link orv_plot' "$work/out.txt" ||
    fail "the missing link is not named: $(cat "$work/out.txt")"
grep -q '^src/ui/CMakeLists.txt: orv_ui includes shell/ but does not link orv_shell' "$work/out.txt" ||
    fail "the missing link of the planted include is not named: $(cat "$work/out.txt")"

# Between the rooms of the platform: the emulated machine includes the graphics library above it,
# and a folder appears that has no place in the order. In the tests: a test of the user-interface
# kit includes the shell, and one of the plot library a fixture of the field tests by a relative
# path.
rm -rf "$work/tree"
mkdir -p "$work/tree"
cp -R "$src/src" "$src/web" "$src/tests" "$work/tree/"
sed -i '1a #include "graphics/graph.h"' "$work/tree/src/machine/console.cpp"
mkdir "$work/tree/src/extras"
sed -i '1a #include "shell/menus.h"' "$work/tree/tests/ui/test_menu.cpp"
sed -i '1a #include "../picture/drawing_area_fixture.h"' "$work/tree/tests/plot/test_view_3d.cpp"
if python3 "$check" "$work/tree" > "$work/out.txt"; then
    fail "planted faults between the rooms passed the check"
fi
grep -q '^src/machine/console.cpp:2: includes "graphics/graph.h", which points upward (machine may include lang, platform)' "$work/out.txt" ||
    fail "the upward include between the rooms is not named: $(cat "$work/out.txt")"
grep -q 'go round in a circle: .*machine -> graphics' "$work/out.txt" ||
    fail "the circle between the rooms is not named: $(cat "$work/out.txt")"
grep -q '^src/extras: folder is not in the layer order' "$work/out.txt" ||
    fail "the folder without a place is not named: $(cat "$work/out.txt")"
grep -q '^tests/ui/test_menu.cpp:2: includes "shell/menus.h", which points upward' "$work/out.txt" ||
    fail "the upward include of a test is not named: $(cat "$work/out.txt")"
grep -q '^tests/plot/test_view_3d.cpp:2: includes "../picture/drawing_area_fixture.h", which points upward' "$work/out.txt" ||
    fail "the upward relative include of a test is not named: $(cat "$work/out.txt")"
# The untouched sources pass.
python3 "$check" "$src" > "$work/clean.txt" || fail "the sources fail the check: $(cat "$work/clean.txt")"
echo "layers: ok"
