#!/bin/sh
# Films beside other programs, headless: a recording ended by SIGTERM, SIGINT or SIGHUP keeps
# the count of its complete frames; a script that is a FIFO or a pipe is refused at once; the
# export takes the film of exactly the name given and refuses a name that two films share in
# other letter cases.
# Usage: films_beside_others.sh ORVANTIS SOURCE_DIR
set -e
BIN=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

fail() { echo "films_beside_others: $*" >&2; exit 1; }

# A film of 100 frames at "6 Wellenlängen" (entry 4 of Bildbereich), through the menus.
cat > record.txt <<'SCRIPT'
move 200 10
click 200 10
key Down
key Down
key Down
key Enter
move 420 10
click 420 10
key Enter
key Enter
key Down
key Down
key Down
key Down
key Down
key Down
key Down
key Down
key Down
key Enter
SCRIPT

# The program is started with the signals at their defaults, stopped once two frames are on
# disk, given the signal and let go on: it ends at its next look at the input.
for signal in TERM INT HUP; do
    rm -f Test.flm
    python3 - "$BIN" "$signal" <<'PY' || fail "SIG$signal did not end the recording in order"
import os, signal, subprocess, sys, time
binary, name = sys.argv[1], sys.argv[2]
program = subprocess.Popen([binary, "--headless", "--script", "record.txt", "--out", ".", "x"])
deadline = time.time() + 120
while time.time() < deadline:
    if os.path.exists("Test.flm") and os.path.getsize("Test.flm") >= 128 + 2 * 34880:
        break
    time.sleep(0.005)
program.send_signal(signal.SIGSTOP)
program.send_signal(getattr(signal, "SIG" + name))
program.send_signal(signal.SIGCONT)
code = program.wait(timeout=120)
size = os.path.getsize("Test.flm")
with open("Test.flm", "rb") as f:
    f.seek(2)
    count = int.from_bytes(f.read(2), "little")
frames, rest = divmod(size - 128, 34880)
ok = code == 0 and rest == 0 and count == frames and 2 <= frames < 100
print(f"SIG{name}: exit {code}, {frames} frames and {rest} bytes on disk, header count {count}")
sys.exit(0 if ok else 1)
PY
done

# A script that is no regular file is refused with exit code 2, without waiting for a writer.
mkfifo script.fifo
set +e
timeout 10 "$BIN" --headless --script script.fifo x 2>fifo.err
rc=$?
printf "key Enter\n" | timeout 10 "$BIN" --headless --script /dev/stdin x 2>stdin.err
rc_stdin=$?
set -e
[ "$rc" -eq 2 ] || fail "a FIFO as the script gave exit code $rc, not 2"
grep -q "script.fifo' lässt sich nicht lesen: es ist eine Pipe (FIFO), keine gewöhnliche Datei" fifo.err || fail "the FIFO was not named: $(cat fifo.err)"
[ "$rc_stdin" -eq 2 ] || fail "a pipe at /dev/stdin gave exit code $rc_stdin, not 2"
grep -q "keine gewöhnliche Datei" stdin.err || fail "the pipe was not named: $(cat stdin.err)"

# Twin films: the exact name is taken; a name only twins in other cases match is refused.
mv Test.flm Lesson.flm
printf 'move 420 10\nclick 420 10\nkey Enter\nkey Enter\nkey Enter\n' > ten.txt
"$BIN" --headless --script ten.txt --out . x
mv Test.flm TEST.flm
cp Lesson.flm Test.flm
"$BIN" --export-gif TEST --fps 50 >export.out 2>&1 || fail "the export of TEST failed: $(cat export.out)"
grep -q "^TEST.gif: 10 Bilder" export.out || fail "TEST was not the film exported: $(cat export.out)"
set +e
"$BIN" --export-gif test >twin.out 2>&1
rc=$?
"$BIN" --export-gif '*' >star.out 2>&1
rc_star=$?
set -e
[ "$rc" -eq 2 ] || fail "a name of two twins gave exit code $rc, not 2"
grep -q "'TEST.flm' und 'Test.flm'" twin.out || fail "the twins were not named: $(cat twin.out)"
[ "$rc_star" -eq 2 ] || fail "'*' gave exit code $rc_star, not 2"
grep -q "es gibt keinen Film '\*'" star.out || fail "'*' was taken as a pattern: $(cat star.out)"
[ ! -e test.gif ] && [ ! -e "*.gif" ] || fail "a GIF was written for a refused name"
echo "films_beside_others: ok"
