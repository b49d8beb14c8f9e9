#!/bin/sh
# Without a display the graphics start-up fails: a line "Graphics error: ..." on standard
# output and exit code 1.
# Usage: window_no_display.sh ORVANTIS-BINARY SOURCE-DIR
BIN=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$BIN" x >out.log 2>err.log </dev/null
rc=$?
if [ "$rc" -eq 124 ] && ls /dev/dri/card* >/dev/null 2>&1; then
    # SDL found the machine's own screen (kernel mode setting) and opened it.
    echo "SKIP: this machine has a display without X (/dev/dri)"
    exit 0
fi
if [ "$rc" -ne 1 ]; then
    echo "FAIL: exit code $rc, expected 1"
    sed 's/^/  stdout: /' out.log
    sed 's/^/  stderr: /' err.log
    exit 1
fi
if ! grep -q '^Graphics error: ' out.log; then
    echo "FAIL: no line beginning 'Graphics error: ' on standard output"
    sed 's/^/  stdout: /' out.log
    exit 1
fi
echo "PASS: $(grep '^Graphics error: ' out.log | head -n 1)"
exit 0
