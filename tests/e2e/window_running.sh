#!/bin/sh
# The running picture in the window: after the space bar the window's picture keeps changing,
# after the second space bar it stands still, on the picture of a step, and the program waits
# idle again (it takes little of the processor).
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
