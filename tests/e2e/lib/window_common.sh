# Shared by the window tests: a private X server, skipping and failing, screenshots of the
# window and waiting for its picture to settle. Sourced by tests/e2e/window*.sh with BIN set.
skip() {
    # Under CI everything is installed, so a missing piece is a failure there.
    if [ "$CI" = "true" ]; then
        echo "FAIL: $1"
        exit 1
    fi
    echo "SKIP: $1"
    exit 0
}
# (To standard error, so that it is seen from inside a command substitution too.)
fail() {
    echo "FAIL: $1" >&2
    [ -f "$work/out.log" ] && sed 's/^/  program: /' "$work/out.log" >&2
    exit 1
}

for tool in xdotool xprop import identify md5sum timeout; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

work=$(mktemp -d)
pid=""
xserver=""
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null; fi
    if [ -n "$xserver" ]; then kill "$xserver" 2>/dev/null; wait "$xserver" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1

# A private X server of our own when Xvfb is installed, else the display in DISPLAY. The server
# picks a free display number itself (-displayfd), so that servers started at the same moment,
# by other tests or other users, never share one; only clients with its cookie may connect.
# XVFB_SCREEN sets the server's screen (default 1600x1200x24).
if command -v Xvfb >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
    cookie=$(mcookie 2>/dev/null || od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    export XAUTHORITY="$work/Xauthority"
    : >"$XAUTHORITY"
    xauth add :0 . "$cookie" 2>/dev/null
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1600x1200x24}" -nolisten tcp -noreset -auth "$XAUTHORITY" \
        3>"$work/xdisplay" >"$work/xvfb.log" 2>&1 &
    xserver=$!
    n=0
    while ! grep -q '[0-9]' "$work/xdisplay" 2>/dev/null; do
        kill -0 "$xserver" 2>/dev/null && [ "$n" -lt 300 ] || {
            sed 's/^/  Xvfb: /' "$work/xvfb.log" >&2
            fail "the private X server did not start"
        }
        sleep 0.1
        n=$((n + 1))
    done
    DISPLAY=:$(tr -dc '0-9' <"$work/xdisplay")
    export DISPLAY
    xauth add "$DISPLAY" . "$cookie"
else
    [ -n "$DISPLAY" ] || skip "no DISPLAY and no Xvfb"
fi

# Starts the program with the arguments given (its output in out.log) and waits up to 30 s
# for a window of that process on the screen; sets pid and win. A search that finds nothing or fails is
# tried again while the program runs; when no window comes, the last error of xdotool, the
# program's exit code and its output are reported.
start_window() {
    "$BIN" "$@" >out.log 2>&1 &
    pid=$!
    win=""
    sent=-1
    : >xdotool.log
    n=0
    while [ "$n" -lt 300 ]; do
        win=$(xdotool search --all --onlyvisible --pid "$pid" --name ORVANTIS 2>xdotool.log | head -n 1)
        [ -n "$win" ] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
        n=$((n + 1))
    done
    grep -q "has no window\|hat kein Fenster" out.log && skip "this build has no window"
    started=$pid
    if kill -0 "$pid" 2>/dev/null; then
        state="still running"
    else
        wait "$pid"
        state="ended with exit code $?"
        pid=""
    fi
    sed 's/^/  xdotool: /' xdotool.log >&2
    fail "no window of process $started named ORVANTIS appeared on DISPLAY=$DISPLAY (the program $state)"
}
focus_window() {
    timeout 10 xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
}

# The hash of the window's pixels as they are now.
shot() {
    import -window "$win" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# What the window tells of the program's polling (_ORVANTIS_QUIET): how often it has taken input
# events, and how many pauses of its polling have passed since anything was new (at most 40).
polls() {
    xprop -id "$win" _ORVANTIS_QUIET 2>/dev/null |
        sed -n 's/^_ORVANTIS_QUIET(CARDINAL) = \([0-9]*\), \([0-9]*\)$/\1 \2/p'
}
# Sends input to the program with xdotool (its arguments), noting how many input events the
# program had taken before, so that the waits below know when it has seen this input.
send() {
    p=$(polls)
    sent=${p%% *}
    [ -n "$sent" ] || sent=-1
    xdotool "$@"
}
# Waits (up to $1 seconds) until the program has taken the input sent last and has since
# polled for 40 pauses with nothing new: it has done all that the input brought about. The
# program's own counts tell, so that a slow or busy machine cannot make a pause look like rest.
waited() {
    n=0
    while [ "$n" -lt "$(($1 * 10))" ]; do
        p=$(polls)
        if [ -n "$p" ] && [ "${p%% *}" -gt "$sent" ] && [ "${p##* }" -ge 40 ]; then
            return 0
        fi
        sleep 0.1
        n=$((n + 1))
    done
    return 1
}
# Waits as waited does, then prints the hash of the window's pixels (two equal shots, so that
# the picture is taken once the X server shows all of it).
settled() {
    waited "$1" || return 1
    last=$(shot)
    n=0
    while [ "$n" -lt 20 ]; do
        now=$(shot)
        if [ "$now" = "$last" ]; then
            echo "$now"
            return 0
        fi
        last=$now
        sleep 0.2
        n=$((n + 1))
    done
    return 1
}

# Waits (up to 30 s) for the program $pid to end and checks that it ended with exit code 0;
# $1 names what ended it.
expect_exit_zero() {
    n=0
    while kill -0 "$pid" 2>/dev/null && [ "$n" -lt 60 ]; do
        sleep 0.5
        n=$((n + 1))
    done
    kill -0 "$pid" 2>/dev/null && fail "the program is still running after $1"
    wait "$pid"
    rc=$?
    pid=""
    [ "$rc" -eq 0 ] || fail "exit code $rc after $1"
}
