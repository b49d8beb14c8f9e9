#!/bin/sh
# The stop keys of a recording in the window, pressed while a picture is drawn (when the
# program empties its input before every line): one ESC, one short click of the right button
# and the right button held end the recording at the next frame. Closing the window and SIGTERM during a
# recording end the program with the count of the complete frames in the film's header. A
# click of 10 ms ends the title screen.
# Usage: window_film_stop.sh ORVANTIS-BINARY SOURCE-DIR
BIN=$1

. "$(dirname "$0")/lib/window_common.sh"
command -v xprop >/dev/null 2>&1 || skip "xprop is not installed"
[ -x "${ORV_WM_DELETE:-}" ] || skip "the window-closing helper was not built"

net_name() {
    xprop -id "$win" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
press() {
    xdotool key --clearmodifiers "$1"
    sleep 0.3
}
# The frames the header of Test.flm counts, and the complete frames the file holds.
header_count() { od -An -tu2 -j2 -N2 Test.flm | tr -d ' '; }
frames_on_disk() { echo $(( ($(wc -c < Test.flm) - 128) / 34880 )); }

# Opens the window at "6 Wellenlängen" (Bildbereich, entry 4) and starts a recording of 100
# frames (Film, entry 1, the proposed name, the tenth length); waits until frame 3 is taken
# and sets at to the frame the title names then.
start_recording() {
    rm -f Test.flm
    start_window x
    settled 60 >/dev/null || fail "the first picture did not settle"
    focus_window
    for k in Escape Right Right Return Down Down Down Return; do press "$k"; done
    settled 60 >/dev/null || fail "the picture at 6 wavelengths did not settle"
    for k in Escape Right Right Right Right Return Return Return; do press "$k"; done
    for k in Down Down Down Down Down Down Down Down Down; do xdotool key --clearmodifiers "$k"; sleep 0.1; done
    xdotool key --clearmodifiers Return
    n=0
    while [ "$n" -lt 600 ]; do
        frame=$(net_name | sed -n 's/.*Aufnahme \([0-9]*\) \/ 100$/\1/p')
        if [ -n "$frame" ] && [ "$frame" -ge 3 ]; then
            at=$frame
            return 0
        fi
        sleep 0.02
        n=$((n + 1))
    done
    fail "the recording did not start"
}
# Waits until the recording has ended: its count is written into the header (until then the
# header holds 256) and the title no longer names it.
recording_ended() {
    n=0
    while { [ "$(header_count)" -eq 256 ] || net_name | grep -q "Aufnahme"; } && [ "$n" -lt 300 ]; do
        sleep 0.1
        n=$((n + 1))
    done
    [ "$n" -lt 300 ] || fail "the recording did not end after $1"
}
# Checks that the film ended at most a few frames after frame $1 (the title, read every 20 ms,
# lags behind the frame taken, and xdotool's key needs a moment to arrive) with its count in
# the header; $2 names what ended it.
expect_stopped_after() {
    count=$(header_count)
    [ "$count" -eq "$(frames_on_disk)" ] || fail "$2: the header counts $count frames, the file holds $(frames_on_disk)"
    [ "$count" -lt 100 ] || fail "$2 did not stop the recording: all 100 frames were taken"
    [ "$count" -le $(($1 + 4)) ] || fail "$2 at frame $1 stopped the recording only at frame $count"
    echo "  $2 at frame $1: the film holds $count frames"
}
close_window() {
    "$ORV_WM_DELETE" "$win" || fail "could not send WM_DELETE_WINDOW"
    expect_exit_zero "its window was closed"
}

# One ESC.
start_recording
xdotool key --clearmodifiers Escape
recording_ended "ESC"
expect_stopped_after "$at" "one ESC"
close_window

# One short click of the right button in the picture.
start_recording
xdotool mousemove --window "$win" 320 240 mousedown 3
sleep 0.02
xdotool mouseup 3
recording_ended "a right click"
expect_stopped_after "$at" "a short right click"
close_window

# The right button held for a second and a half: the tracing waits for its release, and the
# recording ends at that frame.
start_recording
xdotool mousemove --window "$win" 320 240 mousedown 3
sleep 1.5
xdotool mouseup 3
recording_ended "the right button held"
expect_stopped_after "$at" "the right button held"
close_window

# The window closed during the recording.
start_recording
close_window
expect_stopped_after "$at" "closing the window"

# SIGTERM during the recording.
start_recording
kill -TERM "$pid"
expect_exit_zero "SIGTERM"
expect_stopped_after "$at" "SIGTERM"

# A click of 10 ms ends the title screen, which otherwise stands for some 3.8 s: the first
# picture's title appears well before that.
start_window
started=$(date +%s%N)
xdotool mousemove --window "$win" 320 300
sleep 0.3
xdotool mousedown 1
sleep 0.01
xdotool mouseup 1
n=0
while ! net_name | grep -q "t = 0/20 T" && [ "$n" -lt 600 ]; do
    sleep 0.01
    n=$((n + 1))
done
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
net_name | grep -q "t = 0/20 T" || fail "the first picture did not come after the title screen"
[ "$elapsed" -lt 2500 ] || fail "the title screen stood ${elapsed} ms after a click of 10 ms at 300 ms"
echo "  a click of 10 ms ended the title screen: the first picture after ${elapsed} ms"
close_window

grep -q "Graphics error" out.log && fail "graphics error reported"
echo "PASS: ESC, a short right click and the right button held stop a recording at the next frame; closing and SIGTERM keep the count; a 10 ms click ends the title screen"
exit 0
