#!/bin/sh
# F12 in the window: twice pressed, it writes the screen into the next two free names
# ORVnnnn.png of the working directory, overwrites nothing, names the file in the window title
# for a few seconds and leaves the picture in the window as it was.
# Usage: tools_window_f12.sh ORVANTIS-BINARY SOURCE-DIR
# A private Xvfb server is used when Xvfb is there, else the display in DISPLAY.
BIN=$1

. "$(dirname "$0")/lib/window_common.sh"

# A name that is taken already, in another letter case.
printf 'taken' > orv0001.PNG

start_window x
before=$(settled 60) || fail "the first picture did not settle"
focus_window

# Presses F12 and waits (up to 10 s) for the file $1.
press_f12() {
    send key --clearmodifiers F12
    n=0
    while [ ! -s "$1" ] && [ "$n" -lt 20 ]; do
        sleep 0.5
        n=$((n + 1))
    done
    [ -s "$1" ] || fail "F12 did not write $1"
}
press_f12 ORV0002.png
title=$(xdotool getwindowname "$win")
case "$title" in
    *"ORV0002.png"*) ;;
    *) fail "the title does not name the file: $title" ;;
esac
press_f12 ORV0003.png

[ "$(cat orv0001.PNG)" = taken ] || fail "the file that was there first has been written over"
[ "$(ls | grep -ci '^orv[0-9]*\.png$')" -eq 3 ] || fail "not exactly two new screenshots"
[ "$(identify -format '%wx%h' ORV0002.png)" = 640x480 ] || fail "the screenshot is not the 640 x 480 screen"
[ "$(identify -format '%k' ORV0003.png)" -gt 1 ] || fail "the screenshot shows a single colour"
[ "$(shot)" = "$before" ] || fail "F12 changed the picture in the window"

# The title names the file for a few seconds only.
n=0
while [ "$n" -lt 20 ]; do
    case "$(xdotool getwindowname "$win")" in
        *ORV0003*) ;;
        *) break ;;
    esac
    sleep 0.5
    n=$((n + 1))
done
[ "$n" -lt 20 ] || fail "the title still names the screenshot after 10 seconds"
grep -q "Graphics error" out.log && fail "graphics error reported"
echo "PASS: F12 wrote ORV0002.png and ORV0003.png, kept orv0001.PNG, named them in the title"
exit 0
