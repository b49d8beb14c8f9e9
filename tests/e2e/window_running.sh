#!/bin/sh
# The running picture in the window: after the space bar the window's picture keeps changing,
# also while the pointer rests on the menu bar or moves over it; a click on a title stops it and
# opens the menu; after the second space bar it stands still, on the picture of a step, and the
# program waits idle again (it takes little of the processor).
# Usage: window_running.sh ORVANTIS-BINARY SOURCE-DIR
BIN=$1

. "$(dirname "$0")/lib/window_common.sh"
[ -x "${ORV_WM_DELETE:-}" ] || skip "the window-closing helper was not built"

start_window x --window-scale 1
focus_window
first=$(settled 60) || fail "the first picture did not settle"
xdotool key --clearmodifiers space
# Three shots a quarter second apart: all different while the field runs.
sleep 0.5
a=$(shot); sleep 0.25; b=$(shot); sleep 0.25; c=$(shot)
[ "$a" != "$b" ] && [ "$b" != "$c" ] || fail "the picture did not change while running"
[ -n "${ORV_SHOTS:-}" ] && import -window "$win" "$ORV_SHOTS/window_running.png"
# On the bar, resting over Film and then over Anzeige, it runs on.
xdotool mousemove --window "$win" 420 8
sleep 0.3
a=$(shot); sleep 0.25; b=$(shot)
[ -n "${ORV_SHOTS:-}" ] && import -window "$win" "$ORV_SHOTS/window_running_bar.png"
xdotool mousemove --window "$win" 300 8
sleep 0.3
c=$(shot); sleep 0.25; d=$(shot)
[ "$a" != "$b" ] && [ "$c" != "$d" ] || fail "the picture stood still under the pointer on the bar"
# A click on Film stops it and opens the menu; ESC closes it, and the picture stands still.
send mousemove --window "$win" 420 8 click 1
menu=$(settled 30) || fail "the picture did not stand still after the click on the bar"
[ -n "${ORV_SHOTS:-}" ] && import -window "$win" "$ORV_SHOTS/window_running_menu.png"
sleep 0.5
[ "$(shot)" = "$menu" ] || fail "the picture changed under the open menu"
send key --clearmodifiers Escape
settled 30 >/dev/null || fail "the picture did not settle after the menu"
xdotool mousemove --window "$win" 300 300
xdotool key --clearmodifiers space
sleep 0.5
a=$(shot); sleep 0.25; b=$(shot)
[ "$a" != "$b" ] || fail "the picture did not run again after the space bar"
xdotool key --clearmodifiers space
still=$(settled 30) || fail "the picture did not stand still after the second space bar"
sleep 1
[ "$(shot)" = "$still" ] || fail "the picture changed after the run was stopped"
[ -n "${ORV_SHOTS:-}" ] && import -window "$win" "$ORV_SHOTS/window_stopped.png"
# Stopped, the program is idle as before: under a fifth of a second of processor in 2 s.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks); sleep 2; t1=$(ticks)
hz=$(getconf CLK_TCK)
[ $(( (t1 - t0) * 10 )) -lt $(( 2 * hz )) ] || fail "the stopped program took $((t1 - t0)) ticks of $hz per second in 2 s"
"$ORV_WM_DELETE" "$win" || fail "could not send WM_DELETE_WINDOW"
expect_exit_zero "its window was closed"
echo "PASS: the picture runs after the space bar and stands still after the second"
exit 0
