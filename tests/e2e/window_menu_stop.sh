#!/bin/sh
# The menus worked with the keyboard alone in the window: ESC sends the pointer to the menu
# bar, Enter opens "   Datei ", two arrows down reach "     S T O P  " and Enter ends the
# program with exit code 0. The pointer moves of the keyboard navigation must work on X11.
# Usage: window_menu_stop.sh ORVANTIS-BINARY SOURCE-DIR
BIN=$1

. "$(dirname "$0")/lib/window_common.sh"

start_window x
picture=$(settled 60) || fail "the first picture did not settle"
focus_window

# Each key waits for the program to have done what the key brought about, so that no key
# arrives before its menu is open.
press() {
    send key --clearmodifiers "$1"
    waited 30 || fail "the program did not come to rest after $1"
}
press Escape
send key --clearmodifiers Return
menu=$(settled 30) || fail "the screen did not settle after ESC and Enter"
[ "$menu" != "$picture" ] || fail "ESC and Enter did not open the Datei menu"
press Down
press Down
send key --clearmodifiers Return

expect_exit_zero "S T O P"
echo "PASS: ESC, Enter opened the Datei menu; Down, Down, Enter chose S T O P; exit code 0"
exit 0
