#!/bin/sh
# The tools on the command line: the picture of the start equals the drawing area of the
# headless start screen and the picture after three steps that after three "+" keys, also in the
# half plane (--half); --scale 3
# makes every pixel a 3 x 3 block; a film recorded through the menus becomes a GIF of its ten
# frames and ten PNG files; bad options, values and films give a message and exit code 2 and
# write nothing; make install's rules put the program and its files in place.
# Usage: tools_cli.sh ORVANTIS SOURCE_DIR
set -eu
bin=$1
src=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "tools_cli: $*" >&2
    exit 1
}

# --- Pictures ---------------------------------------------------------------------------
cat > script.txt <<'SCRIPT'
snap start.png
key plus
key plus
key plus
snap step3.png
SCRIPT
"$bin" --headless --script script.txt --out . x
"$bin" --render render.png >/dev/null || fail "--render failed"
"$bin" --render=render3.png --step 3 >/dev/null || fail "--render --step 3 failed"
"$bin" --render big.png --scale 3 >/dev/null || fail "--render --scale 3 failed"
"$bin" --render full.png --full >/dev/null || fail "--render --full failed"

# A tool needs no window: neither the program nor anything it loads while it draws is SDL or X11
# (the window is a program of its own).
if command -v ldd >/dev/null 2>&1 && ldd "$bin" | grep -Eq 'libSDL2|libX11'; then
    fail "the program is linked with SDL or X11: $(ldd "$bin" | grep -E 'libSDL2|libX11')"
fi
LD_DEBUG=files "$bin" --render loaded.png >/dev/null 2>loaded.txt || fail "--render under LD_DEBUG failed"
grep -q 'libpng' loaded.txt || fail "LD_DEBUG listed no library at all"
if grep -Eq 'libSDL2|libX11' loaded.txt; then
    fail "--render loads SDL or X11: $(grep -Eo '[^ ]*lib(SDL2|X11)[^ ]*' loaded.txt | sort -u | tr '\n' ' ')"
fi

# The drawing area is the screen from row 18 to row 461.
convert start.png -crop 640x444+0+18 +repage rgb:start.rgb
convert step3.png -crop 640x444+0+18 +repage rgb:step3.rgb
convert render.png rgb:render.rgb
convert render3.png rgb:render3.rgb
cmp -s start.rgb render.rgb || fail "--render differs from the drawing area of the start screen"
cmp -s step3.rgb render3.rgb || fail "--render --step 3 differs from the screen after three + keys"
cmp -s start.rgb step3.rgb && fail "the picture after three steps is the start picture"
convert start.png rgb:start-full.rgb
convert full.png rgb:full.rgb
cmp -s start-full.rgb full.rgb || fail "--render --full differs from the headless start screen"

# The half plane, started with --half, and its picture for a file.
mkdir half
"$bin" --headless --half --script script.txt --out half x
"$bin" --render half.png --half --step 3 >/dev/null || fail "--render --half failed"
convert half/step3.png -crop 640x444+0+18 +repage rgb:half-step3.rgb
convert half.png rgb:half.rgb
cmp -s half-step3.rgb half.rgb || fail "--render --half differs from the half plane after three + keys"
cmp -s step3.rgb half.rgb && fail "the half plane is the whole plane"

[ "$(identify -format '%wx%h' render.png)" = 640x444 ] || fail "the picture is not 640 x 444"
[ "$(identify -format '%wx%h' big.png)" = 1920x1332 ] || fail "--scale 3 is not 1920 x 1332"
# Every pixel repeated into a 3 x 3 block is exactly the enlarged picture.
convert render.png -sample 300% rgb:sampled.rgb
convert big.png rgb:big.rgb
cmp -s sampled.rgb big.rgb || fail "--scale 3 is not a 3 x 3 block for every pixel"

# --- One period as an animated GIF ------------------------------------------------------
"$bin" --animate period.gif --steps-per-period 10 --range 2 >/dev/null || fail "--animate failed"
[ "$(identify period.gif | wc -l)" -eq 10 ] || fail "the period's GIF does not hold 10 frames"
grep -q NETSCAPE2.0 period.gif || fail "the period's GIF has no loop extension"
"$bin" --render step3.png --step 3 --steps-per-period 10 --range 2 >/dev/null
convert period.gif -coalesce -delete 0-2,4-9 rgb:frame3.rgb
convert step3.png rgb:step3.rgb
cmp -s frame3.rgb step3.rgb || fail "frame 3 of the period is not the picture of --render --step 3"
rm -f period.gif step3.png frame3.rgb step3.rgb

# --- Films ------------------------------------------------------------------------------
cat > record.txt <<'SCRIPT'
# Film, " Film aufnehmen ", the proposed name Test, 10 frames per period.
move 420 10
click 420 10
key Enter
key Enter
key Enter
SCRIPT
"$bin" --headless --script record.txt --out . x
[ -f Test.flm ] || fail "no film was recorded"
"$bin" --export-gif test --loop >/dev/null || fail "--export-gif failed"
[ -f Test.gif ] || fail "--export-gif did not name the GIF after the film"
[ "$(identify Test.gif | wc -l)" -eq 10 ] || fail "the GIF does not hold 10 frames"
[ "$(identify -format '%wx%h\n' Test.gif | sort -u)" = 640x436 ] || fail "GIF frames are not 640 x 436"
mkdir frames
"$bin" --export-frames TEST.flm frames --scale 2 >/dev/null || fail "--export-frames failed"
[ "$(ls frames | wc -l)" -eq 10 ] || fail "--export-frames did not write 10 files"
[ "$(identify -format '%wx%h' frames/Test-0010.png)" = 1280x872 ] || fail "frame 10 is not 1280 x 872"

# --- Vector pictures and the paper colours ----------------------------------------------
"$bin" --render picture.svg --step 3 --curves >/dev/null || fail "--render picture.svg failed"
"$bin" --render full.svg --full --3d >/dev/null || fail "--render --full --3d as SVG failed"
"$bin" --render half.svg --half --curves --print >/dev/null || fail "--render --half as SVG failed"
for f in picture.svg full.svg half.svg; do
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$f" ||
        fail "$f is not well-formed XML"
done
grep -q 'viewBox="0 0 640 444"' picture.svg || fail "the SVG is not the drawing area's 640 x 444"
grep -q 'viewBox="0 0 640 480"' full.svg || fail "the SVG of --full is not the whole screen"
"$bin" --render paper.png --print --flow >/dev/null || fail "--render --print failed"
# White is the colour of most pixels, and the corner (the background) is white.
[ "$(convert paper.png -format '%[pixel:p{0,0}]' info:)" = "srgb(255,255,255)" ] ||
    [ "$(convert paper.png -format '%[pixel:p{0,0}]' info:)" = "white" ] ||
    fail "the paper picture's background is not white"
[ "$(convert paper.png -format '%[fx:mean>0.9]' info:)" = 1 ] || fail "the paper picture is not mostly white"

# --- Bad options, values and films --------------------------------------------------------
printf 'short' > Bad.flm
: > out.txt
: > err.txt
: > after.txt
ls > before.txt
bad() {  # bad PART-OF-MESSAGE ARGS...: exit code 2, the English message, and no file written
    want=$1
    shift
    rc=0
    LC_ALL=en_GB.UTF-8 "$bin" "$@" >out.txt 2>err.txt || rc=$?
    [ "$rc" -eq 2 ] || fail "'$*' ended with exit code $rc, not 2"
    grep -q "^orvantis: .*$want" err.txt || fail "'$*' gave no message with '$want': $(cat err.txt)"
    ls > after.txt
    cmp -s before.txt after.txt || fail "'$*' wrote a file"
}
bad ".png or .svg" --render out.txt
bad "--scale" --render a.svg --scale 2
bad "--print and --mono" --render a.svg --print --mono
bad "--range" --render a.png --range 5
bad "--steps-per-period" --render a.png --steps-per-period 15
bad "--time" --render a.png --time 9.6e-7
bad "--time" --render a.png --time soon
bad "--step" --render a.png --step -1
bad "choose one" --render a.png --time 1e-8 --step 2
bad "--flow" --render a.png --3d --flow
bad "--half" --render a.png --3d --half
bad "--half" --render a.svg --3d --half
bad "--half" --export-gif Test --half
bad "--scale" --render a.png --scale 9
bad "--export-gif" --render a.png --fps 5
bad "unexpected argument" --render a.png x
bad "--render" --time 1e-8
bad "choose one" --render a.png --export-gif Test
bad "--scale" --render a.png --window-scale 2
bad "--headless" --render a.png --headless
bad "--headless" --export-gif Test --headless
bad "twice" --render a.png --range 2 --range 3
bad ".gif" --export-gif Test Test.png
bad "no film" --export-gif Nope
bad "damaged" --export-gif bad
bad "directory" --export-frames Test
bad "not a directory" --export-frames Test missing
bad "--fps" --export-gif Test --fps 0
bad "unknown option" --frobnicate
bad ".gif" --animate period.png
bad "--fps" --animate a.gif --fps 0
bad "--fps" --animate a.gif --fps 51
bad "--steps-per-period" --animate a.gif --steps-per-period 15
bad "--range" --animate a.gif --range 0
bad "--scale" --animate a.gif --scale 9
bad "--flow" --animate a.gif --3d --flow
bad "--half" --animate a.gif --3d --half
bad "--print and --mono" --animate a.gif --print --mono
bad "--render" --animate a.gif --step 3
bad "--render" --animate a.gif --time 1e-8
bad "--export-gif" --animate a.gif --loop
bad "--render" --animate a.gif --full
bad "--headless" --animate a.gif --headless
bad "choose one" --animate a.gif --render a.png
bad "unexpected argument" --animate a.gif x

# --- Help, version and the installation ---------------------------------------------------
"$bin" --help > help.txt || fail "--help failed"
for word in --render --animate --export-gif --export-frames --steps-per-period F1 F12 Orvantis.TXT \
    "snap DATEI.png" "^Aufruf: orvantis" "Rückgabewerte"; do
    grep -q -- "$word" help.txt || fail "--help does not mention $word"
done
# English by the locale and by --lang, which counts after --help as well; the locale's German
# gives way to the option. Messages follow the same choice.
LC_ALL=en_US.UTF-8 "$bin" --help > help-en.txt || fail "--help in English failed"
LC_ALL=de_DE.UTF-8 "$bin" --help --lang en | cmp -s - help-en.txt || fail "--help --lang en is not the English help"
LANG=en_GB.UTF-8 LC_ALL= LC_MESSAGES= "$bin" --help | cmp -s - help-en.txt || fail "LANG=en_GB gives no English help"
LC_ALL=en_US.UTF-8 "$bin" --lang=de --help | cmp -s - help.txt || fail "--lang=de does not give the German help"
for word in "^Usage: orvantis" "snap FILE.png" Orvantis-en.TXT "Exit codes"; do
    grep -q -- "$word" help-en.txt || fail "the English --help does not mention $word"
done
! grep -n 'Aufruf\|Datei\|Vorgabe\|[äöüß]' help-en.txt || fail "the English --help has German in it"
message() {  # message COMMAND...: exit code 2 and exactly the message $want
    rc=0
    "$@" >out.txt 2>err.txt || rc=$?
    [ "$rc" -eq 2 ] || fail "'$*' ended with exit code $rc, not 2"
    [ "$(cat err.txt)" = "orvantis: $want" ] || fail "'$*' gave '$(cat err.txt)', not '$want'"
}
want="unbekannte Option '--frobnicate' (siehe --help)"
message "$bin" --frobnicate --lang de
message env LC_ALL=en_US.UTF-8 "$bin" --frobnicate --lang=de
want="unknown option '--frobnicate' (see --help)"
message env LC_ALL=en_US.UTF-8 "$bin" --frobnicate
message "$bin" --frobnicate --lang en
want="--render braucht einen Dateinamen auf .png oder .svg, nicht 'a.txt'"
message "$bin" --render a.txt
want="there is no film 'Nope' (Nope.flm) in the working directory"
message "$bin" --lang en --export-gif Nope
# Every option of the usage text, with its placeholder, is in the manual page of its language.
if command -v man >/dev/null 2>&1; then
    for pair in de:orvantis.de.1 en:orvantis.1; do
        LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$src/data/${pair#*:}" 2>/dev/null > man.txt
        "$bin" --lang "${pair%%:*}" --help | grep '^  --' | cut -c3-34 | sed 's/ *$//' | sort -u > rows.txt
        while read -r row; do
            grep -qF -- "$row" man.txt || fail "the manual page ${pair#*:} lacks '$row' of --help"
        done < rows.txt
    done
fi
"$bin" --version | grep -q '^orvantis [0-9]' || fail "--version gives no version"
build=$(dirname "$bin")
if [ -f "$build/cmake_install.cmake" ]; then
    cmake --install "$build" --prefix "$work/inst" >/dev/null || fail "the installation failed"
    for f in bin/orvantis share/man/man1/orvantis.1.gz share/applications/orvantis.desktop \
             share/icons/hicolor/scalable/apps/orvantis.svg share/doc/orvantis/Orvantis.TXT \
             share/doc/orvantis/copyright share/doc/orvantis/changelog.gz \
             share/doc/orvantis/Orvantis-en.TXT share/man/de/man1/orvantis.1.gz \
             share/metainfo/org.example.orvantis.metainfo.xml; do
        [ -f "inst/$f" ] || fail "the installation lacks $f"
    done
    gzip -dc inst/share/man/man1/orvantis.1.gz | cmp -s - "$src/data/orvantis.1" ||
        fail "the installed manual page is not data/orvantis.1"
    gzip -dc inst/share/man/de/man1/orvantis.1.gz | cmp -s - "$src/data/orvantis.de.1" ||
        fail "the installed German manual page is not data/orvantis.de.1"
    "inst/bin/orvantis" --version >/dev/null || fail "the installed program does not run"
fi
echo "tools_cli: ok"
