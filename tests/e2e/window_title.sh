#!/bin/sh
# The window title under X: proper UTF-8 in _NET_WM_NAME, naming the instant and the view
# range after every picture ("ORVANTIS – t = 3/20 T – 1 Wellenlänge"), the steps per period in
# force, and the F12 message after them.
# Usage: window_title.sh ORVANTIS-BINARY SOURCE-DIR
# A private Xvfb server is used when Xvfb is there, else the display in DISPLAY.
BIN=$1

. "$(dirname "$0")/lib/window_common.sh"

start_window x
focus_window

# The window manager's UTF-8 name of the window.
net_name() {
    xprop -id "$win" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
# Waits (up to 30 s) until the name is $1.
expect_name() {
    n=0
    while [ "$(net_name)" != "$1" ] && [ "$n" -lt 60 ]; do
        sleep 0.5
        n=$((n + 1))
    done
    [ "$(net_name)" = "$1" ] || fail "the window is named '$(net_name)', not '$1'"
}

expect_name "ORVANTIS – t = 0/20 T – 1 Wellenlänge"
for step in 1 2 3; do
    send key --clearmodifiers plus
    expect_name "ORVANTIS – t = $step/20 T – 1 Wellenlänge"
done
# The F12 message comes after the instant.
send key --clearmodifiers F12
expect_name "ORVANTIS – t = 3/20 T – 1 Wellenlänge – Bild gespeichert: ORV0001.png"
expect_name "ORVANTIS – t = 3/20 T – 1 Wellenlänge"

# Each key waits for the program to have done what the key brought about.
press() {
    send key --clearmodifiers "$1"
    waited 30 || fail "the program did not come to rest after $1"
}

# Rechnung (the sixth title) by keyboard: " 10 Schritte pro Periode" is entry 4. Three steps of
# a twentieth are one and a half of a tenth.
for k in Escape Right Right Right Right Right Return Down Down Down Return; do
    press "$k"
done
expect_name "ORVANTIS – t = 1,5/10 T – 1 Wellenlänge"
# Bildbereich (the third title), " 2  Wellenlängen" (entry 2): the picture is drawn again.
for k in Escape Right Right Return Down Return; do
    press "$k"
done
expect_name "ORVANTIS – t = 1,5/10 T – 2 Wellenlängen"
grep -q "Graphics error" out.log && fail "graphics error reported"
echo "PASS: the title names the instant and the view range in UTF-8"
exit 0
