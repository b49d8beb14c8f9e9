#!/bin/sh
# The key that ends the title screen is the main loop's: "+" typed while the title screen is
# shown ends it and steps the first picture, so the window shows the picture that "+" gives
# when the program is started without the title screen.
# Usage: window_title_key.sh ORVANTIS-BINARY SOURCE-DIR
BIN=$1

. "$(dirname "$0")/lib/window_common.sh"
[ -x "${ORV_WM_DELETE:-}" ] || skip "the window-closing helper was not built"

# Starts the program with the arguments given and waits for its window; sets pid and win.
open_window() {
    start_window "$@"
    focus_window
}
close_window() {
    "$ORV_WM_DELETE" "$win" || fail "could not send WM_DELETE_WINDOW"
    expect_exit_zero "its window was closed"
}

# Without a first argument: "+" at once, while the title screen runs for four seconds.
open_window
send key --clearmodifiers KP_Add
titled=$(settled 60) || fail "the picture did not settle after the title screen"
close_window

# With a first argument: the first picture, then "+".
open_window x
first=$(settled 60) || fail "the first picture did not settle"
send key --clearmodifiers KP_Add
stepped=$(settled 60) || fail "the picture did not settle after '+'"
close_window

[ "$titled" != "$first" ] || fail "the '+' that ended the title screen was lost: the first picture is shown"
[ "$titled" = "$stepped" ] || fail "after the title screen and '+' the window does not show the picture after '+'"
echo "PASS: '+' typed during the title screen ended it and stepped the picture"
exit 0
