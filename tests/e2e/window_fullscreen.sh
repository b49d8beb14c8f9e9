#!/bin/sh
# Full screen on an X server without a window manager (as in kiosk set-ups): Alt+Enter makes
# the window cover the display, as --fullscreen does from the start; Alt+Enter again brings the
# window back with the same size, place and picture, and a click afterwards draws its field
# line where the same click draws it in a window that never went full screen.
# Usage: window_fullscreen.sh ORVANTIS-BINARY SOURCE-DIR
# A private Xvfb server is used when Xvfb is there, else the display in DISPLAY.
BIN=$1

. "$(dirname "$0")/lib/window_common.sh"

# Starts the program (with the options given) and waits for its window; sets pid and win.
start() {
    start_window "$@" x
    focus_window
}
stop() {
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}
# A left click in the right half of the drawing area, away from the menu bar and the dipole.
click() {
    send mousemove --window "$win" 900 300 click 1
    settled 60 || fail "the picture did not settle after the click"
}

start
before=$(settled 60) || fail "the first picture did not settle"
geometry=$(xdotool getwindowgeometry "$win" | tail -n 2)
display=$(xdotool getdisplaygeometry | tr ' ' x)
# The window's place and size as "X,Y WxH".
place() {
    xdotool getwindowgeometry "$win" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p; s/.*Geometry: //p' | tr '\n' ' '
}
send key --clearmodifiers alt+Return
settled 30 >/dev/null || fail "the picture did not settle in full screen"
[ "$(place)" = "0,0 $display " ] || fail "full screen covers $(place), not the display $display"
send key --clearmodifiers alt+Return
after=$(settled 30) || fail "the picture did not settle after full screen"
[ "$after" = "$before" ] || fail "full screen on and off did not give back the picture"
[ "$(xdotool getwindowgeometry "$win" | tail -n 2)" = "$geometry" ] ||
    fail "full screen on and off moved or resized the window"
toggled=$(click)
stop

start
settled 60 >/dev/null || fail "the first picture did not settle"
plain=$(click)
stop
[ "$toggled" = "$plain" ] || fail "after full screen a click draws elsewhere than before"

start --fullscreen
settled 60 >/dev/null || fail "the first picture in full screen did not settle"
[ "$(place)" = "0,0 $display " ] || fail "--fullscreen covers $(place), not the display $display"
stop
grep -q "Graphics error" out.log && fail "graphics error reported"
echo "PASS: full screen on and off without a window manager gives back the picture and the pointer"
exit 0
