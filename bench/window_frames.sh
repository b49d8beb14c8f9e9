#!/bin/sh
# The window's presented frames in 5 s of the running picture at range 1, under Xvfb (or the
# display in DISPLAY). Usage: bench/window_frames.sh [BUILD-DIR]
BUILD=${1:-build}
if [ -z "$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1600x1200x24" "$BUILD/bench/orv_bench_window"
fi
exec "$BUILD/bench/orv_bench_window"
