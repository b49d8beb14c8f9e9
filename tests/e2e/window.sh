#!/bin/sh
# The window on an X server: it opens, shows a picture of more than one colour, "+" and "-"
# typed into it step the picture forward and back, and closing it as a window manager does
# ends the program with exit code 0.
# Usage: window.sh ORVANTIS-BINARY SOURCE-DIR
# A private Xvfb server is used when Xvfb is there, else the display in DISPLAY.
BIN=$1

. "$(dirname "$0")/lib/window_common.sh"
[ -x "${ORV_WM_DELETE:-}" ] || skip "the window-closing helper was not built"

# A first argument skips the title screen.
start_window x

before=$(settled 60) || fail "the first picture did not settle"
import -window "$win" first.png 2>/dev/null || fail "no screenshot of the window"
colours=$(identify -format '%k' first.png)
[ "$colours" -gt 1 ] || fail "the window shows a single colour"

# Typing into the window, through both ways a key takes (the keypad's keys, the main
# keyboard's text): "+" moves the picture on by one time step, "-" moves it back to the very
# first picture.
focus_window
# Types key $1 and waits until the picture differs from $2 and has settled; prints the hash.
type_key() {
    send key --clearmodifiers "$1"
    now=$(settled 60) || fail "the picture did not settle after key $1"
    [ "$now" != "$2" ] || fail "the picture did not change after key $1"
    echo "$now"
}
second=$(type_key KP_Add "$before") || exit 1
again=$(type_key minus "$second") || exit 1
[ "$again" = "$before" ] || fail "keypad '+' and then '-' did not give back the first picture"
third=$(type_key shift+equal "$before") || exit 1
[ "$third" = "$second" ] || fail "'+' of the main keyboard did not give the second picture"
again=$(type_key KP_Subtract "$third") || exit 1
[ "$again" = "$before" ] || fail "keypad '-' did not give back the first picture"

# Closing the window ends the program as the stop command does.
"$ORV_WM_DELETE" "$win" || fail "could not send WM_DELETE_WINDOW"
expect_exit_zero "its window was closed"
grep -q "Graphics error" out.log && fail "graphics error reported"
echo "PASS: window opened, showed $colours colours, stepped with + and -, closed with exit code 0"
exit 0
