#!/bin/sh
# Full screen on a projector's 1024 x 768: the picture fills the screen's height (the rows at
# the top and at the bottom of the screen show the picture's frame, not a black bar). F12 there
# names the screenshot in the status line for a moment, and the status line comes back.
# Usage: window_fit.sh ORVANTIS-BINARY SOURCE-DIR
BIN=$1
XVFB_SCREEN=1024x768x24
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: the test needs its own 1024 x 768 Xvfb"; exit 0; }

. "$(dirname "$0")/lib/window_common.sh"

# How many pixels of screen row $1 are not black.
lit() {
    import -window root -depth 8 -crop "1024x1+0+$1" txt:- 2>/dev/null |
        grep -c -v -e '^#' -e '#000000'
}

start_window --fullscreen x
focus_window
before=$(settled 60) || fail "the first picture in full screen did not settle"
for row in 0 1 766 767; do
    n=$(lit "$row")
    [ "$n" -gt 500 ] || fail "screen row $row is a black bar ($n lit pixels): the picture does not fill the height"
done
send key --clearmodifiers F12
n=0
while [ ! -s ORV0001.png ] && [ "$n" -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
[ -s ORV0001.png ] || fail "F12 did not write ORV0001.png"
noticed=$(settled 10) || fail "the picture did not settle after F12"
[ "$noticed" != "$before" ] || fail "F12 said nothing in full screen"
sleep 3
after=$(settled 10) || fail "the picture did not settle after the notice"
[ "$after" = "$before" ] || fail "the status line did not come back after the notice"
echo "PASS: full screen on 1024 x 768 fills the height; F12 is confirmed in the status line"
exit 0
